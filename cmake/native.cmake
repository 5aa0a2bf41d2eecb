# The native build: the logic on the POSIX seam, its unit tests, fuzzers and benchmarks.
add_library(corvinel_platform STATIC ${PLATFORM_POSIX_SOURCES})
target_include_directories(corvinel_platform PUBLIC ${CMAKE_BINARY_DIR}/floors/platform)
target_compile_definitions(corvinel_platform PUBLIC ${CORVINEL_DEFINITIONS})
find_package(Threads REQUIRED)
target_link_libraries(corvinel_platform PUBLIC Threads::Threads)

if(CORVINEL_FUZZ)
  # Fuzz build (clang): the logic instrumented, one program per target.
  set(FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  foreach(floor corvinel_platform corvinel_base corvinel_logic)
    target_compile_options(${floor} PUBLIC ${FUZZ_FLAGS})
  endforeach()
  target_link_options(corvinel_logic PUBLIC -fsanitize=address,undefined)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE corvinel_logic)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
  return()
endif()

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_executable(corvinel_native_tests ${LOGIC_TEST_SOURCES} ${NATIVE_TEST_SOURCES})
target_include_directories(corvinel_native_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(corvinel_native_tests PRIVATE
  CORVINEL_TESTDATA_DIR="${TESTDATA_DIR}" CORVINEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(corvinel_native_tests PRIVATE corvinel_logic GTest::gtest_main GTest::gmock)
add_test(NAME generate_testdata COMMAND ${CMAKE_SOURCE_DIR}/tests/data/generate.sh ${TESTDATA_DIR})
set_tests_properties(generate_testdata PROPERTIES FIXTURES_SETUP testdata)
add_test(NAME native_tests COMMAND corvinel_native_tests)
set_tests_properties(native_tests PROPERTIES ENVIRONMENT "CORVINEL_TESTDATA_DIR=${TESTDATA_DIR}")

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(source ${BENCH_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    # The tests' plain references are measured beside the fast code.
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE corvinel_logic benchmark::benchmark)
  endforeach()
  # The reader and first-scan benchmarks compare against TagLib when it is
  # there; only these programs link it.
  target_compile_definitions(bench_readers PRIVATE READER_COLLECTION_DIR="${CMAKE_BINARY_DIR}/reader_collection"
    READER_COLLECTION_SCRIPT="${CMAKE_SOURCE_DIR}/bench/make_reader_collection.sh")
  target_compile_definitions(bench_first_scan PRIVATE BENCH_TREES_DIR="${CMAKE_BINARY_DIR}"
    SMALL_COLLECTION_SCRIPT="${CMAKE_SOURCE_DIR}/bench/make_small_collection.sh"
    READER_COLLECTION_SCRIPT="${CMAKE_SOURCE_DIR}/bench/make_reader_collection.sh")
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(TAGLIB QUIET IMPORTED_TARGET taglib)
  endif()
  if(TAGLIB_FOUND)
    foreach(name bench_readers bench_first_scan)
      target_link_libraries(${name} PRIVATE PkgConfig::TAGLIB)
      target_compile_definitions(${name} PRIVATE CORVINEL_WITH_TAGLIB=1)
    endforeach()
  endif()
endif()
set_tests_properties(native_tests PROPERTIES FIXTURES_REQUIRED testdata)
