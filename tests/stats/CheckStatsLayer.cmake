# Compiles one-line files against the collector's include folder, as its own sources are:
# its own headers must be found, and no header of the engine or the game may be (the
# collector is a program of its own, on its own libraries).
#   cmake -DCOMPILER=... -DVIEW=... -DWORK=... -P CheckStatsLayer.cmake
function(probe header expect)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  set(source "${WORK}/${stem}.cpp")
  file(WRITE "${source}" "#include \"${header}\"\n")
  execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -I "${VIEW}"
                          -I /usr/include/postgresql "${source}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect STREQUAL "found")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${header} does not compile against the collector's view:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    message(FATAL_ERROR "the collector's view lets ${header} in")
  elseif(NOT err MATCHES "No such file or directory")
    message(FATAL_ERROR "${header} failed for another reason than not being found:\n${err}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${WORK}")
probe("stats/Collector.h" found)
probe("stats/PostgresStore.h" found)
probe("engine/core/Log.h" refused)
probe("progress/SaveGameFile.h" refused)
probe("content/GameAssets.h" refused)
probe("reports/LevelLogSend.h" refused)
probe("core/model/Board.h" refused)
