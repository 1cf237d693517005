# The browser stands apart from the subsystems that do its file, disk and archive work:
# its library neither links them nor refers to a symbol they define; ZAVI's program wires
# them in.
#
#   cmake -DNM=nm -DBROWSER=browser.a -DLINKED=a,b -DLATER=archives,fileops \
#         -DLATER_FILES=x.a,y.a -P browser_layers.cmake

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/symbols.cmake)

string(REPLACE "," ";" LINKED "${LINKED}")
string(REPLACE "," ";" LATER "${LATER}")
string(REPLACE "," ";" LATER_FILES "${LATER_FILES}")
foreach(lib IN LISTS LATER)
  if(lib IN_LIST LINKED)
    message(SEND_ERROR "the browser library links ${lib}")
  endif()
endforeach()
check_none(${BROWSER} --undefined-only "${LATER_FILES}"
           "refers to archives, entry, file operations or the saver")
