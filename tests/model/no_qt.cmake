# Fails when a source of the route model includes a Qt header or names a
# Qt type: the model is standard C++, for every front end.
#   cmake -DMODEL_DIR=<model/> -P no_qt.cmake
file(GLOB_RECURSE sources ${MODEL_DIR}/*.h ${MODEL_DIR}/*.cpp ${MODEL_DIR}/*.inc ${MODEL_DIR}/CMakeLists.txt)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "#include[ \t]*<Q|Qt[0-9]*::|QString|QByteArray|Q_OBJECT")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the route model uses Qt:${found}")
endif()
list(LENGTH sources count)
message(STATUS "the route model's ${count} files use no Qt")
