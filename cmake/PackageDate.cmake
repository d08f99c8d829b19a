# Read by cpack before it makes each package. Every file in the packages carries the date of the
# last commit through SOURCE_DATE_EPOCH, which CPack's archives follow for their members and
# their gzip headers, so that one commit packs to the same bytes whenever it is packed. A date
# already in the environment stands.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_LUMIVEX_SOURCE_DIR}"
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
        message(WARNING "No git history in ${CPACK_LUMIVEX_SOURCE_DIR}: the packages carry "
                        "today's date. SOURCE_DATE_EPOCH set to the commit's time in seconds "
                        "since 1970 gives them its date.")
    else()
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
endif()
