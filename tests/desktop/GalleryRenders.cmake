cmake_minimum_required(VERSION 3.25)
# cmake -DSCRIPT=... -DPROGRAM=... -DOUT=... -P GalleryRenders.cmake
# Renders the gallery into the scratch folder OUT and checks that every window kept its outer
# size under a real window manager, at 1× and, twice as large in device pixels, at 2×.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LUMIVEX_GALLERY_PROGRAM=${PROGRAM}"
                        bash "${SCRIPT}" "${OUT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the gallery script failed: ${result}")
endif()

# Outer sizes of the windows as designed; the quotations window is designed by its client area,
# so its outer size is the window manager's.
set(pictures
    "main-window 483 320"
    "main-window-card-open 483 320"
    "results-high 464 381"
    "results-inverted 464 381"
    "keys 224 228"
    "about 315 391"
    "quotations 0 0"
    "desktop 0 0")
set(failures)
foreach(picture IN LISTS pictures)
    separate_arguments(picture)
    list(GET picture 0 name)
    list(GET picture 1 width)
    list(GET picture 2 height)
    foreach(scale 1 2)
        set(file "${OUT}/${name}.png")
        if(scale EQUAL 2)
            set(file "${OUT}/${name}@2x.png")
        endif()
        if(NOT EXISTS "${file}")
            string(APPEND failures "\n  ${file} is missing")
            continue()
        endif()
        # A PNG file gives its width and height as 32-bit numbers from byte 16 on.
        file(READ "${file}" header OFFSET 16 LIMIT 8 HEX)
        string(SUBSTRING "${header}" 0 8 w)
        string(SUBSTRING "${header}" 8 8 h)
        math(EXPR w "0x${w}")
        math(EXPR h "0x${h}")
        math(EXPR want_w "${width} * ${scale}")
        math(EXPR want_h "${height} * ${scale}")
        if(width GREATER 0 AND NOT (w EQUAL want_w AND h EQUAL want_h))
            string(APPEND failures "\n  ${file} is ${w}x${h}, expected ${want_w}x${want_h}")
        endif()
    endforeach()
endforeach()
# Under metacity's title bar, thicker than the design allows for, the frame adds to the designed
# outer height and the width stays.
foreach(picture "main-window-metacity 483 320" "results-high-metacity 464 381")
    separate_arguments(picture)
    list(GET picture 0 name)
    list(GET picture 1 width)
    list(GET picture 2 height)
    set(file "${OUT}/${name}.png")
    if(NOT EXISTS "${file}")
        string(APPEND failures "\n  ${file} is missing")
        continue()
    endif()
    file(READ "${file}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 w)
    string(SUBSTRING "${header}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT (w EQUAL width AND h GREATER height))
        string(APPEND failures "\n  ${file} is ${w}x${h}, expected ${width} wide and over ${height} high")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "The gallery is wrong:${failures}")
endif()
