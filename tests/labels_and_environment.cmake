# Included at the end of tests/CMakeLists.txt, once every test is defined.
#
# Where each test runs follows from what it needs, here alone, as one label
# that each runner selects by:
#   build-time   the unit and gui tests: no display, network or desktop;
#                the package build runs them (debian/rules)
#   autopkgtest  the tests a debian/tests test runs against the installed
#                package (each also labelled autopkgtest-<that test>)
#   build-tree   all others: they need the build tree and a desktop session
#                (CI runs them on each release beside the package)
# The tests GoogleTest finds as they are built are named only when ctest
# runs: a file that ctest reads then labels them.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/discovered_test_labels.cmake
  "foreach(test IN LISTS core_tests_TESTS app_command_line_test_TESTS)\n"
  "  set_tests_properties(\${test} PROPERTIES LABELS \"unit;build-time\")\n"
  "endforeach()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_CURRENT_BINARY_DIR}/discovered_test_labels.cmake)
#
# What a test is not about is pinned, so that the suite passes whatever the
# developer's locale or display: every test reads numbers in the C locale and
# the window tests draw offscreen. A test about one of these sets its own
# value, which comes later in the list and wins.
set(BMI_PINNED_ENVIRONMENT LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=)
# The build's settings, which tests that meet the program as a user does
# compare it with: its window's title, its icon's sizes, and the Qt version
# from which assistive technology meets it otherwise.
list(JOIN BMI_ICON_SIZES " " BMI_ICON_SIZES_WORDS)
set(BMI_SETTINGS_ENVIRONMENT "BMI_WINDOW_TITLE=${BMI_WINDOW_TITLE}" "BMI_ICON_SIZES=${BMI_ICON_SIZES_WORDS}"
  "BMI_QT_ACCESSIBILITY_CHANGED_IN=${BMI_QT_ACCESSIBILITY_CHANGED_IN}")
# The same beside the program built here, for a test started by hand
# (tests/session/build_settings.py).
if(TARGET bmicalc)
  list(JOIN BMI_SETTINGS_ENVIRONMENT "\n" bmi_settings_lines)
  file(GENERATE OUTPUT $<TARGET_FILE:bmicalc>.test-settings CONTENT "${bmi_settings_lines}\n")
endif()
get_property(bmi_tests DIRECTORY PROPERTY TESTS)
foreach(test IN LISTS bmi_tests)
  get_test_property(${test} LABELS labels)
  if(NOT labels)
    message(FATAL_ERROR "Test ${test} has no LABELS property (unit, gui, system or package)")
  endif()
  # The tests a debian/tests test runs come through bmi_add_system_test,
  # which records the packages they need against its Depends.
  foreach(label IN LISTS labels)
    if(label MATCHES "^autopkgtest-(.+)$")
      get_property(users GLOBAL PROPERTY BMI_PACKAGE_TEST_USERS_${CMAKE_MATCH_1})
      if(NOT test IN_LIST users)
        message(FATAL_ERROR "Test ${test} is labelled ${label} by hand: declare it with "
          "bmi_add_system_test(... PACKAGE_TEST ${CMAKE_MATCH_1}), which checks what it needs "
          "against debian/tests/control")
      endif()
    endif()
  endforeach()
  if("build-time" IN_LIST labels)
  elseif("unit" IN_LIST labels OR "gui" IN_LIST labels)
    list(APPEND labels build-time)
  elseif(labels MATCHES "(^|;)autopkgtest-")
    list(APPEND labels autopkgtest)
  else()
    list(APPEND labels build-tree)
  endif()
  set_property(TEST ${test} PROPERTY LABELS ${labels})
  set(pinned ${BMI_PINNED_ENVIRONMENT})
  if("gui" IN_LIST labels)
    list(APPEND pinned QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1)
  endif()
  get_test_property(${test} ENVIRONMENT own)
  if(NOT own)
    set(own)
  endif()
  set_property(TEST ${test} PROPERTY ENVIRONMENT ${pinned} ${BMI_SETTINGS_ENVIRONMENT} ${own})
endforeach()
