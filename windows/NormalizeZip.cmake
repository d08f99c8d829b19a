# Run by cpack on the packages it has made, before it copies them out. CPack's zip lists the
# files in the order the folder gives them, with their owner's ids and DOS times in the local
# time zone; Debian's strip-nondeterminism sorts them and gives them the package date in UTC and
# no owner, which the same files then get on any machine.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        set(date)
        if(DEFINED ENV{SOURCE_DATE_EPOCH})
            set(date --timestamp "$ENV{SOURCE_DATE_EPOCH}")
        endif()
        execute_process(COMMAND "${CPACK_LUMIVEX_STRIP_NONDETERMINISM}" --type zip ${date}
                                "${package}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
