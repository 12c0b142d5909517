/*
 * Sends each line to a single stderr logger and then to the captures registered at that moment.
 * Write runs the sinks on the calling thread with the mutex held, so a slow sink delays other
 * threads that log.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <vector>

namespace engine::log {

namespace {

spdlog::logger& Logger() {
    // Built once, on first use; spdlog refuses to create a second logger under a name already
    // registered.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("glissade");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

// Lines also come from worker threads (the report sender's); the captures are guarded so
// that one installed or removed meanwhile is never half seen. Recursive: a sink may log.
std::recursive_mutex& CapturesMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<std::function<void(Level, std::string_view)>*>& Captures() {
    static std::vector<std::function<void(Level, std::string_view)>*> captures;
    return captures;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            break;
    }
    return spdlog::level::err;
}

}  // namespace

void Write(Level level, std::string_view message) {
    // Passed as an argument, so braces in the message are not read as formatting. The minimum
    // level filters only this output; captures receive lines of every level.
    Logger().log(ToSpd(level), "{}", message);
    const std::lock_guard lock(CapturesMutex());
    for (auto* sink : Captures())
        (*sink)(level, message);
}

void SetMinimumLevel(Level level) {
    Logger().set_level(ToSpd(level));
}

Capture::Capture(std::function<void(Level, std::string_view)> sink) : sink_(std::move(sink)) {
    const std::lock_guard lock(CapturesMutex());
    // Registers the member's address, so the Capture must stay where it is until its destructor
    // removes the entry.
    Captures().push_back(&sink_);
}

Capture::~Capture() {
    const std::lock_guard lock(CapturesMutex());
    std::erase(Captures(), &sink_);
}

}  // namespace engine::log
