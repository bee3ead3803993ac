# One include rule: with the include folders INCLUDES (separated by |),
# #include <SEEN> compiles and #include <UNSEEN> fails because of that
# include (the header is not found, or it is one that stops the build).
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(folder IN LISTS includes)
  list(APPEND flags -I${folder})
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile header result output)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  set(source ${WORK}/${stem}.cpp)
  file(WRITE ${source} "#include <${header}>\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

compile(${SEEN} code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SEEN} should compile with these include folders:\n${includes}\n${out}")
endif()

compile(${UNSEEN} code out)
if(code EQUAL 0)
  message(FATAL_ERROR "${UNSEEN} was reached with these include folders:\n${includes}")
endif()
string(FIND "${out}" "${UNSEEN}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "${UNSEEN} failed for another reason than its include:\n${out}")
endif()
message(STATUS "${SEEN} is seen, ${UNSEEN} is not")
