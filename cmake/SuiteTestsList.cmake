# Run by ctest (through each test program's include file): lists the
# program's test suites and registers one test per suite. Inputs: program,
# list_file, label, working_dir, cmake_command (ctest does not set CMAKE_COMMAND).
if(NOT EXISTS "${program}")
  add_test("${label}/NOT_BUILT" "${program}")
  return()
endif()
if(NOT EXISTS "${list_file}" OR "${program}" IS_NEWER_THAN "${list_file}")
  execute_process(
    COMMAND "${cmake_command}" -E env QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
            "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${working_dir}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors
    RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    # A program that cannot even list its tests fails as one test, with the reason.
    file(WRITE "${list_file}.failed" "${listing}${listing_errors}")
    add_test("${label}/LISTING_FAILED" "${cmake_command}" -E cat "${list_file}.failed")
    set_tests_properties("${label}/LISTING_FAILED" PROPERTIES WILL_FAIL ON)
    return()
  endif()
  set(content "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with "." (typed and
    # parameterised suites add a "  # TypeParam = ..." comment).
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND content
        "add_test([==[${label}/${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${label}/${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==] "
        "ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1]==] LABELS [==[${label}]==])\n")
    endif()
  endforeach()
  file(WRITE "${list_file}" "${content}")
endif()
include("${list_file}")
