#include "platform/web/WebStorage.h"

#include <emscripten.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, glissade_mount_store, (const char* folderName), {
    var folder = UTF8ToString(folderName);
    while (folder.length > 1 && folder.charAt(folder.length - 1) === "/")
        folder = folder.substring(0, folder.length - 1);
    var store = Module.glissadeStore = {
        folder: folder, ready: false, syncing: false, pending: false, saves: 0, failures: 0
    };
    // Writes the folder back; one at a time, and one more if anything changed meanwhile.
    store.save = function() {
        if (store.syncing) {
            store.pending = true;
            return;
        }
        store.syncing = true;
        store.pending = false;
        FS.syncfs(false, function(error) {
            store.syncing = false;
            if (error) {
                store.failures++;
                console.warn("the game's progress could not be stored in the browser: " + error);
            } else {
                store.saves++;
            }
            if (store.pending)
                store.save();
        });
    };
    // Whether everything written so far is in the store.
    store.idle = function() { return store.ready && !store.syncing && !store.pending; };
    var inside = function(path) {
        return typeof path === "string" && path.indexOf(folder + "/") === 0;
    };
    // Files are replaced by renaming a finished temporary file over them, and removed by
    // unlinking: after either, the store gets the folder as it now is.
    var rename = FS.rename;
    FS.rename = function(from, to) {
        rename(from, to);
        if (inside(to))
            store.save();
    };
    var unlink = FS.unlink;
    FS.unlink = function(path) {
        unlink(path);
        if (inside(path))
            store.save();
    };
    try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (error) {
        console.warn("the browser keeps no progress (" + error + "): this game starts fresh");
        store.ready = true;
        return;
    }
    FS.syncfs(true, function(error) {
        if (error)
            console.warn("the stored progress could not be read (" + error +
                         "): this game starts fresh");
        store.ready = true;
    });
});

EM_JS(int, glissade_store_ready, (), {
    return Module.glissadeStore && Module.glissadeStore.ready ? 1 : 0;
});
// clang-format on

}  // namespace

void MountPersistentFolder(const std::string& folder) {
    glissade_mount_store(folder.c_str());
}

bool PersistentFolderReady() {
    return glissade_store_ready() != 0;
}

}  // namespace platform::web
