# The tests that run the program from outside, as a person or a desktop
# would, on a private X server, under window managers, on Weston, over
# AT-SPI and with Orca; and the checks of its installed files. Included by
# tests/CMakeLists.txt with BMI_PROGRAM the program to run: the one built
# here, or with BMI_INSTALLED_PROGRAM an installed one (debian/tests).
#
# Each test carries a label that names the debian/tests test running it
# against the installed package, beside the label of what it needs:
#   autopkgtest-window          the window as designed, starts that fail,
#                               the installed files
#   autopkgtest-window-managers window managers and Weston
#   autopkgtest-accessibility   AT-SPI and Orca

# The real program on a private X server, as a window manager sees it.
bmi_add_system_test(NAME x11_window_properties
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/x11/window_on_x11.py ${BMI_PROGRAM}
  PACKAGE_TEST window)

# Window managers asked to make the fixed window full screen or maximised;
# skipped (the session's status 77) where the installed one has no X11
# backend, as mutter 50 (Debian testing).
foreach(wm openbox xfwm4 kwin_x11 mutter)
  bmi_add_system_test(NAME x11_fixed_under_${wm}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/x11/window_manager_requests.py
            ${wm} ${BMI_PROGRAM}
    WM ${wm} NEEDS python3:PIL PACKAGE_TEST window-managers TIMEOUT 240 SKIP_RETURN_CODE 77)
  # The session's sign that the window manager is ready: stopped right
  # after it and sent a window, it must map it once let go on. The test
  # starts the window manager itself, as the session does.
  bmi_add_system_test(NAME x11_ready_under_${wm}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/x11/window_manager_ready.py ${wm}
    NEEDS ${wm} ${BMI_PART_TOOLS_${wm}} PACKAGE_TEST window-managers TIMEOUT 240
    SKIP_RETURN_CODE 77)
endforeach()
# The Wayland compositors the program is tested on, each a row: the tests'
# name for it, the compositor, and for the window's tests its outputs and
# their size, and the X screen they are shown on side by side (Weston's and
# KWin's; mutter runs headless, seen through its screen cast).
set(BMI_WAYLAND_COMPOSITORS
    "weston|weston|2|800x600|1700x700"
    "kwin|kwin_wayland|2|800x600|1700x700"
    "mutter|mutter|1|800x700|")
# The same as a native Wayland client of each compositor, with Qt's own
# title bar.
foreach(case IN LISTS BMI_WAYLAND_COMPOSITORS)
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case name compositor outputs output_size screen)
  if(screen)
    set(screen SCREEN ${screen})
  endif()
  bmi_add_system_test(NAME wayland_fixed_under_${name}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/wayland/window_on_wayland.py ${BMI_PROGRAM}
    COMPOSITOR ${compositor} OUTPUTS ${outputs} OUTPUT_SIZE ${output_size} ${screen}
    NEEDS python3:PIL PACKAGE_TEST window-managers TIMEOUT 240)
endforeach()

# A display that is named but cannot be opened (no compositor at that
# Wayland socket, no X server at that display): the same one line as with
# none, and exit status 1 rather than Qt's abort. So too for a display
# platform named by another of its plugin's names (wayland-egl), and for a
# list of display platforms with no display at all. The platforms, with ","
# for the ";" of QT_QPA_PLATFORM, are set only where a case names them.
foreach(case
    "wayland_only||WAYLAND_DISPLAY=bmicalc-test-absent"
    "x11_only||DISPLAY=${BMI_ABSENT_DISPLAY}"
    "both||WAYLAND_DISPLAY=bmicalc-test-absent;DISPLAY=${BMI_ABSENT_DISPLAY}"
    "wayland_egl|wayland-egl|WAYLAND_DISPLAY=bmicalc-test-absent"
    "display_platforms|wayland-egl,wayland,xcb|")
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case name platforms)
  string(REPLACE "," ";" platforms "${platforms}")
  bmi_add_system_test(NAME no_display_opened_${name} NO_SESSION
    COMMAND env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY
            XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR} ${case}
            sh -c [[[ -z "$1" ] || export QT_QPA_PLATFORM="$1"; "$0"; echo "exit status $?"]]
            ${BMI_PROGRAM} "${platforms}"
    LABELS system PACKAGE_TEST window
    PROPERTIES PASS_REGULAR_EXPRESSION
               "^bmicalc: no graphical display could be opened [^\n]*\nexit status 1\n$")
endforeach()
# Any other failed start: what Qt said about the cause, once, then the
# program's own line; exit status 1 rather than Qt's abort.
# A platform name no plugin has.
bmi_add_system_test(NAME start_fails_unknown_platform NO_SESSION
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nonesuch
          XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}
          sh -c [["$0"; echo "exit status $?"]] ${BMI_PROGRAM}
  LABELS system PACKAGE_TEST window PROPERTIES PASS_REGULAR_EXPRESSION "^qt\\.qpa\\.plugin: Could not find the Qt platform plugin \"nonesuch\" in \"\"\nbmicalc: could not start: there is no Qt platform plugin \"nonesuch\" \\(installed: [^\n]*offscreen[^\n]*xcb\\)\\.\nexit status 1\n$")
# A list of platforms, each Wayland one failing with no compositor (no
# socket in XDG_RUNTIME_DIR), then one no plugin has: Qt says it cannot
# reach the compositor for each Wayland plugin it tries, and the user reads
# that once, as it came (qErrnoWarning's, with no category; the prefix is
# allowed for should Qt give it its Wayland category). The Wayland EGL
# plugin also reports its EGL display, failing with no compositor as Mesa's
# does (0x3001, EGL_NOT_INITIALIZED), or an EGL with no display for it.
string(CONCAT bmi_platform_list_output
  "^(qt\\.qpa\\.wayland: )?Failed to create wl_display \\(No such file or directory\\)\n"
  "(qt\\.qpa\\.wayland: (Failed to initialize EGL display [0-9a-f]+|EGL not available)\n)?"
  "qt\\.qpa\\.plugin: Could not load the Qt platform plugin \"wayland-egl\" in \"\" even though it was found\\.\n"
  "qt\\.qpa\\.plugin: Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found\\.\n"
  "qt\\.qpa\\.plugin: Could not find the Qt platform plugin \"nonesuch\" in \"\"\n"
  "bmicalc: could not start: there is no Qt platform plugin \"nonesuch\" \\(installed: [^\n]*\\)\\.\n"
  "exit status 1\n$")
bmi_add_system_test(NAME start_fails_platform_list NO_SESSION
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "QT_QPA_PLATFORM=wayland-egl;wayland;nonesuch"
          XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}
          sh -c [["$0"; echo "exit status $?"]] ${BMI_PROGRAM}
  LABELS system PACKAGE_TEST window
  PROPERTIES PASS_REGULAR_EXPRESSION "${bmi_platform_list_output}")
# The X11 plugin found, but a library it needs is missing. Qt 6.5 and later
# first guess at the library it most often misses, on a line of its own.
if(QT6_INSTALL_PREFIX)
  set(BMI_QT_XCB_PLUGIN ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
else()
  # No Qt to ask where its plugins are: the installed program's Qt.
  file(GLOB BMI_QT_XCB_PLUGIN /usr/lib/*/qt6/plugins/platforms/libqxcb.so)
endif()
bmi_add_system_test(NAME start_fails_broken_plugin NO_SESSION
  COMMAND env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=${BMI_ABSENT_DISPLAY}
          XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/startup/broken_plugin.sh
          ${BMI_PROGRAM} ${BMI_QT_XCB_PLUGIN}
  LABELS system PACKAGE_TEST window PROPERTIES PASS_REGULAR_EXPRESSION "^(qt\\.qpa\\.plugin: From 6\\.5\\.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform plugin\\.\n)?qt\\.qpa\\.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found\\.\nbmicalc: could not start: Qt's platform plugin \"xcb\" \\([^\n]*/platforms/libqxcb\\.so\\) could not be loaded: libQt6XcbQpX\\.so\\.6: cannot open shared object file[^\n]*\nexit status 1\n$")

# A screen reader's view of the running program, over AT-SPI: its controls,
# typing, the context menus, a result and a message box; real key and mouse
# events with US and German keyboard layouts, read back the same way; and
# what Orca, the screen reader, says while the program is used from the
# keyboard and the mouse under openbox, stop by stop (each wait for Orca has
# its own time limit).
bmi_add_system_test(NAME atspi_end_to_end
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_e2e.py ${BMI_PROGRAM}
  A11Y NEEDS python3:pyatspi PACKAGE_TEST accessibility TIMEOUT 240)
# The same on Wayland, the program on Qt's Wayland platform, under each
# compositor on one output: Weston's and KWin's a window of the X server,
# mutter's a headless monitor, seen through its screen cast and driven by
# its remote desktop.
foreach(case IN LISTS BMI_WAYLAND_COMPOSITORS)
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case name compositor)
  bmi_add_system_test(NAME atspi_end_to_end_on_${name}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_e2e.py ${BMI_PROGRAM}
            ${compositor}
    COMPOSITOR ${compositor} OUTPUTS 1 OUTPUT_SIZE 800x600 A11Y NEEDS python3:pyatspi python3:PIL
    PACKAGE_TEST accessibility TIMEOUT 240)
endforeach()
bmi_add_system_test(NAME x11_keyboard_and_mouse
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/a11y/keyboard_and_mouse.py ${BMI_PROGRAM}
  A11Y NEEDS python3:pyatspi setxkbmap xclip PACKAGE_TEST accessibility TIMEOUT 180)
bmi_add_system_test(NAME orca_speech
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/a11y/orca_speech.py ${BMI_PROGRAM}
  WM openbox ORCA NEEDS python3:pyatspi PACKAGE_TEST accessibility TIMEOUT 300)
# The same walk on GNOME's Wayland: mutter headless, with no X server at
# all, its keys and click by mutter's remote desktop.
bmi_add_system_test(NAME orca_speech_under_mutter
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/a11y/orca_speech.py ${BMI_PROGRAM}
  COMPOSITOR mutter ORCA NEEDS python3:pyatspi PACKAGE_TEST accessibility TIMEOUT 300
  SKIP_RETURN_CODE 77)

# The installed files: built here, a staged install into build/staging; or
# the installed package's own.
if(BMI_INSTALLED_PROGRAM)
  cmake_path(GET BMI_INSTALLED_PROGRAM PARENT_PATH bin)
  cmake_path(GET bin PARENT_PATH BMI_INSTALLED_TREE)
  set(bmi_installed_kind package)
else()
  set(bmi_installed_kind staged)
  set(BMI_INSTALLED_TREE ${CMAKE_BINARY_DIR}/staging/usr)
  bmi_add_system_test(NAME install_staging NO_SESSION
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${BMI_INSTALLED_TREE}
    LABELS package PACKAGE_TEST window PROPERTIES FIXTURES_SETUP staging)
endif()
bmi_add_system_test(NAME desktop_file_validate NO_SESSION
  COMMAND desktop-file-validate ${BMI_INSTALLED_TREE}/share/applications/${BMI_APP_ID}.desktop
  NEEDS desktop-file-validate LABELS package PACKAGE_TEST window)
bmi_add_system_test(NAME appstream_validate NO_SESSION
  COMMAND appstreamcli validate --no-net --pedantic
          ${BMI_INSTALLED_TREE}/share/metainfo/${BMI_APP_ID}.metainfo.xml
  NEEDS appstreamcli LABELS package PACKAGE_TEST window)
# Every icon in the size its folder names, the desktop entry naming it, the
# licence the build chose; a staged install started from its tree, in the
# test's session, the package's copyright file.
if(bmi_installed_kind STREQUAL package)
  set(bmi_installed_tree_session NO_SESSION)
else()
  set(bmi_installed_tree_session)
endif()
bmi_add_system_test(NAME installed_tree ${bmi_installed_tree_session}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_tree.sh
          ${BMI_INSTALLED_TREE} ${BMI_APP_ID} ${BMI_PROJECT_LICENSE} ${bmi_installed_kind}
  LABELS package PACKAGE_TEST window)
if(NOT BMI_INSTALLED_PROGRAM)
  set_tests_properties(desktop_file_validate appstream_validate installed_tree PROPERTIES
    FIXTURES_REQUIRED staging)
endif()

# Each debian/tests test depends on what the tests of its label need.
bmi_check_package_tests(${PROJECT_SOURCE_DIR}/debian/tests/control)
