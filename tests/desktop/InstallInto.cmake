cmake_minimum_required(VERSION 3.25)
# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallInto.cmake
# Installs the build tree afresh into the scratch prefix PREFIX.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
