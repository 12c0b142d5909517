#pragma once

#include <string>
#include <vector>

namespace platform {

// Hands web addresses and mail links to the desktop's opener (xdg-open) and learns when it
// fails. The opener runs in a process of its own, never waited for: a browser it starts may
// keep it for as long as the browser is open. Poll() collects the openers that have ended
// since; one that ended in failure (no browser, no mail program) is a failure to report.
class UrlOpener {
  public:
    // The opener's command; the address is added as its last argument.
    explicit UrlOpener(std::vector<std::string> command = {"xdg-open"});
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Whether the address is one a player's link may lead to: http, https or mailto, and
    // nothing the opener could read as an option or a file of this computer.
    static bool Openable(const std::string& url);

    // Starts the opener: false when the address is not openable or the opener cannot be
    // started at all.
    bool Open(const std::string& url);
    // The addresses whose opener has ended in failure since the last call.
    std::vector<std::string> Poll();
    // Openers still running.
    std::size_t Running() const { return running_.size(); }

  private:
    struct Child {
        int pid = 0;
        std::string url;
    };
    std::vector<std::string> command_;
    std::vector<Child> running_;
};

}  // namespace platform
