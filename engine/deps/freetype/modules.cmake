# Read into FreeType's own CMake project by the builds that compile it: by
# scripts/build-web.sh (CMAKE_PROJECT_INCLUDE) and by engine/deps
# (CMAKE_PROJECT_freetype_INCLUDE). Its module list and options are ours
# (ftmodule-hiddenten.h and ftoption-hiddenten.h beside this).
include_directories(BEFORE "${CMAKE_CURRENT_LIST_DIR}")
add_compile_definitions("FT_CONFIG_MODULES_H=<ftmodule-hiddenten.h>" "FT_CONFIG_OPTIONS_H=<ftoption-hiddenten.h>")
