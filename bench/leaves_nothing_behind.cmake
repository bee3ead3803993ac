# Runs one benchmark briefly with a runtime folder of its own (where the
# programs keep their private folder for the shared screen file) and fails
# when the run leaves any file there; the private folder itself may stay.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${FOLDER}
          ${BENCHMARK} --benchmark_filter=${FILTER} --benchmark_min_time=0.001
  RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${BENCHMARK} ended with ${code}")
endif()
file(GLOB_RECURSE left ${FOLDER}/*)
file(REMOVE_RECURSE ${FOLDER})
if(left)
  message(FATAL_ERROR "${BENCHMARK} left behind: ${left}")
endif()
