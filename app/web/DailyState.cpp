/*
 * Reads the day's puzzle from the current scene's tile and writes it as JSON.
 */
#include "app/web/DailyState.h"

#include <nlohmann/json.hpp>

#include "content/GeneratedLevels.h"
#include "content/screens/DailyTile.h"

namespace glissade {

std::string DailyPageState(engine::Engine& engine) {
    nlohmann::ordered_json state;
    // Without a tile, or levels on it, every key is still written, with an empty text, false or 0,
    // so scripts need no test for missing keys.
    const DailyTile* tile = engine.CurrentScene().FindObjectOfType<DailyTile>();
    const GeneratedLevels* levels = tile ? tile->levels.get() : nullptr;
    state["date"] = levels && levels->DailyDay() ? levels->DailyDay()->Text() : "";
    state["ready"] = levels && levels->DailyLevel() != nullptr;
    state["text"] = levels ? levels->DailyText() : "";
    state["ms"] = levels ? levels->DailyMilliseconds() : 0.0;
    state["searchMs"] = levels ? levels->DailySearchMilliseconds() : 0.0;
    return state.dump();
}

}  // namespace glissade
