# What the builds for other CPUs share: Debian's cross compiler for
# ${HIDDENTEN_CROSS_TRIPLET} (g++-TRIPLET), its sysroot /usr/TRIPLET as the
# only place libraries and headers are found (the host's would link, then
# fail to load), and qemu-user to run what was built (tests, test discovery)
# against that sysroot. Included by the per-CPU files beside it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${HIDDENTEN_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HIDDENTEN_CROSS_TRIPLET}-g++)
set(HIDDENTEN_CROSS_SYSROOT /usr/${HIDDENTEN_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${HIDDENTEN_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No binfmt needed: the emulator is named and given the sysroot's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR ${HIDDENTEN_CROSS_QEMU} -L ${HIDDENTEN_CROSS_SYSROOT})
