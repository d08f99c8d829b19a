#pragma once

#include <cstddef>
#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMIVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIVEX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef LUMIVEX_ADDRESS_SANITIZER
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

/// Memory figures of this process, for the soak tests.
namespace memory {

/// Bytes of this process resident in memory now, from /proc/self/statm; -1 where unknown.
inline long ResidentBytes() {
    long pages = -1;
    long resident = -1;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = -1;
        std::fclose(statm);
    }
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

/// Whether the resident size follows what the program keeps. The address sanitizer holds on to
/// freed memory for a while to catch late uses, so there it grows by design.
constexpr bool ResidentSizeFollowsTheProgram() {
#ifdef LUMIVEX_ADDRESS_SANITIZER
    return false;
#else
    return true;
#endif
}

/// Heap bytes the program holds now, as the allocator counts them; -1 where it does not tell.
inline long HeapBytesInUse() {
#ifdef LUMIVEX_ADDRESS_SANITIZER
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

/// Both figures at one moment.
struct Snapshot {
    long resident = ResidentBytes();
    long heap = HeapBytesInUse();
};

} // namespace memory
