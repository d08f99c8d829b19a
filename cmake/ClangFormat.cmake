# cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... [-DFIX=ON] -P ClangFormat.cmake
# Checks that every C++ file of the tree is as .clang-format lays it out, and with FIX=ON lays
# them out so. The files are those git tracks; outside a git checkout, those of the source folders.
cmake_minimum_required(VERSION 3.25)

# Another major version of clang-format lays out some constructs otherwise: its verdict would
# be about the tool, not the sources. The layout was made with Debian 12's.
set(wanted_major 14)
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT version MATCHES "version ${wanted_major}\\.")
    string(STRIP "${version}" version)
    message("${version}: the layout is checked with clang-format ${wanted_major} only")
    cmake_language(EXIT 77)
endif()

find_package(Git QUIET)
set(files)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" ls-files -- "*.cpp" "*.h"
                    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE files
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" files "${files}")
else()
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
    list(FILTER files EXCLUDE REGEX "^build[^/]*/")
endif()
list(FILTER files EXCLUDE REGEX "^$")
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ files found under ${SOURCE_DIR}")
endif()

if(FIX)
    set(mode -i)
else()
    set(mode --dry-run -Werror)
endif()
execute_process(COMMAND "${CLANG_FORMAT}" ${mode} ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format would change the files above: "
                        "`cmake --build <build> --target format` lays them out")
endif()
message("${count} files as .clang-format lays them out")
