# cmake --install of the devkit build lays out a module: quilMorph.mod with one entry per level
# and the builds under quilMorph/plug-ins/<level>/, without run paths (the host provides its
# libraries); an install into a prefix that holds another level's build adds its entry.
include(${CMAKE_CURRENT_LIST_DIR}/devkitCommon.cmake)

set(prefix "${WORK_DIR}/install")
file(REMOVE_RECURSE "${prefix}")
run_or_fail("cmake --install" ${CMAKE_COMMAND} --install "${DEVKIT_BUILD}" --prefix "${prefix}")

function(expect_module_file prefix levels)
  set(expected "")
  foreach(level ${levels})
    string(SUBSTRING ${level} 0 4 year)
    string(APPEND expected "+ MAYAVERSION:${year} PLATFORM:linux quilMorph 1.0 ${prefix}/quilMorph\n"
           "plug-ins: plug-ins/${level}\n")
  endforeach()
  file(READ "${prefix}/quilMorph.mod" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "${prefix}/quilMorph.mod holds\n${text}\ninstead of\n${expected}")
  endif()
endfunction()

expect_module_file("${prefix}" "${LEVELS}")
foreach(level ${LEVELS})
  set(installed "${prefix}/quilMorph/plug-ins/${level}/quilMorphDeformer.so")
  devkit_module(built ${level})
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "${installed} was not installed")
  endif()
  output_of(dynamic readelf -d "${installed}")
  if(dynamic MATCHES "R(UN)?PATH")
    message(FATAL_ERROR "${installed} keeps a run path:\n${dynamic}")
  endif()
  # The installed module still loads and runs in the stand-in host (in a folder of its own, as
  # the other checks run beside this one).
  file(MAKE_DIRECTORY "${WORK_DIR}/runInstalled")
  set(out "${WORK_DIR}/runInstalled/${level}.obj")
  run_or_fail("quilmorph with the installed module of ${level}"
              "${STANDIN_DIR}/bin/quilmorph" deform --base "${SOURCE_DIR}/examples/base.obj"
              --pre "${SOURCE_DIR}/examples/pre.obj" --target "${SOURCE_DIR}/examples/target.obj"
              --api ${level} --quiet --plugin "${installed}" --out "${out}")
endforeach()

# Builds against one devkit each, installed one after the other into one prefix.
set(merged "${WORK_DIR}/installMerged")
file(REMOVE_RECURSE "${merged}")
set(first "")
foreach(level ${LEVELS})
  file(COPY "${prefix}/quilMorph/plug-ins/${level}" DESTINATION "${merged}/quilMorph/plug-ins")
  list(APPEND first ${level})
  run_or_fail("the module file of ${first}" ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${merged}
              -P "${SOURCE_DIR}/cmake/QuilModuleFile.cmake")
  expect_module_file("${merged}" "${first}")
endforeach()
