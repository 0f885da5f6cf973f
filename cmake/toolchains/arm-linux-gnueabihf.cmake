# 32-bit ARM, hard float (the CPU of Android's armeabi-v7a, which passes floats
# the softfp way; the C++ sees no difference): cmake -DCMAKE_TOOLCHAIN_FILE=this
# (scripts/cross-check.sh). 32-bit size_t and long, unsigned char, and 64-bit
# atomics that need their alignment.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(HIDDENTEN_CROSS_TRIPLET arm-linux-gnueabihf)
set(HIDDENTEN_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
