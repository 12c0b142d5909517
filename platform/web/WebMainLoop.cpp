/*
 * Turns the game's loop into callbacks from the browser and lets page scripts question the running
 * game. RunMainLoop gives a heap-held Loop to the callback, which runs one frame at a time and
 * frees it after the last. A query goes from its name to a PageQuery's address, then through the
 * exported C function to Answer.
 */
#include "platform/web/WebMainLoop.h"

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/web/WebPage.h"

namespace platform::web {

namespace {

struct Loop {
    std::function<bool()> frame;
};

void RunOneFrame(void* state) {
    auto* loop = static_cast<Loop*>(state);
    // Stays false when the frame throws, so an exception ends the loop just as a false result
    // does.
    bool more = false;
    try {
        more = loop->frame();
    } catch (const std::exception& e) {
        engine::log::Error("{}", e.what());
        ShowFailure((std::string("The game stopped: ") + e.what()).c_str());
    }
    if (more)
        return;
    emscripten_cancel_main_loop();
    // The loop owned it since RunMainLoop, and nothing calls it again.
    const std::unique_ptr<Loop> owned(loop);
}

// clang-format off
EM_JS(void, glissade_register_query, (const char* nameText, void* query), {
    var name = UTF8ToString(nameText);
    var queries = Module.glissadeQueries || (Module.glissadeQueries = {});
    queries[name] = query;
    Module.glissadeQuery = function(asked) {
        // Looked up at each call, so one function serves every registered name, and a name unknown
        // or since removed gives null.
        var at = Module.glissadeQueries[asked];
        return at ? UTF8ToString(Module._glissade_page_query(at)) : null;
    };
});

EM_JS(void, glissade_unregister_query, (const char* nameText), {
    var name = UTF8ToString(nameText);
    if (Module.glissadeQueries)
        delete Module.glissadeQueries[name];
});
// clang-format on

}  // namespace

void RunMainLoop(std::function<bool()> frame) {
    auto loop = std::make_unique<Loop>(Loop{std::move(frame)});
    // Frames at the browser's animation rate (fps 0), and main() returns at once (no
    // simulated endless loop): the loop's state lives on the heap, owned by the callback.
    emscripten_set_main_loop_arg(&RunOneFrame, loop.release(), 0, 0);
}

PageQuery::PageQuery(std::string name, std::function<std::string()> answer)
    : name_(std::move(name)), answer_(std::move(answer)) {
    // The page keeps this raw address, so the object must stay where it is until its destructor
    // removes the name.
    glissade_register_query(name_.c_str(), this);
}

PageQuery::~PageQuery() {
    glissade_unregister_query(name_.c_str());
}

const char* PageQuery::Answer() {
    try {
        // Kept in a member because the caller gets a bare pointer, which holds until the next
        // Answer or the object's end.
        last_ = answer_();
    } catch (const std::exception& e) {
        std::string text;
        for (const char c : std::string_view(e.what())) {
            if (c == '"' || c == '\\')
                text += '\\';
            // JSON allows no raw control characters in a string, so they become spaces. Without
            // the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and be
            // blanked too.
            text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
        last_ = "{\"error\": \"" + text + "\"}";
    }
    return last_.c_str();
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* glissade_page_query(void* query) {
    return static_cast<platform::web::PageQuery*>(query)->Answer();
}
