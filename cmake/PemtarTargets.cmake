# Shared settings for our own targets: warnings as errors, sanitizers, and helpers for
# libraries, tests, benchmarks and fuzz targets.

add_library(pemtar_warnings INTERFACE)
target_compile_options(pemtar_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers -Werror
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)

add_library(pemtar_sanitize INTERFACE)
if(PEMTAR_SANITIZE)
  target_compile_options(pemtar_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(pemtar_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# pemtar_library(NAME SOURCES ... [DEPS ...]) : a static library of our own code, its
# headers included from the source root ("engine/Task.h").
function(pemtar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} pemtar_sanitize PRIVATE pemtar_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# pemtar_test(NAME SOURCES ... DEPS ...) : one GoogleTest executable, registered with ctest.
function(pemtar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main pemtar_warnings pemtar_sanitize)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The environment is set by a script of our own: gtest_discover_tests splits a list value of
  # PROPERTIES, so only its first variable would reach the tests.
  gtest_discover_tests(${name} TEST_LIST ${name}_TESTS DISCOVERY_TIMEOUT 60)
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;PEMTAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# pemtar_benchmark(NAME SOURCES ... DEPS ...) : a Google Benchmark executable (not run by ctest
# except for a one-iteration smoke run, so a broken benchmark is caught).
function(pemtar_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main
    pemtar_warnings pemtar_sanitize)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(PEMTAR_TESTS)
    add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}.smoke PROPERTIES LABELS benchmark
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;PEMTAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# pemtar_fuzz(NAME SOURCES ... DEPS ...) : a target defining LLVMFuzzerTestOneInput. With
# PEMTAR_LIBFUZZER (clang) it is a real libFuzzer binary; otherwise it links a small driver
# that replays the seed corpus and a bounded number of generated inputs under ctest.
function(pemtar_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pemtar_warnings pemtar_sanitize)
  if(PEMTAR_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/FuzzDriver.cpp)
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    add_test(NAME ${name}.replay COMMAND ${name} ${corpus})
    set_tests_properties(${name}.replay PROPERTIES LABELS fuzz)
  endif()
endfunction()
