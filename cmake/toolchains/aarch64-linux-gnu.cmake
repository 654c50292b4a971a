# Debian arm64: see debian-cross.cmake.
set(BMI_TRIPLET aarch64-linux-gnu)
set(BMI_PROCESSOR aarch64)
set(BMI_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
