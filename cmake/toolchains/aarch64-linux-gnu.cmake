# 64-bit ARM (Android's arm64-v8a): cmake -DCMAKE_TOOLCHAIN_FILE=this (scripts/cross-check.sh).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HIDDENTEN_CROSS_TRIPLET aarch64-linux-gnu)
set(HIDDENTEN_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
