# The Windows floor: corvinel.exe and the test program that ctest runs under Wine.
enable_language(RC)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-run;${CMAKE_BINARY_DIR}/wineprefix)
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800 NOMINMAX WIN32_LEAN_AND_MEAN)

set(SHELL_SOURCES ${WIN32_SOURCES})
list(FILTER SHELL_SOURCES EXCLUDE REGEX "/src/app/win32/main\\.cpp$")
add_library(corvinel_logic STATIC ${LOGIC_SOURCES} ${SHELL_SOURCES})
target_include_directories(corvinel_logic PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/resources)
target_compile_definitions(corvinel_logic PUBLIC ${CORVINEL_DEFINITIONS})
target_link_libraries(corvinel_logic PUBLIC comctl32 comdlg32 shell32 shlwapi ole32 uuid gdi32 user32
  advapi32 version ws2_32 kernel32)

string(REPLACE "." "," CORVINEL_VERSION_COMMAS ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/src/resources/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated ${CMAKE_SOURCE_DIR}/src/resources)

add_executable(corvinel WIN32 ${CMAKE_SOURCE_DIR}/src/app/win32/main.cpp ${CMAKE_SOURCE_DIR}/src/resources/corvinel.rc)
target_link_libraries(corvinel PRIVATE corvinel_logic)

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Wine sees the Linux file system as drive Z:.
string(REPLACE "/" "\\\\" TESTDATA_DIR_WINE "Z:${TESTDATA_DIR}")
string(REPLACE "/" "\\\\" SOURCE_DIR_WINE "Z:${CMAKE_SOURCE_DIR}")
string(REPLACE "/" "\\\\" EXE_PATH_WINE "Z:${CMAKE_BINARY_DIR}/corvinel.exe")
add_executable(corvinel_tests ${LOGIC_TEST_SOURCES} ${WIN32_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/src/resources/corvinel.rc)
target_include_directories(corvinel_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(corvinel_tests PRIVATE
  CORVINEL_TESTDATA_DIR="${TESTDATA_DIR_WINE}" CORVINEL_SOURCE_DIR="${SOURCE_DIR_WINE}"
  CORVINEL_EXE_PATH="${EXE_PATH_WINE}")
add_dependencies(corvinel_tests corvinel)
target_link_libraries(corvinel_tests PRIVATE corvinel_logic GTest::gtest_main GTest::gmock)
# Wine under emulation maps the whole image, debug sections included; a test
# program of some 60 MB leaves too little room for the threads of later tests.
target_link_options(corvinel_tests PRIVATE -Wl,--strip-debug)
add_test(NAME generate_testdata COMMAND ${CMAKE_SOURCE_DIR}/tests/data/generate.sh ${TESTDATA_DIR})
set_tests_properties(generate_testdata PROPERTIES FIXTURES_SETUP testdata)
add_test(NAME windows_tests COMMAND corvinel_tests)
set_tests_properties(windows_tests PROPERTIES FIXTURES_REQUIRED testdata)
