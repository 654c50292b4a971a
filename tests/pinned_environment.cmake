# Included at the end of tests/CMakeLists.txt, once every test is defined.
# What a test is not about is pinned, so that the suite passes whatever the
# developer's locale or display: every test reads numbers in the C locale and
# the window tests draw offscreen. A test about one of these sets its own
# value, which comes later in the list and wins.
set(BMI_PINNED_ENVIRONMENT LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=)
# The build's settings, which tests that meet the program as a user does
# compare it with: its window's title and its icon's sizes.
list(JOIN BMI_ICON_SIZES " " BMI_ICON_SIZES_WORDS)
set(BMI_SETTINGS_ENVIRONMENT "BMI_WINDOW_TITLE=${BMI_WINDOW_TITLE}" "BMI_ICON_SIZES=${BMI_ICON_SIZES_WORDS}")
get_property(bmi_tests DIRECTORY PROPERTY TESTS)
foreach(test IN LISTS bmi_tests)
  get_test_property(${test} LABELS labels)
  if(NOT labels)
    message(FATAL_ERROR "Test ${test} has no LABELS property (unit, gui, system or package)")
  endif()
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
