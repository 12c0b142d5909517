#pragma once

// Real servers on 127.0.0.1 for the report sender's tests: the mail and log server peers
// (Python scripts run by Debian's own interpreter), a server that never says a word, and a
// certificate authority made for the test with the openssl command line.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/MonoPeer.h"

namespace glissade::testing {

// Debian's interpreter, where python3-aiosmtpd is installed; the one first on PATH may be
// another.
inline constexpr const char* kDebianPython = "/usr/bin/python3";

// Why the peers cannot run here; empty when they can.
inline std::string PeersMissing() {
    if (::access(kDebianPython, X_OK) != 0)
        return std::string(kDebianPython) + " is missing (scripts/install-deps installs it)";
    const ProcessResult aiosmtpd = RunProgram({kDebianPython, "-c", "import aiosmtpd"},
                                              std::filesystem::temp_directory_path());
    if (aiosmtpd.exitCode != 0)
        return "python3-aiosmtpd is missing (scripts/install-deps installs it)";
    if (!OnPath("openssl"))
        return "openssl is missing (scripts/install-deps installs it)";
    return {};
}

// Polls `done` every few milliseconds until it holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Runs `work` on a thread of its own and gives whether it ended within `limit`: a watchdog
// far above anything the work should take, so that only a hang trips it. A tripped work
// is still waited for, as it may use the caller's things.
inline bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& work) {
    std::future<void> done = std::async(std::launch::async, work);
    const bool ended = done.wait_for(limit) == std::future_status::ready;
    done.get();
    return ended;
}

// A peer process: started with its standard output on a pipe (its first line is the port
// it listens on), standard error into a file, killed and reaped when this goes.
class PeerProcess {
  public:
    PeerProcess(const std::vector<std::string>& argv, const std::filesystem::path& errors) {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe failed");
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out[1], STDOUT_FILENO);
            if (err >= 0)
                ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        port_ = ReadPort(errors);
    }
    ~PeerProcess() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(out_);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int Port() const { return port_; }

  private:
    int ReadPort(const std::filesystem::path& errors) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[64];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        try {
            return std::stoi(line);
        } catch (const std::exception&) {
            std::ifstream in(errors);
            const std::string why((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
            throw std::runtime_error("the peer did not start: " + why);
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
};

// A server that takes connections (the kernel completes them from the backlog) and never
// says anything: a mail or log server that hangs.
class SilentServer {
  public:
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 16) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return port_; }
    // Waits until a caller's connection is complete (it waits in the backlog, never to be
    // answered); false if none came within `limit`.
    bool WaitForCaller(std::chrono::milliseconds limit) const {
        pollfd p{socket_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
    }

  private:
    int socket_ = -1;
    int port_ = 0;
};

// A certificate authority of the test's own, and server certificates it signed: one for
// localhost and 127.0.0.1, one for another host.
struct TestCertificates {
    std::filesystem::path ca;
    std::filesystem::path localCert;
    std::filesystem::path localKey;
    std::filesystem::path otherCert;
    std::filesystem::path otherKey;
};

inline void RunOpenssl(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    std::vector<std::string> command = {"openssl"};
    command.insert(command.end(), args.begin(), args.end());
    const ProcessResult result = RunProgram(command, folder);
    if (result.exitCode != 0)
        throw std::runtime_error("openssl failed: " + result.output);
}

inline void MakeServerCertificate(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& altNames) {
    const std::string ext = name + ".ext";
    std::ofstream(folder / ext) << "subjectAltName=" << altNames
                                << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    RunOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name},
               folder);
    RunOpenssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile", ext},
               folder);
}

inline TestCertificates MakeTestCertificates(const std::filesystem::path& folder) {
    RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                "/CN=Glissade test authority", "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
               folder);
    MakeServerCertificate(folder, "localhost", "DNS:localhost,IP:127.0.0.1");
    MakeServerCertificate(folder, "elsewhere.test", "DNS:elsewhere.test");
    return {folder / "ca.pem", folder / "localhost.pem", folder / "localhost.key",
            folder / "elsewhere.test.pem", folder / "elsewhere.test.key"};
}

// The JSON lines a peer wrote so far.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            events.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return events;
}

inline std::vector<nlohmann::json> EventsOf(const std::filesystem::path& file,
                                            const std::string& kind) {
    std::vector<nlohmann::json> found;
    for (nlohmann::json& e : ReadEvents(file)) {
        if (e.is_object() && e.value("event", "") == kind)
            found.push_back(std::move(e));
    }
    return found;
}

}  // namespace glissade::testing
