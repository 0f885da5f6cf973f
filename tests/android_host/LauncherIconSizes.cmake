# Makes the launcher icon from the content's art with the app's own tool
# (android/icon/LauncherIcon.java, as the Gradle build runs it) and checks that
# every density has each file at its size: 108 dp adaptive layers (the
# themed icon's monochrome one among them), 48 dp icons
# for the launchers before Android 8.
#
#   cmake -DJAVA=... -DTOOL=... -DPAINTING=... -DOUT=DIR -P LauncherIconSizes.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${JAVA}" -Djava.awt.headless=true "${TOOL}" "${PAINTING}" "${OUT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the launcher icon tool failed (${result})")
endif()

# The PNG's size from its IHDR chunk (bytes 16 to 23, big-endian).
function(png_size file out)
  file(READ "${file}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${file} is not a PNG")
  endif()
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()

# density | scale in quarters (mdpi is 4/4)
foreach(entry mdpi|4 hdpi|6 xhdpi|8 xxhdpi|12 xxxhdpi|16)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 density)
  list(GET fields 1 quarters)
  math(EXPR layer "108 * ${quarters} / 4")
  math(EXPR legacy "48 * ${quarters} / 4")
  foreach(file_and_size ic_launcher_background.png|${layer} ic_launcher_foreground.png|${layer}
                        ic_launcher_monochrome.png|${layer}
                        ic_launcher.png|${legacy} ic_launcher_round.png|${legacy})
    string(REPLACE "|" ";" fs "${file_and_size}")
    list(GET fs 0 file)
    list(GET fs 1 side)
    set(path "${OUT}/mipmap-${density}/${file}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "no ${path}")
    endif()
    png_size("${path}" size)
    if(NOT size STREQUAL "${side}x${side}")
      message(FATAL_ERROR "${path} is ${size}, not ${side}x${side}")
    endif()
  endforeach()
endforeach()
message(STATUS "launcher icon: every density made at its size")
