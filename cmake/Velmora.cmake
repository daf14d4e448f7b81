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
  velmora_precompiled(velmora_${folder} LIBRARY)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

# velmora_component(<folder>): a component library over the store.
function(velmora_component folder)
  velmora_library(${folder} DEPS velmora_store ${ARGN})
endfunction()

# velmora_feature(<folder>): a feature folder over the shell and the component libraries.
function(velmora_feature folder)
  velmora_library(${folder} DEPS velmora_shell velmora_imaging velmora_tutorial velmora_site ${ARGN})
endfunction()

# velmora_test(<name> SOURCES files... DEPS targets... [DIR folder of its test files])
# One GoogleTest executable; each of its test suites is one CTest test.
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
  velmora_precompiled(${name} TEST)
  if(TARGET velmora_tests)
    add_dependencies(velmora_tests ${name})
  endif()
  velmora_suite_tests(${name})
endfunction()

# velmora_folder_tests(<folder> [DIR folder of its test files] [DEPS targets...])
# The tests of src/<folder>, one line in tests/<folder>/CMakeLists.txt (tests
# folders without one get it by default). Files named
#   *EngineTest.cpp       start the real Qt WebEngine. They form one program of
#                         their own, test_<folder>_engine, so that the other
#                         tests never load the engine; left out without it.
#   *WithServiceTest.cpp  drive the stand-in service, run in-process: their
#                         program links velmora_localservice; left out when
#                         the stand-in is not built. *WithServiceEngineTest.cpp
#                         do the same in the engine program.
# Every other .cpp file goes into test_<folder>. Each program links
# velmora_<folder> and the DEPS.
function(velmora_folder_tests folder)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(engine_srcs ${srcs})
  list(FILTER engine_srcs INCLUDE REGEX "EngineTest\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "EngineTest\\.cpp$")
  # Helpers shared by both programs (fixtures without tests) go into both.
  set(shared_srcs ${srcs})
  list(FILTER shared_srcs EXCLUDE REGEX "Test\\.cpp$")
  if(NOT TARGET Qt6::WebEngineWidgets)
    set(engine_srcs)
  endif()
  if(NOT TARGET velmora_localservice)
    list(FILTER srcs EXCLUDE REGEX "WithServiceTest\\.cpp$")
    list(FILTER engine_srcs EXCLUDE REGEX "WithService(Engine)?Test\\.cpp$")
  endif()
  set(tested)
  if(TARGET velmora_${folder})
    set(tested velmora_${folder})
  endif()
  foreach(kind plain engine)
    if(kind STREQUAL "plain")
      set(name test_${folder})
      set(these ${srcs})
      set(tests_in ${srcs})
    else()
      set(name test_${folder}_engine)
      set(these ${engine_srcs} ${shared_srcs})
      set(tests_in ${engine_srcs})
    endif()
    list(FILTER tests_in INCLUDE REGEX "Test\\.cpp$")
    if(NOT tests_in)
      continue()
    endif()
    set(deps ${tested} ${ARG_DEPS})
    set(with_service ${these})
    list(FILTER with_service INCLUDE REGEX "WithService(Engine)?Test\\.cpp$")
    if(with_service)
      list(APPEND deps velmora_localservice)
    endif()
    if(kind STREQUAL "engine")
      list(APPEND deps velmora_platform_web)
    endif()
    velmora_test(${name} SOURCES ${these} DEPS ${deps} DIR ${ARG_DIR})
  endforeach()
endfunction()
