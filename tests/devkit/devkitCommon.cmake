# Shared by the devkit scripts (cmake -P): paths handed in by tests/devkit/CMakeLists.txt,
# and small helpers.
#   SOURCE_DIR   the project's sources
#   STANDIN_DIR  the stand-in build: lib/<level>/, host/include/<level>/maya/ (MTypes.h...), bin/quilmorph
#   WORK_DIR     scratch folder of these tests
#   CXX          the compiler of the stand-in build
#   LEVELS       the API levels, separated by commas
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" LEVELS "${LEVELS}")
set(DEVKITS_DIR "${WORK_DIR}/devkits")
set(DEVKIT_BUILD "${WORK_DIR}/build")

# Runs a command; stops the test with its output when it fails.
function(run_or_fail what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

# Runs a command and gives its standard output.
function(output_of var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# A devkit-shaped folder made from the stand-in: its headers and libraries in the host's layout.
function(make_devkit dir level)
  file(REMOVE_RECURSE "${dir}")
  file(GLOB headers "${SOURCE_DIR}/host/include/maya/*.h")
  # With the level's generated headers: MTypes.h, and from 20240000 on MApiNamespace.h and the others it brings.
  file(GLOB levelHeaders "${STANDIN_DIR}/host/include/${level}/maya/*.h")
  file(COPY ${headers} ${levelHeaders} DESTINATION "${dir}/include/maya")
  foreach(lib OpenMaya OpenMayaAnim Foundation)
    file(COPY "${STANDIN_DIR}/lib/${level}/lib${lib}.so" DESTINATION "${dir}/lib")
  endforeach()
endfunction()

# Configures the project in buildDir with MAYA_LOCATION set to location (a list of folders; none
# when empty) and with envLocation as MAYA_LOCATION in the environment (unset when empty); sets rc
# and the whole output, its white space made single spaces, since CMake wraps long messages.
function(configure buildDir location envLocation rcVar outVar)
  file(REMOVE_RECURSE "${buildDir}")
  set(init "")
  if(NOT location STREQUAL "")
    # Through an initial cache, so that the list reaches the cache whole.
    file(WRITE "${buildDir}-init.cmake" "set(MAYA_LOCATION \"${location}\" CACHE PATH \"\")\n")
    set(init -C "${buildDir}-init.cmake")
  endif()
  if(envLocation STREQUAL "")
    set(env --unset=MAYA_LOCATION)
  else()
    set(env "MAYA_LOCATION=${envLocation}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${CMAKE_COMMAND} ${init} -S "${SOURCE_DIR}" -B "${buildDir}"
                          -DCMAKE_CXX_COMPILER=${CXX} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}${err}")
  set(${rcVar} ${rc} PARENT_SCOPE)
  set(${outVar} "${flat}" PARENT_SCOPE)
endfunction()

# The module built against the devkit of a level.
function(devkit_module var level)
  set(${var} "${DEVKIT_BUILD}/plugins/${level}/quilMorphDeformer.so" PARENT_SCOPE)
endfunction()
