# The modules built against the devkits: the exports of the stand-in's, the three
# host libraries needed by name and nothing of the stand-in host, and a run through the
# stand-in host that gives what the stand-in's own module gives.
include(${CMAKE_CURRENT_LIST_DIR}/devkitCommon.cmake)

foreach(level ${LEVELS})
  devkit_module(module ${level})
  if(NOT EXISTS "${module}")
    message(FATAL_ERROR "${module} was not built")
  endif()

  output_of(symbols nm -D --defined-only --format=just-symbols "${module}")
  string(REGEX REPLACE "\n$" "" symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  list(SORT symbols)
  # From 2024 on the host looks the entry points up by their C++ names, and wants the signature item.
  if(level LESS 20240000)
    set(expected "MApiVersion;initializePlugin;uninitializePlugin")
  else()
    set(expected ADSK_PLUGIN_SIGNATURE MApiVersion _Z16initializePluginN8Autodesk4Maya16OpenMaya202400007MObjectE
                 _Z18uninitializePluginN8Autodesk4Maya16OpenMaya202400007MObjectE)
  endif()
  if(NOT symbols STREQUAL expected)
    message(FATAL_ERROR "${module} exports ${symbols}")
  endif()

  output_of(dynamic readelf -d "${module}")
  string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
  foreach(lib libOpenMaya.so libOpenMayaAnim.so libFoundation.so)
    if(NOT "Shared library: [${lib}]" IN_LIST needed)
      message(FATAL_ERROR "${module} does not need ${lib}: ${needed}")
    endif()
  endforeach()
  if(needed MATCHES "quilHost")
    message(FATAL_ERROR "${module} needs the stand-in's host side: ${needed}")
  endif()

  set(outDir "${WORK_DIR}/run/${level}")
  file(REMOVE_RECURSE "${outDir}")
  file(MAKE_DIRECTORY "${outDir}")
  set(meshes --base "${SOURCE_DIR}/examples/base.obj" --pre "${SOURCE_DIR}/examples/pre.obj"
             --target "${SOURCE_DIR}/examples/target.obj" --api ${level} --quiet)
  run_or_fail("quilmorph with the devkit module of ${level}"
              "${STANDIN_DIR}/bin/quilmorph" deform ${meshes} --plugin "${module}" --out "${outDir}/devkit.obj")
  run_or_fail("quilmorph with the stand-in module of ${level}"
              "${STANDIN_DIR}/bin/quilmorph" deform ${meshes} --out "${outDir}/standIn.obj")
  file(SHA256 "${outDir}/devkit.obj" devkitHash)
  file(SHA256 "${outDir}/standIn.obj" standInHash)
  if(NOT devkitHash STREQUAL standInHash)
    message(FATAL_ERROR "the devkit module of ${level} deforms otherwise than the stand-in's: ${outDir}")
  endif()
endforeach()
