# Read into FreeType's own CMake project (CMAKE_PROJECT_INCLUDE) by
# scripts/build-web.sh: its module list is ours (ftmodule-web.h beside this).
include_directories(BEFORE "${CMAKE_CURRENT_LIST_DIR}")
add_compile_definitions("FT_CONFIG_MODULES_H=<ftmodule-web.h>")
