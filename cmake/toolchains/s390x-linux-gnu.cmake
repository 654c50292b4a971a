# Debian s390x: see debian-cross.cmake.
set(BMI_TRIPLET s390x-linux-gnu)
set(BMI_PROCESSOR s390x)
set(BMI_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
