# Installs the build into a temporary DESTDIR, moves the installed tree to another folder
# and runs the program from there with $GLISSADE_CONTENT unset and the working directory
# outside the source and build folders: it must read the data installed beside it.
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}\n(files left in ${WORK_DIR})")
endfunction()

# Runs the moved program with ARGS; sets <prefix>_rc, <prefix>_out and <prefix>_err.
function(run_glissade prefix)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "" "ENV;ARGS")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=GLISSADE_CONTENT
            XDG_DATA_HOME=${WORK_DIR}/user-data ${run_ENV}
            ${program} ${run_ARGS}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

# Outside the build folder: a program inside it may fall back to the source tree's data.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp "$ENV{TMPDIR}")
else()
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(WORK_DIR ${temp}/glissade-installed-${suffix})
file(MAKE_DIRECTORY ${WORK_DIR}/user-data)

# 1. Install into DESTDIR with the prefix a package uses.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}/stage
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}${err}")
endif()
set(staged ${WORK_DIR}/stage/usr)
foreach(file ${BINDIR}/glissade
             ${DATADIR}/glissade/catalogue.toml ${DATADIR}/glissade/schemes.toml
             ${DATADIR}/glissade/interaction.toml ${DATADIR}/glissade/achievements.toml
             ${DATADIR}/glissade/completion-messages.txt
             ${DATADIR}/glissade/levels/first-flick.toml)
  if(NOT EXISTS ${staged}/${file})
    fail("not installed: ${file}")
  endif()
endforeach()
# Everything in the source data folder, and nothing but the program and the data.
file(GLOB_RECURSE source_data RELATIVE ${SOURCE_DATA_DIR} ${SOURCE_DATA_DIR}/*)
file(GLOB_RECURSE installed_data RELATIVE ${staged}/${DATADIR}/glissade
     ${staged}/${DATADIR}/glissade/*)
list(SORT source_data)
list(SORT installed_data)
if(NOT source_data STREQUAL installed_data)
  fail("installed data differs from data/:\n  source: ${source_data}\n  installed: ${installed_data}")
endif()
file(GLOB_RECURSE everything RELATIVE ${WORK_DIR}/stage ${WORK_DIR}/stage/*)
list(LENGTH everything count)
list(LENGTH source_data data_count)
math(EXPR expected "${data_count} + 1")
if(NOT count EQUAL expected)
  fail("installed more than the program and its data: ${everything}")
endif()

# 2. Move the installed tree: the program must follow its own location, not the prefix
#    or the source tree.
file(RENAME ${staged} ${WORK_DIR}/moved)
set(prefix ${WORK_DIR}/moved)
set(program ${prefix}/${BINDIR}/glissade)

run_glissade(simulate ARGS simulate first-flick --flick 1,1,1,0)
if(NOT simulate_rc EQUAL 0)
  fail("glissade simulate exited with ${simulate_rc}:\n${simulate_out}${simulate_err}")
endif()
string(JSON level ERROR_VARIABLE json_error GET "${simulate_out}" level)
string(JSON complete ERROR_VARIABLE json_error GET "${simulate_out}" complete)
if(json_error OR NOT level STREQUAL "first-flick" OR NOT complete)
  fail("glissade simulate printed no completed first-flick:\n${simulate_out}${json_error}")
endif()

# The catalogue it lists and the names it suggests come from the moved data too.
run_glissade(levels ARGS levels)
string(FIND "${levels_out}" "first-flick" at)
if(NOT levels_rc EQUAL 0 OR at EQUAL -1)
  fail("glissade levels listed no first-flick (${levels_rc}):\n${levels_out}${levels_err}")
endif()
run_glissade(unknown ARGS simulate first-flik)
string(FIND "${unknown_err}" "did you mean 'first-flick'" at)
if(unknown_rc EQUAL 0 OR at EQUAL -1)
  fail("expected first-flik to be answered with first-flick, got "
       "(${unknown_rc}):\n${unknown_out}${unknown_err}")
endif()

# 3. Without its data the installed program fails, naming the installed folder: it does
#    not fall back to the source tree, which the build machine still has.
file(RENAME ${prefix}/${DATADIR}/glissade ${WORK_DIR}/data-elsewhere)
run_glissade(missing ARGS simulate first-flick --flick 1,1,1,0)
string(FIND "${missing_err}" "${prefix}/${DATADIR}/glissade" at)
if(missing_rc EQUAL 0 OR at EQUAL -1)
  fail("expected a failure naming ${prefix}/${DATADIR}/glissade without the data, got "
       "(${missing_rc}):\n${missing_out}${missing_err}")
endif()

# 4. $GLISSADE_CONTENT comes first.
run_glissade(override ENV GLISSADE_CONTENT=${WORK_DIR}/data-elsewhere
             ARGS simulate first-flick --flick 1,1,1,0)
if(NOT override_rc EQUAL 0)
  fail("glissade with GLISSADE_CONTENT exited with ${override_rc}:\n${override_out}${override_err}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "installed program runs from ${prefix} with its own data")
