/*
 * Starts one opener process for each accepted address and later collects how it ended. Open checks
 * the address with Openable, spawns the command and records the child in running_; Poll goes
 * through that list without blocking, drops the children that have ended and returns the addresses
 * of those that failed. An ended child stays a zombie, and counted as running, until Poll is
 * called.
 */
#include "platform/sdl/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

UrlOpener::UrlOpener(std::vector<std::string> command) : command_(std::move(command)) {}

bool UrlOpener::Openable(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool known = lower.starts_with("https://") || lower.starts_with("http://") ||
                       lower.starts_with("mailto:");
    const bool plain = std::none_of(url.begin(), url.end(), [](unsigned char c) {
        return c < 0x20 || c == 0x7f || std::isspace(c);
    });
    return known && plain;
}

bool UrlOpener::Open(const std::string& url) {
    if (!Openable(url)) {
        engine::log::Warning("not opening {}: only web addresses and mail links are opened", url);
        return false;
    }
    if (command_.empty())
        return false;
    std::vector<std::string> args = command_;
    args.push_back(url);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // No shell between: the address is one argument, whatever it holds.
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (error != 0) {
        engine::log::Warning("cannot open {}: {} cannot be started", url, command_.front());
        return false;
    }
    running_.push_back({pid, url});
    return true;
}

std::vector<std::string> UrlOpener::Poll() {
    std::vector<std::string> failed;
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs; -1, for a pid that cannot be waited for,
        // falls through and counts as a failure.
        const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // Gone (or never ours): a failure unless it ended well.
        const bool ok = done == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            engine::log::Warning("cannot open {}: {} failed", it->url, command_.front());
            failed.push_back(it->url);
        }
        it = running_.erase(it);
    }
    return failed;
}

}  // namespace platform
