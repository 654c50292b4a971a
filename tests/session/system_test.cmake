# The tests that meet the program from outside, each in a desktop session
# of its own (desktop_session.py), declared once:
#
#   bmi_add_system_test(NAME name COMMAND file [arg...]
#     [WM openbox|xfwm4|kwin_x11|mutter]
#     [COMPOSITOR weston|kwin_wayland|mutter [OUTPUTS n] [OUTPUT_SIZE WxH]]
#     [SCREEN WxH] [A11Y] [ORCA] [NO_SESSION] [NEEDS tool...]
#     [PACKAGE_TEST window|window-managers|accessibility]
#     [LABELS label...] [TIMEOUT seconds] [SKIP_RETURN_CODE status]
#     [ENVIRONMENT var=value...] [PROPERTIES property value...])
#
# The test gets the label `system`, and with PACKAGE_TEST the label
# `autopkgtest-<test>` of the debian/tests test that runs it against the
# installed package; the session checks its tools (NEEDS, and those of the
# parts it asks for) and names the package of a missing one. A Python test
# finds the session's modules (x_input, pictures, tools) on its path, which
# the session sets. NO_SESSION runs the command as it stands, after the
# same check of its NEEDS: a test that must meet no display, or none yet,
# and still runs against the installed package; it has only the LABELS it
# is given. PROPERTIES are handed to set_tests_properties as they stand.
# bmi_check_package_tests() then checks, once all are declared, that each
# debian/tests test depends on every package its tests need; a test
# labelled autopkgtest-<test> by hand fails the configuration
# (labels_and_environment.cmake), since nothing checks its packages.

set(BMI_SESSION_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BMI_DESKTOP_SESSION /usr/bin/python3 ${BMI_SESSION_DIR}/desktop_session.py)
# A tool's check before a command that runs it directly, outside a session.
set(BMI_WITH_TOOL /usr/bin/python3 ${BMI_SESSION_DIR}/tools.py)

# tools.txt: each tool's package, and the tools each part of a session needs.
file(STRINGS ${BMI_SESSION_DIR}/tools.txt bmi_tool_rows REGEX "^[^#]")
foreach(row IN LISTS bmi_tool_rows)
  string(REGEX MATCHALL "[^ \t]+" fields "${row}")
  list(GET fields 0 tool)
  list(GET fields 1 package)
  string(MAKE_C_IDENTIFIER "${tool}" key)
  set(BMI_TOOL_PACKAGE_${key} ${package})
  list(LENGTH fields length)
  if(length GREATER 2)
    list(GET fields 2 parts)
    string(REPLACE "," ";" parts "${parts}")
    foreach(part IN LISTS parts)
      list(APPEND BMI_PART_TOOLS_${part} ${tool})
    endforeach()
  endif()
endforeach()

function(bmi_add_system_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "A11Y;ORCA;NO_SESSION"
    "NAME;WM;COMPOSITOR;OUTPUTS;OUTPUT_SIZE;SCREEN;PACKAGE_TEST;TIMEOUT;SKIP_RETURN_CODE"
    "COMMAND;NEEDS;LABELS;ENVIRONMENT;PROPERTIES")
  if(NOT arg_NAME OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "bmi_add_system_test(NAME ... COMMAND ...): ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_NO_SESSION AND (arg_SCREEN OR arg_WM OR arg_COMPOSITOR OR arg_A11Y OR arg_ORCA))
    message(FATAL_ERROR "${arg_NAME}: NO_SESSION, yet parts of a session asked for")
  endif()
  set(session)
  set(tools ${arg_NEEDS})
  if(NOT arg_NO_SESSION)
    list(APPEND tools ${BMI_PART_TOOLS_x11})
  endif()
  if(arg_SCREEN)
    list(APPEND session --screen ${arg_SCREEN})
  endif()
  if(arg_WM)
    list(APPEND session --wm ${arg_WM})
    list(APPEND tools ${arg_WM} ${BMI_PART_TOOLS_${arg_WM}})
  endif()
  if(arg_COMPOSITOR)
    list(APPEND session --compositor ${arg_COMPOSITOR})
    list(APPEND tools ${arg_COMPOSITOR} ${BMI_PART_TOOLS_${arg_COMPOSITOR}})
    if(arg_OUTPUTS)
      list(APPEND session --outputs ${arg_OUTPUTS})
    endif()
    if(arg_OUTPUT_SIZE)
      list(APPEND session --output-size ${arg_OUTPUT_SIZE})
    endif()
  endif()
  # A session with nothing but a compositor that runs without an X server
  # starts none: the tools of its X server alone are not needed.
  if(NOT arg_WM AND arg_COMPOSITOR IN_LIST BMI_PART_TOOLS_wayland-only)
    set(x_server_alone ${BMI_PART_TOOLS_x11})
    list(REMOVE_ITEM x_server_alone ${BMI_PART_TOOLS_session} ${arg_NEEDS}
         ${BMI_PART_TOOLS_${arg_COMPOSITOR}})
    list(REMOVE_ITEM tools ${x_server_alone})
  endif()
  if(arg_A11Y OR arg_ORCA)
    list(APPEND session --a11y)
    list(APPEND tools ${BMI_PART_TOOLS_a11y})
  endif()
  if(arg_ORCA)
    list(APPEND session --orca)
    list(APPEND tools ${BMI_PART_TOOLS_orca})
  endif()
  foreach(tool IN LISTS arg_NEEDS)
    list(APPEND session --needs ${tool})
  endforeach()
  # A test that hangs says where, before CTest's time-out ends it unheard.
  if(arg_TIMEOUT)
    math(EXPR hang_after "${arg_TIMEOUT} * 9 / 10")
    list(APPEND session --hang-after ${hang_after})
  endif()
  # Each tool is one the table knows, so that a missing one is named with
  # its package, here and in debian/tests/control.
  set(packages)
  foreach(tool IN LISTS tools)
    string(MAKE_C_IDENTIFIER "${tool}" key)
    if(NOT DEFINED BMI_TOOL_PACKAGE_${key})
      message(FATAL_ERROR "${arg_NAME}: tests/session/tools.txt names no package for ${tool}")
    endif()
    list(APPEND packages ${BMI_TOOL_PACKAGE_${key}})
  endforeach()

  if(NOT arg_NO_SESSION)
    add_test(NAME ${arg_NAME} COMMAND ${BMI_DESKTOP_SESSION} ${session} -- ${arg_COMMAND})
    set(labels system ${arg_LABELS})
  elseif(arg_NEEDS)
    add_test(NAME ${arg_NAME} COMMAND ${BMI_WITH_TOOL} ${arg_NEEDS} -- ${arg_COMMAND})
    set(labels ${arg_LABELS})
  else()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    set(labels ${arg_LABELS})
  endif()
  if(arg_PACKAGE_TEST)
    list(APPEND labels autopkgtest-${arg_PACKAGE_TEST})
    set_property(GLOBAL APPEND PROPERTY BMI_PACKAGE_TEST_PACKAGES_${arg_PACKAGE_TEST} ${packages})
    set_property(GLOBAL APPEND PROPERTY BMI_PACKAGE_TEST_USERS_${arg_PACKAGE_TEST} ${arg_NAME})
    set_property(GLOBAL APPEND PROPERTY BMI_PACKAGE_TESTS ${arg_PACKAGE_TEST})
  endif()
  if(NOT labels)
    message(FATAL_ERROR "${arg_NAME}: NO_SESSION needs its LABELS")
  endif()
  set_tests_properties(${arg_NAME} PROPERTIES LABELS "${labels}")
  if(arg_ENVIRONMENT)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_PROPERTIES)
    set_tests_properties(${arg_NAME} PROPERTIES ${arg_PROPERTIES})
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_ORCA)
    # Orca refuses to start beside another of the same user's.
    set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK orca)
  endif()
  if(DEFINED arg_SKIP_RETURN_CODE)
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
  endif()
endfunction()

# Each debian/tests test depends, in debian/tests/control, on every package
# that the tests of its label need.
function(bmi_check_package_tests control)
  file(READ ${control} text)
  # One stanza a paragraph; each test's Depends, continuation lines joined.
  string(REGEX REPLACE "\n[ \t]+" " " text "${text}")
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  get_property(tests GLOBAL PROPERTY BMI_PACKAGE_TESTS)
  list(REMOVE_DUPLICATES tests)
  foreach(test IN LISTS tests)
    if(NOT text MATCHES "(^|\n)Tests: ${test}\nDepends:([^\n]*)")
      message(FATAL_ERROR "${control} has no test '${test}' with its Depends")
    endif()
    string(REGEX MATCHALL "[a-z0-9][a-z0-9.+-]+" depends "${CMAKE_MATCH_2}")
    get_property(needed GLOBAL PROPERTY BMI_PACKAGE_TEST_PACKAGES_${test})
    list(REMOVE_DUPLICATES needed)
    list(REMOVE_ITEM needed ${depends})
    if(needed)
      get_property(users GLOBAL PROPERTY BMI_PACKAGE_TEST_USERS_${test})
      list(JOIN needed ", " needed)
      list(JOIN users ", " users)
      message(FATAL_ERROR "${control}: the test '${test}' runs ${users}, which need ${needed}; "
        "add them to its Depends")
    endif()
  endforeach()
endfunction()
