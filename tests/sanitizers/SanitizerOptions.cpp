// Defaults the sanitizer runtimes read at start-up in every test program of the sanitizer build,
// so that a test fails at the first error however it is run: by CTest, by hand or while its
// cases are listed during the build. Settings in ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS
// still override them.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

const char* __lsan_default_options() {
    return "suppressions=" LUMIVEX_LSAN_SUPPRESSIONS;
}

} // extern "C"
