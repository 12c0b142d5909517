# Layers that point one way. Every game folder is a library of its own, and it compiles
# against an include folder that holds only the folders it may use (links to them), so
# an include of a folder above it does not compile, let alone link.
#
#   app, content, tests                      everything
#   play (the game app/ and app/web share)   content and what it sees, but never testing
#   testing                                  core gadgets input flow progress recording theme
#   recording                                core gadgets input progress theme
#   editor (the board a player draws)        core input theme
#   reports                                  progress
#   menus                                    core flow progress theme
#   flow                                     core gadgets progress theme
#   gadgets, input                           core theme
#   core                                     core/model, the engine
#   core/model                               (the standard library only)
#   progress                                 (engine only) and the gadget table
#                                            (core/model/GadgetTable.h, plain data)
#   theme                                    (engine only)
#   engine, platform                         the engine itself (platform: and platform)
#   stats (glissade-stats, its own program)  (itself only: no engine, no game; its own
#                                            Debian libraries, and the level files read
#                                            as TOML)

# glissade_include_view(NAME FOLDER...) makes build/include-views/NAME holding a link to
# each FOLDER of the source tree and gives its path in GLISSADE_VIEW_<NAME>.
function(glissade_include_view name)
  set(view "${CMAKE_BINARY_DIR}/include-views/${name}")
  file(MAKE_DIRECTORY "${view}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent "${view}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${view}/${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  set(GLISSADE_VIEW_${name} "${view}" PARENT_SCOPE)
endfunction()

# glissade_subsystem(FOLDER USES folder...) makes the library glissade_FOLDER from
# FOLDER/CMakeLists.txt's sources, linked to the libraries of the folders it uses. SEES
# folder... adds folders of headers only (plain data, nothing to link) to its view.
function(glissade_subsystem folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;SEES")
  glissade_include_view(${folder} engine ${folder} ${arg_USES} ${arg_SEES})
  add_library(glissade_${folder} STATIC)
  target_include_directories(glissade_${folder} PUBLIC "${GLISSADE_VIEW_${folder}}")
  target_link_libraries(glissade_${folder} PUBLIC glissade_engine)
  foreach(used IN LISTS arg_USES)
    target_link_libraries(glissade_${folder} PUBLIC glissade_${used})
  endforeach()
  add_subdirectory(${folder})
endfunction()

# glissade_pure_library(NAME FOLDER) makes the library glissade_NAME from FOLDER/CMakeLists.txt's
# sources, compiled against an include folder that holds FOLDER alone (at its own path, so
# "FOLDER/X.h" is how it includes itself): no engine, no game, nothing but the standard
# library. The board model is such a library, so that its rules stay a pure function any
# tool can link.
function(glissade_pure_library name folder)
  set(view "${CMAKE_BINARY_DIR}/include-views/${name}")
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY "${view}/${parent}")
  if(NOT EXISTS "${view}/${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
  endif()
  add_library(glissade_${name} STATIC)
  target_include_directories(glissade_${name} PUBLIC "${view}")
  target_link_libraries(glissade_${name} PUBLIC glissade_options)
  set(GLISSADE_VIEW_${name} "${view}" PARENT_SCOPE)
  add_subdirectory(${folder})
endfunction()
