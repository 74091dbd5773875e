# Files built into the executable. Any folder adds files with dv_add_resource;
# the top level then generates one assembly file that includes their bytes and a
# table that src/platform/resources.cpp searches by name.

function(dv_add_resource name file)
  set_property(GLOBAL APPEND PROPERTY DV_RESOURCE_NAMES "${name}")
  set_property(GLOBAL APPEND PROPERTY DV_RESOURCE_FILES "${file}")
endfunction()

function(dv_finalize_resources target)
  get_property(names GLOBAL PROPERTY DV_RESOURCE_NAMES)
  get_property(files GLOBAL PROPERTY DV_RESOURCE_FILES)
  set(asm "${PROJECT_BINARY_DIR}/generated/resources.S")
  set(table "${PROJECT_BINARY_DIR}/generated/resource_table.cpp")
  set(asmText "")
  set(tableText "#include \"platform/resources.h\"\n\nnamespace dv {\n\n")
  set(entries "")
  set(index 0)
  foreach(name IN LISTS names)
    list(GET files ${index} file)
    string(APPEND asmText
      "    .section .rodata.dv_res_${index},\"a\"\n"
      "    .balign 16\n"
      "    .global dv_res_${index}_begin\n"
      "dv_res_${index}_begin:\n"
      "    .incbin \"${file}\"\n"
      "    .global dv_res_${index}_end\n"
      "dv_res_${index}_end:\n"
      "    .byte 0\n")
    string(APPEND tableText
      "extern \"C\" const unsigned char dv_res_${index}_begin[];\n"
      "extern \"C\" const unsigned char dv_res_${index}_end[];\n")
    string(APPEND entries "    {\"${name}\", dv_res_${index}_begin, dv_res_${index}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asmText "    .section .note.GNU-stack,\"\",@progbits\n")
  if(index EQUAL 0)
    string(APPEND tableText "\nconst BuiltinResourceEntry builtinResourceTable[1] = {{nullptr, nullptr, nullptr}};\nconst int builtinResourceCount = 0;\n\n}\n")
  else()
    string(APPEND tableText "\nconst BuiltinResourceEntry builtinResourceTable[] = {\n${entries}};\nconst int builtinResourceCount = ${index};\n\n}\n")
  endif()
  file(CONFIGURE OUTPUT "${asm}" CONTENT "${asmText}")
  file(CONFIGURE OUTPUT "${table}" CONTENT "${tableText}")
  add_library(${target} STATIC "${asm}" "${table}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${files}")
  # Generated files (packs, shader copies) must exist before the assembler reads them.
  get_property(generators GLOBAL PROPERTY DV_RESOURCE_GENERATORS)
  if(generators)
    add_dependencies(${target} ${generators})
  endif()
endfunction()

# dv_add_resource_generator(TARGET): a custom target that must run before the
# resource table is assembled.
function(dv_add_resource_generator target)
  set_property(GLOBAL APPEND PROPERTY DV_RESOURCE_GENERATORS "${target}")
endfunction()
