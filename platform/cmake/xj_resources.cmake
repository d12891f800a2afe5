# xj_add_resources(target script.rc ...): compiles resource scripts with xjrc into a generated
# source that is linked into the target, so that the target's resources lie in its own section.
# Headers that the scripts include are tracked as dependencies; they are found beside the script
# that includes them, or from the project's top folder as the code includes them.
function(xj_add_resources target)
  if(NOT ARGN)
    message(FATAL_ERROR "xj_add_resources(${target}) needs at least one .rc file")
  endif()
  set(scripts)
  foreach(script ${ARGN})
    get_filename_component(script ${script} ABSOLUTE)
    list(APPEND scripts ${script})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND xjrc -o ${output} -d ${output}.d -I ${PROJECT_SOURCE_DIR} ${scripts}
    DEPENDS xjrc ${scripts}
    DEPFILE ${output}.d
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
