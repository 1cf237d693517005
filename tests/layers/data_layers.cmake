# The floors of the build, checked on the built objects: the data libraries refer to no
# symbol that a console, toolkit or screen library defines, and the rarad binary holds
# nothing that the browser library defines.
#
#   cmake -DNM=nm -DDATA=a.a,b.a -DSCREENS=c.a,d.a -DBROWSER=e.a -DRARAD=rarad -P data_layers.cmake

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/symbols.cmake)

string(REPLACE "," ";" DATA "${DATA}")
string(REPLACE "," ";" SCREENS "${SCREENS}")
foreach(lib IN LISTS DATA)
  check_none(${lib} --undefined-only "${SCREENS}" "refers to console, toolkit or screen code")
endforeach()
check_none(${RARAD} --defined-only "${BROWSER}" "holds browser code")
