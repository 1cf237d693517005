# The floors of the build, checked on the built objects: the data libraries refer to no
# symbol that a console, toolkit or screen library defines, and the rarad binary holds
# nothing that the browser library defines.
#
#   cmake -DNM=nm -DDATA=a.a,b.a -DSCREENS=c.a,d.a -DBROWSER=e.a -DRARAD=rarad -P data_layers.cmake

cmake_minimum_required(VERSION 3.20)

# The symbols a file defines in its own code or data (weak copies of inline functions and
# templates, which every user of a header holds, do not count), or the ones it needs.
function(symbols_of file mode out)
  execute_process(COMMAND ${NM} ${mode} ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${mode} ${file} failed: ${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    if(mode STREQUAL "--undefined-only" AND line MATCHES "^ +U ([^ ]+)$")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(mode STREQUAL "--defined-only" AND line MATCHES "^[0-9a-f]+ [TDBRG] ([^ ]+)$")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Fails with the offending symbols of file that lib defines.
function(check_none file mode libs what)
  set(forbidden)
  foreach(lib IN LISTS libs)
    symbols_of(${lib} --defined-only defined)
    list(APPEND forbidden ${defined})
  endforeach()
  symbols_of(${file} ${mode} used)
  set(found)
  foreach(symbol IN LISTS used)
    if(symbol IN_LIST forbidden)
      list(APPEND found ${symbol})
    endif()
  endforeach()
  if(found)
    list(REMOVE_DUPLICATES found)
    execute_process(COMMAND c++filt ${found} OUTPUT_VARIABLE text)
    string(STRIP "${text}" text)
    string(REPLACE "\n" "\n  " text "${text}")
    get_filename_component(name ${file} NAME)
    message(SEND_ERROR "${name} ${what}:\n  ${text}")
  endif()
endfunction()

string(REPLACE "," ";" DATA "${DATA}")
string(REPLACE "," ";" SCREENS "${SCREENS}")
foreach(lib IN LISTS DATA)
  check_none(${lib} --undefined-only "${SCREENS}" "refers to console, toolkit or screen code")
endforeach()
check_none(${RARAD} --defined-only "${BROWSER}" "holds browser code")
