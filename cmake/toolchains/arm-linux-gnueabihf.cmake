# Debian armhf: see debian-cross.cmake.
set(BMI_TRIPLET arm-linux-gnueabihf)
set(BMI_PROCESSOR arm)
set(BMI_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
