# One short fuzz run for ctest: a fresh working corpus WORK, the seed folders SEEDS
# (separated by |) read but never written, RUNS inputs, the dictionary DICT when it exists,
# and crashes written into WORK.
string(REPLACE "|" ";" seeds "${SEEDS}")
set(present "")
foreach(dir IN LISTS seeds)
  if(IS_DIRECTORY "${dir}")
    list(APPEND present "${dir}")
  endif()
endforeach()
set(dictionary "")
if(EXISTS "${DICT}")
  set(dictionary "-dict=${DICT}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -print_final_stats=1 "-artifact_prefix=${WORK}/"
          ${dictionary}
          "${WORK}/corpus" ${present}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
  message(FATAL_ERROR "${FUZZER} failed (${result}); inputs: ${artifacts}")
endif()
