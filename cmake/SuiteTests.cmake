# velmora_suite_tests(<test program target>)
# Registers a GoogleTest program with CTest as one test per test suite
# ("<program>/<Suite>", run with --gtest_filter=<Suite>.*), found by listing the
# program's tests when ctest starts, whenever the program is newer than the list.
#
# One process per suite instead of one per test: starting a test program
# (Qt, and under the sanitizers their runtime) costs far more than most of its
# tests, and a suite shares its fixture and its subject, so its tests belong
# together when one fails. A single test still runs on its own with
#   <program> --gtest_filter=<Suite>.<Test>
function(velmora_suite_tests target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(program \"$<TARGET_FILE:${target}>\")
set(list_file \"${list_file}\")
set(label \"${target}\")
set(cmake_command \"${CMAKE_COMMAND}\")
set(working_dir \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${VELMORA_SUITE_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

set(VELMORA_SUITE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/SuiteTestsList.cmake")
