# One name per room: a library's folder is named as its CMake target, and every file in the
# folder (below it too, unless a deeper folder is a library of its own) declares that one
# namespace, or namespaces nested in it. The catalogue's data folders include no console,
# toolkit or screen header.
#
#   cmake -DSRC=src -DLIBS=a,b -DDIRS=x/a,b -DSCREEN_DIRS=platform/console,screen -P names.cmake

cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" LIBS "${LIBS}")
string(REPLACE "," ";" DIRS "${DIRS}")
string(REPLACE "," ";" SCREEN_DIRS "${SCREEN_DIRS}")

# The sources of dir, without those of deeper library folders.
function(own_files dir out)
  file(GLOB_RECURSE files ${SRC}/${dir}/*.h ${SRC}/${dir}/*.cpp)
  foreach(other IN LISTS DIRS)
    if(NOT other STREQUAL dir AND other MATCHES "^${dir}/")
      list(FILTER files EXCLUDE REGEX "^${SRC}/${other}/")
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(faults)
foreach(lib dir IN ZIP_LISTS LIBS DIRS)
  get_filename_component(folder ${dir} NAME)
  if(NOT folder STREQUAL lib)
    list(APPEND faults "library ${lib} lives in src/${dir}")
  endif()
  own_files(${dir} files)
  foreach(file IN LISTS files)
    # A namespace opened inside the library's own (up to its closing comment) is nested.
    file(STRINGS ${file} lines REGEX "^(namespace [A-Za-z_]|}  // namespace ${lib}$)")
    set(inside OFF)
    foreach(line IN LISTS lines)
      if(line MATCHES "^namespace ${lib}( |::)")
        set(inside ON)
      elseif(line MATCHES "^}")
        set(inside OFF)
      elseif(NOT inside)
        file(RELATIVE_PATH name ${SRC} ${file})
        list(APPEND faults "${name} (library ${lib}): ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE catalogue ${SRC}/catalogue/*.h ${SRC}/catalogue/*.cpp)
foreach(file IN LISTS catalogue)
  file(STRINGS ${file} lines REGEX "^#include \"")
  foreach(line IN LISTS lines)
    foreach(screen IN LISTS SCREEN_DIRS)
      if(line MATCHES "^#include \"${screen}/")
        file(RELATIVE_PATH name ${SRC} ${file})
        list(APPEND faults "${name} includes a screen header: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(SEND_ERROR "names and floors:\n  ${text}")
endif()
