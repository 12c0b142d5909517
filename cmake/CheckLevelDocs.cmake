# Makes the level list and its chart again into OUT and fails when they differ from the
# ones in SOURCE/docs: a level was added or changed without bringing the docs up to date.
# Run as: cmake -DGLISSADE=... -DSOURCE=... -DOUT=... -P CheckLevelDocs.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GLISSADE} levels --markdown ${OUT}/levels.md --chart ${OUT}/levels-par.svg
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "glissade levels failed (${result}):\n${output}")
endif()
set(stale "")
foreach(name levels.md levels-par.svg)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${SOURCE}/docs/${name}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale docs/${name})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR
    "${stale} out of date with the levels. From the source folder, run\n"
    "  build/default/app/glissade levels --markdown docs/levels.md --chart docs/levels-par.svg\n"
    "and commit the result (fresh copies are in ${OUT}).")
endif()
