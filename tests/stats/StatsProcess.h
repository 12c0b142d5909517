#pragma once

// What the collector's tests start and speak to: the glissade-stats program, and a
// player's save game as the game posts it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace glissade::stats::testing {

// A free TCP port on 127.0.0.1 at the time of asking.
inline int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Starts `argv` with its standard output (and error, with `errorsToo`) to `outFile`, or a
// pipe when `outFile` is empty (then *pipeRead is its reading end).
inline pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& outFile,
                   int* pipeRead = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (outFile.empty()) {
        if (::pipe(fds) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (fds[1] >= 0)
        ::close(fds[1]);
    if (rc != 0) {
        if (fds[0] >= 0)
            ::close(fds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    if (pipeRead)
        *pipeRead = fds[0];
    return pid;
}

// Runs a command to its end; its exit status (-1 when it did not exit).
inline int Run(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    const pid_t pid = Spawn(argv, log);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The glissade-stats program, serving on 127.0.0.1; killed when the object goes.
class CollectorProcess {
  public:
    CollectorProcess(const std::string& db, const std::filesystem::path& folder, int port = 0,
                     std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {
            GLISSADE_STATS_EXECUTABLE,          "serve", "--db", db, "--listen",
            "127.0.0.1:" + std::to_string(port)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        int out = -1;
        pid_ = Spawn(argv, {}, &out);
        // The first line says where it listens.
        std::string line;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                continue;
            char c = 0;
            if (::read(out, &c, 1) != 1)
                break;
            line += c;
        }
        ::close(out);
        const std::size_t at = line.find("http://127.0.0.1:");
        if (at == std::string::npos)
            throw std::runtime_error("glissade-stats did not start: '" + line + "' in " +
                                     folder.string());
        port_ = std::stoi(line.substr(at + 17));
    }
    ~CollectorProcess() {
        if (pid_ > 0)
            Kill(SIGKILL);
    }
    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;

    int Port() const { return port_; }
    // Sends the signal and waits for the process's end; its exit status.
    int Kill(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A player's save game as the game keeps it, and its CSV as the game posts it.
struct PlayerSave {
    std::string id;
    struct Level {
        std::string name;
        int starts = 0, moves = 0, seconds = 0, total = 0;
    };
    std::vector<Level> levels;

    std::string Csv() const {
        std::string text = "_Device, Test rig\n_AppVersion, 0.1.0\n_User, " + id + "\n";
        for (const Level& l : levels)
            text += "'" + l.name + "', " + std::to_string(l.starts) + ", " +
                    std::to_string(l.moves) + ", " + std::to_string(l.seconds) + ", " +
                    std::to_string(l.total) + "\n";
        return text;
    }
};

// A version-4 id made of a number, so that made-up players are told apart.
inline std::string PlayerId(std::uint64_t n) {
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(n >> 48 & 0xffffffffULL),
                  static_cast<unsigned long long>(n & 0xffffffffffffULL));
    return text;
}

}  // namespace glissade::stats::testing
