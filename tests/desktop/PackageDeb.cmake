cmake_minimum_required(VERSION 3.25)
# cmake -DBUILD_DIR=... -DOUT=... -DVERSION=... -P PackageDeb.cmake
# Builds the Debian package of the build tree into OUT, unpacks it into OUT/root without
# installing it, and checks its control fields.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB -B "${OUT}"
                        --config "${BUILD_DIR}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}")
endif()

file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}")
endif()
execute_process(COMMAND dpkg-deb --info "${packages}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-deb -x "${packages}" "${OUT}/root" COMMAND_ERROR_IS_FATAL ANY)

function(field name out)
    execute_process(COMMAND dpkg-deb --field "${packages}" ${name} OUTPUT_VARIABLE value
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(failures)
function(expect name wanted)
    field(${name} value)
    if(NOT value STREQUAL wanted)
        set(failures "${failures}\n  ${name} is \"${value}\", expected \"${wanted}\"" PARENT_SCOPE)
    endif()
endfunction()
expect(Package lumivex)
expect(Version "${VERSION}")
expect(Section education)

field(Maintainer maintainer)
if(NOT maintainer MATCHES "^[^<]+ <[^>]+@[^>]+>$")
    string(APPEND failures "\n  Maintainer \"${maintainer}\" is no name with a mail address")
endif()
field(Description description)
if(NOT description MATCHES "\n .*Russian")
    string(APPEND failures "\n  the Description has no long part telling the interface's language")
endif()

# dpkg-shlibdeps derives these from the libraries the program links.
field(Depends depends)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REPLACE ", " ";" names "${names}")
foreach(library libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6)
    if(NOT library IN_LIST names)
        string(APPEND failures "\n  Depends lacks ${library}: \"${depends}\"")
    endif()
endforeach()

# A placeholder address would show as a broken link; the project leaves out what it lacks.
execute_process(COMMAND dpkg-deb --info "${packages}" OUTPUT_VARIABLE control)
file(GLOB_RECURSE files "${OUT}/root/*")
foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.(gz|png)$" AND NOT file MATCHES "/bin/")
        file(READ "${file}" text)
        string(APPEND control "${text}")
    endif()
endforeach()
if(control MATCHES "example\\.(org|com|net)")
    string(APPEND failures "\n  a placeholder address (example.org) in the package")
endif()
if(failures)
    message(FATAL_ERROR "The package's control fields are wrong:${failures}")
endif()
