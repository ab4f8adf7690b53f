# Shared settings for our own targets: warnings as errors, sanitizers, and helpers for
# libraries, tests, benchmarks and fuzz targets.

# The fuzz targets of this configuration are listed afresh each time (see pemtar_fuzz).
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/fuzz-targets)

add_library(pemtar_warnings INTERFACE)
target_compile_options(pemtar_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers -Werror
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)

add_library(pemtar_sanitize INTERFACE)
if(PEMTAR_SANITIZE OR PEMTAR_LIBFUZZER)
  target_compile_options(pemtar_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(pemtar_sanitize INTERFACE -fsanitize=address,undefined)
endif()
if(PEMTAR_TSAN)
  if(PEMTAR_SANITIZE OR PEMTAR_LIBFUZZER)
    message(FATAL_ERROR "PEMTAR_TSAN cannot be combined with PEMTAR_SANITIZE or PEMTAR_LIBFUZZER")
  endif()
  target_compile_options(pemtar_sanitize INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(pemtar_sanitize INTERFACE -fsanitize=thread)
endif()
if(PEMTAR_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PEMTAR_LIBFUZZER needs clang (CXX=clang++)")
  endif()
  # Every library of ours carries libFuzzer's coverage counters, so a target is guided by the
  # branches of the decoders it drives, not only by those of its own small harness.
  target_compile_options(pemtar_sanitize INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Adds a compile option to the .cpp units of target `name` whose text has a line matching `regex`.
function(pemtar_option_for_units_matching name regex option)
  get_target_property(sources ${name} SOURCES)
  get_target_property(folder ${name} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    if(IS_ABSOLUTE "${source}")
      set(file "${source}")
    else()
      set(file "${folder}/${source}")
    endif()
    if(EXISTS "${file}")
      file(STRINGS "${file}" matching REGEX "${regex}" LIMIT_COUNT 1)
      if(matching)
        set_property(SOURCE "${file}" TARGET_DIRECTORY ${name} APPEND PROPERTY COMPILE_OPTIONS ${option})
      endif()
    endif()
  endforeach()
endfunction()

# clang 14 cannot emit the function-type check of -fsanitize=undefined for the split parts of a
# coroutine ("Cannot represent a difference across sections"): units that define coroutines are
# built without that one check (-fno-sanitize=function); every other check stays on for them.
function(pemtar_coroutine_units_without_function_check name)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (PEMTAR_SANITIZE OR PEMTAR_LIBFUZZER))
    pemtar_option_for_units_matching(${name} "co_(await|return|yield)" -fno-sanitize=function)
  endif()
endfunction()

# g++ warns under ThreadSanitizer that it does not see the memory fences Asio puts around its
# handlers (-Wtsan, an error with -Werror). Only the units that include Asio or Beast are built
# without that warning; the handlers they order run on one thread of ours, and a race across them
# would still be reported at its accesses.
function(pemtar_asio_units_without_fence_warning name)
  if(PEMTAR_TSAN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    pemtar_option_for_units_matching(${name} "#include <boost/(asio|beast)" -Wno-tsan)
  endif()
endfunction()

# pemtar_library(NAME SOURCES ... [DEPS ...]) : a static library of our own code, its
# headers included from the source root ("engine/Task.h").
function(pemtar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} pemtar_sanitize PRIVATE pemtar_warnings ${ARG_PRIVATE_DEPS})
  pemtar_coroutine_units_without_function_check(${name})
  pemtar_asio_units_without_fence_warning(${name})
endfunction()

# pemtar_records(NAME HEADERS ... [DEPS ...]) : a folder's plain records and enums, header only,
# on nothing but the engine, JSON and other folders' records, so that any folder may use them
# without the folder's behaviour. scripts/check-layers reads these lists: a records header
# includes only the engine and other records, and framework core may include a later folder's
# records but nothing else of it.
function(pemtar_records name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  foreach(header IN LISTS ARG_HEADERS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${name}: no ${header} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE pemtar_engine ${ARG_DEPS})
endfunction()

# The heavy third-party header most of our units include, parsed once per target. Each target
# keeps its own: a precompiled header is ignored when compile definitions differ between targets.
# Opt-in per target: g++ 12 reports false out-of-bounds copies in libstdc++'s string code in a
# few units once the header is precompiled.
function(pemtar_precompile name)
  get_target_property(sources ${name} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> <string> <vector> <memory> <functional>)
  endif()
endfunction()

# pemtar_test(NAME SOURCES ... DEPS ...) : one GoogleTest executable, registered with ctest.
function(pemtar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main pemtar_warnings pemtar_sanitize)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The environment is set by a script of our own: gtest_discover_tests splits a list value of
  # PROPERTIES, so only its first variable would reach the tests.
  pemtar_coroutine_units_without_function_check(${name})
  pemtar_asio_units_without_fence_warning(${name})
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
  # Our own main (benchmarks/BenchmarkMain.cpp): it finds the data and fails on errors.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/benchmarks/BenchmarkMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark pemtar_warnings pemtar_sanitize)
  target_compile_definitions(${name} PRIVATE PEMTAR_BENCHMARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(PEMTAR_TESTS)
    add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}.smoke PROPERTIES LABELS benchmark
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;PEMTAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# pemtar_fuzz(NAME SOURCES ... DEPS ... [SEEDS file-or-folder ...] [OPTIONS -flag=value ...]) : a
# target defining LLVMFuzzerTestOneInput, its seed corpus in fuzz/corpus/NAME (plus the SEEDS:
# real samples kept elsewhere in the tree, such as test fixtures or data assets). OPTIONS are
# libFuzzer flags for its runs (such as -max_len for a decoder whose real inputs are short). With PEMTAR_LIBFUZZER (clang) it
# is a libFuzzer binary that scripts/fuzz runs; otherwise it links a small driver that replays
# the seeds and a bounded number of generated inputs under ctest.
function(pemtar_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEEDS;OPTIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pemtar_warnings pemtar_sanitize)
  pemtar_coroutine_units_without_function_check(${name})
  pemtar_asio_units_without_fence_warning(${name})
  list(JOIN ARG_OPTIONS "\n" option_lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets/${name}.options "${option_lines}\n")
  set(seeds ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  foreach(seed IN LISTS ARG_SEEDS)
    if(IS_ABSOLUTE "${seed}")
      list(APPEND seeds "${seed}")
    else()
      list(APPEND seeds "${CMAKE_CURRENT_SOURCE_DIR}/${seed}")
    endif()
  endforeach()
  # scripts/fuzz finds each target's seeds (one per line) and binary in fuzz-targets/.
  list(JOIN seeds "\n" seed_lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets/${name}.seeds "${seed_lines}\n")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}.binary CONTENT "$<TARGET_FILE:${name}>\n")
  set_property(GLOBAL APPEND PROPERTY PEMTAR_FUZZ_TARGETS ${name})
  if(PEMTAR_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/FuzzDriver.cpp)
    add_test(NAME ${name}.replay COMMAND ${name} ${seeds})
    set_tests_properties(${name}.replay PROPERTIES LABELS fuzz)
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order, but those
# named in EXCEPT.
function(pemtar_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    if(NOT dir IN_LIST ARG_EXCEPT AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
