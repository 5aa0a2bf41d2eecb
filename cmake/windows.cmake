# The Windows floor: corvinel.exe and the test program that ctest runs under Wine.
enable_language(RC)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-run;${CMAKE_BINARY_DIR}/wineprefix)
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800 NOMINMAX WIN32_LEAN_AND_MEAN)

add_library(corvinel_platform STATIC ${PLATFORM_WIN32_SOURCES})
target_include_directories(corvinel_platform PUBLIC ${CMAKE_BINARY_DIR}/floors/platform)
target_compile_definitions(corvinel_platform PUBLIC ${CORVINEL_DEFINITIONS})
target_link_libraries(corvinel_platform PUBLIC advapi32 kernel32 ntdll)

# The shell: everything that talks to the user, on top of the logic.
list(FILTER SHELL_SOURCES EXCLUDE REGEX "/src/app/win32/main\\.cpp$")
add_library(corvinel_shell STATIC ${SHELL_SOURCES})
target_include_directories(corvinel_shell PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/resources
  ${CMAKE_BINARY_DIR}/generated)
# Both programs may use the upper gigabyte where the system offers it: a
# library image of 100,000 tunes and its list rows need room.
target_link_options(corvinel_shell INTERFACE -Wl,--large-address-aware)
target_link_libraries(corvinel_shell PUBLIC corvinel_logic comctl32 comdlg32 shell32 shlwapi ole32 uuid gdi32
  user32 advapi32 version ws2_32 kernel32)

string(REPLACE "." "," CORVINEL_VERSION_COMMAS ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/src/resources/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)

add_executable(corvinel WIN32 ${CMAKE_SOURCE_DIR}/src/app/win32/main.cpp ${CMAKE_SOURCE_DIR}/src/resources/corvinel.rc)
target_link_libraries(corvinel PRIVATE corvinel_shell)
# The shipped program carries no debug sections; they go to corvinel.debug
# beside it, which a debugger finds through the program's debug link.
add_custom_command(TARGET corvinel POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:corvinel> ${CMAKE_BINARY_DIR}/corvinel.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=corvinel.debug $<TARGET_FILE:corvinel>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/corvinel.debug)

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Wine sees the Linux file system as drive Z:.
string(REPLACE "/" "\\\\" TESTDATA_DIR_WINE "Z:${TESTDATA_DIR}")
string(REPLACE "/" "\\\\" SOURCE_DIR_WINE "Z:${CMAKE_SOURCE_DIR}")
string(REPLACE "/" "\\\\" EXE_PATH_WINE "Z:${CMAKE_BINARY_DIR}/corvinel.exe")
# The window tests leave screenshots of the main window here.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
string(REPLACE "/" "\\\\" SCREENSHOT_DIR_WINE "Z:${CMAKE_BINARY_DIR}/screenshots")
# The tests are compiled once and linked twice. corvinel_tests runs in the
# legacy ANSI code page (1252), which the tests' byte expectations are written
# in: its manifest is the program's without the UTF-8 code page.
# corvinel_utf8_tests carries the program's own resources and manifest, so it
# runs in the code page the program gets (UTF-8 under Wine), for the tests of
# names and texts in every script (the suites named Utf8CodePage*).
add_library(corvinel_test_objects OBJECT ${LOGIC_TEST_SOURCES} ${WIN32_TEST_SOURCES})
target_include_directories(corvinel_test_objects PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(corvinel_test_objects PRIVATE
  CORVINEL_TESTDATA_DIR="${TESTDATA_DIR_WINE}" CORVINEL_SOURCE_DIR="${SOURCE_DIR_WINE}"
  CORVINEL_EXE_PATH="${EXE_PATH_WINE}" CORVINEL_SCREENSHOT_DIR="${SCREENSHOT_DIR_WINE}")
target_link_libraries(corvinel_test_objects PRIVATE corvinel_shell GTest::gtest GTest::gmock)
file(READ ${CMAKE_SOURCE_DIR}/src/resources/corvinel.manifest program_manifest)
string(REGEX REPLACE "[ ]*<!-- Every text[^\n]*-->\n[ ]*<activeCodePage[^\n]*</activeCodePage>\n" "" legacy_manifest
  "${program_manifest}")
file(WRITE ${CMAKE_BINARY_DIR}/generated/corvinel_legacy.manifest "${legacy_manifest}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/corvinel.manifest)
foreach(program corvinel_tests corvinel_utf8_tests)
  add_executable(${program} $<TARGET_OBJECTS:corvinel_test_objects> ${CMAKE_SOURCE_DIR}/src/resources/corvinel.rc)
  add_dependencies(${program} corvinel)
  target_link_libraries(${program} PRIVATE corvinel_shell GTest::gtest GTest::gmock)
  # Wine maps the whole image, debug sections included: a smaller test program
  # loads faster and leaves more room for the tests' own memory.
  target_link_options(${program} PRIVATE -Wl,--strip-debug)
endforeach()
target_compile_definitions(corvinel_tests PRIVATE CORVINEL_LEGACY_MANIFEST)
add_test(NAME generate_testdata COMMAND ${CMAKE_SOURCE_DIR}/tests/data/generate.sh ${TESTDATA_DIR})
set_tests_properties(generate_testdata PROPERTIES FIXTURES_SETUP testdata)
# The test program runs in a few groups, each in a Wine run of its own with
# its own time limit: a run that Wine under emulation stalls costs one group,
# not the whole suite, and a second run repeats only that group. Suites not
# named here run in windows_tests.
set(WINDOWS_TEST_GROUPS
  "windows_version_check_tests=VersionCheck.*:VersionCheckCommand.*:RunningVersion.*"
  "windows_shell_tests=MainWindow.*:MainPanel.*:ListViews.*:PanelKeyboard.*:WindowPaint.*:HighDpi*"
  "windows_update_tests=UpdateWorkerTest.*"
  "windows_dialog_tests=OptionsSheet.*:SecondaryDialogs.*:ListCommands.*"
  "windows_playlist_tests=GenerateCommand.*")
set(grouped_filters "")
foreach(group ${WINDOWS_TEST_GROUPS})
  string(REPLACE "=" ";" parts "${group}")
  list(GET parts 0 name)
  list(GET parts 1 filter)
  add_test(NAME ${name} COMMAND corvinel_tests --gtest_filter=${filter})
  list(APPEND grouped_filters ${filter})
endforeach()
list(JOIN grouped_filters ":" grouped_filters)
add_test(NAME windows_tests COMMAND corvinel_tests "--gtest_filter=*-${grouped_filters}:Utf8CodePage*")
add_test(NAME windows_utf8_tests COMMAND corvinel_utf8_tests "--gtest_filter=Utf8CodePage*")
get_property(windows_test_names DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM windows_test_names generate_testdata)
set_tests_properties(${windows_test_names} PROPERTIES
  ENVIRONMENT "WINE_RUN_SECONDS=300" FIXTURES_REQUIRED "testdata;wineprefix" TIMEOUT 700)
# The prefix is made once, before the groups, so that its making (minutes
# under emulation, with retries of a stalled boot) is not charged to the time
# limit of whichever group happens to run first.
add_test(NAME wine_prefix COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-run ${CMAKE_BINARY_DIR}/wineprefix cmd /c exit)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wineprefix TIMEOUT 2100 ENVIRONMENT "WINE_RUN_SECONDS=120")
# A failed check must end as a reported failure, never as a crash of the whole
# run: the test program must reach its summary after one.
add_test(NAME windows_failed_check_reported COMMAND corvinel_tests --gtest_also_run_disabled_tests
  "--gtest_filter=TestProgram.DISABLED_*")
set_tests_properties(windows_failed_check_reported PROPERTIES ENVIRONMENT "WINE_RUN_SECONDS=300" TIMEOUT 400
  FIXTURES_REQUIRED wineprefix
  PASS_REGULAR_EXPRESSION "OK \\] TestProgram\\.DISABLED_TheRunGoesOnAfterIt.*1 FAILED TEST")

# The re-update under Wine against its floor (bench/wine_reupdate/run.sh runs
# both); built on request only.
add_executable(wine_reupdate_floor EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/wine_reupdate/floor.cpp)
add_executable(wine_reupdate EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/wine_reupdate/reupdate.cpp)
target_include_directories(wine_reupdate PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_link_libraries(wine_reupdate PRIVATE corvinel_shell corvinel_logic comctl32 user32)
add_executable(wine_read_paths EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/wine_reupdate/read_paths.cpp)
