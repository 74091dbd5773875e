# dv_library(NAME DIR...): a static library of every source file in the given
# folders below src/. New files join their subsystem's library without edits here.
function(dv_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
    if(NOT EXISTS ${PROJECT_BINARY_DIR}/empty.cpp)
      file(WRITE ${PROJECT_BINARY_DIR}/empty.cpp "// Placeholder for a library without sources yet.\n")
    endif()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${dvWarnings})
endfunction()
