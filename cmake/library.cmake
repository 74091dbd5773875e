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
  dv_precompile(${name})
endfunction()

# The standard headers that most files include, parsed once per target: they
# are nine tenths of what the compiler reads for a typical source file, and
# parsing them, not generating code, is most of a build's time.
set(dvCommonHeaders <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstring>
  <deque> <filesystem> <functional> <future> <limits> <memory> <mutex> <optional> <span>
  <string> <string_view> <system_error> <unordered_map> <utility> <vector>)

# dv_precompile(TARGET [HEADER...]): precompiles the common headers, and any
# given, for the target's C++ sources.
function(dv_precompile target)
  if(NOT DV_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${dvCommonHeaders} ${ARGN})
  # C and assembler sources, should a target have any, keep their own flags.
  list(TRANSFORM headers REPLACE ">$" "$<ANGLE-R>")
  list(TRANSFORM headers REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
