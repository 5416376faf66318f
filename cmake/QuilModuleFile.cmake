# Run by cmake --install: writes quilMorph.mod, the description the host's module
# system reads, with one entry for every level installed under quilMorph/plug-ins/.
# Installs of builds against different devkits into one prefix add up to one module.
set(quilModuleRoot "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(GLOB quilModuleBuilds RELATIVE "${quilModuleRoot}/quilMorph/plug-ins"
     "${quilModuleRoot}/quilMorph/plug-ins/*/quilMorphDeformer.so")
list(FILTER quilModuleBuilds INCLUDE REGEX "^([0-9][0-9][0-9][0-9][0-9][0-9]|[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9])/")
list(SORT quilModuleBuilds)
set(quilModuleText "")
foreach(build ${quilModuleBuilds})
  string(REGEX REPLACE "/.*" "" level "${build}")
  # The host matches MAYAVERSION against its release year, the first four digits of its level.
  string(SUBSTRING "${level}" 0 4 year)
  string(APPEND quilModuleText "+ MAYAVERSION:${year} PLATFORM:linux quilMorph 1.0 ${CMAKE_INSTALL_PREFIX}/quilMorph\n"
         "plug-ins: plug-ins/${level}\n")
endforeach()
file(WRITE "${quilModuleRoot}/quilMorph.mod" "${quilModuleText}")
message(STATUS "Module description: ${quilModuleRoot}/quilMorph.mod")
