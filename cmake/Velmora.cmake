# velmora_library(<folder> [DEPS targets...])
# Builds src/<folder>/**/*.cpp into the static library velmora_<folder>.
function(velmora_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(velmora_${folder} STATIC ${srcs})
  target_include_directories(velmora_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(velmora_${folder} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # The checkout's path is kept out of the libraries' flags (only Paths.cpp
  # needs it), so that objects built in two checkouts are the same and a
  # compiler cache can share them.
  target_compile_definitions(velmora_${folder} PUBLIC QT_NO_KEYWORDS)
  if(ARG_DEPS)
    target_link_libraries(velmora_${folder} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# velmora_test(<name> SOURCES files... DEPS targets... [DIR folder of its test files])
# One GoogleTest executable; every test in it is registered with CTest.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velmora_testsupport GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${name} PRIVATE
      VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VELMORA_TEST_DIR="${ARG_DIR}"
      VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1")
endfunction()
