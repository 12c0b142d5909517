#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace engine::log {

namespace {

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("glissade");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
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
    Logger().log(ToSpd(level), "{}", message);
    for (auto* sink : Captures())
        (*sink)(level, message);
}

void SetMinimumLevel(Level level) {
    Logger().set_level(ToSpd(level));
}

Capture::Capture(std::function<void(Level, std::string_view)> sink) : sink_(std::move(sink)) {
    Captures().push_back(&sink_);
}

Capture::~Capture() {
    std::erase(Captures(), &sink_);
}

}  // namespace engine::log
