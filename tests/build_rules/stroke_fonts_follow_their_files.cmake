# The stroke font tables follow the font files they are made from: in a
# build of this tree whose Hershey folder is a copy, the tables are up to
# date after a build, and after the font files change the next build makes
# them again.
file(REMOVE_RECURSE ${WORK})
file(COPY ${HERSHEY}/ DESTINATION ${WORK}/hershey)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("configuring" ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR}
    -DTRAK_HERSHEY_DIR=${WORK}/hershey -DTRAK_BENCHMARKS=OFF)
set(build ${CMAKE_COMMAND} --build ${WORK}/build --target draw_font_tables)
set(step "Turning the Hershey fonts into stroke font tables")

run("the first build" ${build})
string(FIND "${out}" "${step}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the first build did not make the tables:\n${out}")
endif()

run("the second build" ${build})
string(FIND "${out}" "${step}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the tables were made again with nothing changed:\n${out}")
endif()

file(GLOB fonts ${WORK}/hershey/*.jhf)
file(TOUCH ${fonts})
run("the build after the fonts changed" ${build})
string(FIND "${out}" "${step}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the tables were not made again after their font files changed:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
