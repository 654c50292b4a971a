# Cross build with Debian's cross compilers (g++-<triplet>), for the target
# named by BMI_TRIPLET and BMI_PROCESSOR, which the per-target files beside
# this one set. What is built runs under qemu-user-static (BMI_QEMU): CMake
# uses the emulator for gtest_discover_tests and for every test ctest runs.
# By default the target's C and C++ libraries come from the cross set in
# /usr/<triplet> (BMI_QEMU_LD_PREFIX). A program linked against multiarch
# packages (Qt for arm64) sets it empty: its libraries and loader are the
# multiarch ones, and with the cross set's prefix on top the window tests
# spin under qemu without ever finishing.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${BMI_PROCESSOR})
set(CMAKE_C_COMPILER ${BMI_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BMI_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${BMI_TRIPLET})
if(NOT DEFINED BMI_QEMU_LD_PREFIX)
  set(BMI_QEMU_LD_PREFIX /usr/${BMI_TRIPLET})
endif()
if(BMI_QEMU_LD_PREFIX)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BMI_QEMU} -L ${BMI_QEMU_LD_PREFIX})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BMI_QEMU})
endif()

# The target's libraries come from the cross set (/usr/<triplet>) or from
# multiarch packages (/usr/lib/<triplet>); the headers Debian shares between
# architectures (Boost, Qt's multiarch tree) from /usr/include, which the
# cross compiler also searches, after its own. Programs are the build
# machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${BMI_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config for the target's .pc files (Debian's <triplet>-pkg-config).
set(PKG_CONFIG_EXECUTABLE ${BMI_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")
