# Compiles one-line files against the board model's include folder, as the model's own
# sources are: its own headers must be found, and a header of the core, the engine or the
# content must not be (the model is held to itself and the standard library).
#   cmake -DCOMPILER=... -DVIEW=... -DWORK=... -P CheckModelLayer.cmake
function(probe header expect)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  set(source "${WORK}/${stem}.cpp")
  file(WRITE "${source}" "#include \"${header}\"\n")
  execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -I "${VIEW}" "${source}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect STREQUAL "found")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${header} does not compile against the model's view:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    message(FATAL_ERROR "the model's view lets ${header} in")
  elseif(NOT err MATCHES "No such file or directory")
    message(FATAL_ERROR "${header} failed for another reason than not being found:\n${err}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${WORK}")
probe("core/model/Board.h" found)
probe("core/model/BoardRules.h" found)
probe("core/model/Solver.h" found)
probe("core/MoveRules.h" refused)
probe("core/DragConstrainer.h" refused)
probe("engine/core/Math.h" refused)
probe("content/LevelFile.h" refused)
probe("gadgets/Bot.h" refused)
