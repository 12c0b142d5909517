#pragma once

#include <string>

// A folder of emscripten's file system kept in the browser's IndexedDB, in a browser build.
namespace platform::web {

// Mounts IndexedDB's store at `folder` and starts filling the folder from it; the game must
// read nothing there until PersistentFolderReady. From then on every file replaced or
// removed in the folder (the save game, the settings) is written back to the store as soon
// as the call that changed it returns; writes that come while one is under way go in the
// next. A store the browser refuses or cannot read is said once in the console and the
// folder starts empty: a fresh game.
void MountPersistentFolder(const std::string& folder);

// Whether the folder has been filled from the store (or the store has failed).
bool PersistentFolderReady();

}  // namespace platform::web
