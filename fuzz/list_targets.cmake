# Prints the fuzz targets that targets.cmake lists, one a line, as CMake
# itself reads the list (it may be wrapped over several lines), for
# scripts/fuzz.sh. A list that names no target is an error that names the
# file: a fuzz run of nothing would pass.
# Usage: cmake [-DBMI_FUZZ_TARGETS_FILE=FILE] -P fuzz/list_targets.cmake
if(NOT BMI_FUZZ_TARGETS_FILE)
  set(BMI_FUZZ_TARGETS_FILE ${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
endif()
include(${BMI_FUZZ_TARGETS_FILE})
if(NOT BMI_FUZZ_TARGETS)
  message(FATAL_ERROR "${BMI_FUZZ_TARGETS_FILE} lists no fuzz target in BMI_FUZZ_TARGETS")
endif()
foreach(target IN LISTS BMI_FUZZ_TARGETS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${target}")
endforeach()
