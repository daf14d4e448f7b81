# Checks that each library under src/ includes only headers of the folders it
# may depend on, so that the dependency graph stays free of cycles:
#   platform    <- store <- component libraries (imaging, tutorial, site)
#               <- shell <- feature folders <- app
# A component library includes nothing of the shell or of a feature folder; a
# feature folder includes no other feature folder's headers (it opens their
# windows by name through the form registry).
#
# Included by the top-level CMakeLists.txt (a violation stops the configure)
# and run by the test "layers" as
#   cmake -DVELMORA_CHECK_DIR=<folder holding src/> -P cmake/CheckLayers.cmake
# so that an include added after configuring is caught too.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
if(NOT VELMORA_CHECK_DIR)
  set(VELMORA_CHECK_DIR ${CMAKE_SOURCE_DIR})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
set(_layer_components ${VELMORA_COMPONENT_FOLDERS})
set(_layer_features ${VELMORA_FEATURE_FOLDERS})
set(_layer_all platform store ${_layer_components} shell ${_layer_features} app)

function(_velmora_allowed folder out)
  if(folder STREQUAL "platform")
    set(allowed platform)
  elseif(folder STREQUAL "store")
    set(allowed platform store)
  elseif(folder IN_LIST _layer_components)
    set(allowed platform store ${folder})
  elseif(folder STREQUAL "shell")
    set(allowed platform store ${_layer_components} shell)
  elseif(folder IN_LIST _layer_features)
    set(allowed platform store ${_layer_components} shell ${folder})
  else()
    set(allowed ${_layer_all})
  endif()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

set(_layer_errors)
foreach(folder ${_layer_all})
  if(NOT IS_DIRECTORY ${VELMORA_CHECK_DIR}/src/${folder})
    continue()
  endif()
  _velmora_allowed(${folder} allowed)
  string(REPLACE ";" ", " allowed_text "${allowed}")
  file(GLOB_RECURSE files ${VELMORA_CHECK_DIR}/src/${folder}/*.h ${VELMORA_CHECK_DIR}/src/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z_]+)/.*$" "\\1" target "${line}")
      if(target IN_LIST _layer_all AND NOT target IN_LIST allowed)
        file(RELATIVE_PATH rel ${VELMORA_CHECK_DIR} ${f})
        string(STRIP "${line}" line)
        list(APPEND _layer_errors "  ${rel}: ${line} (src/${folder} may include only: ${allowed_text})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_layer_errors)
  string(REPLACE ";" "\n" _layer_text "${_layer_errors}")
  message(FATAL_ERROR "Includes across the layers:\n${_layer_text}")
endif()
