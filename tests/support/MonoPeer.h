#pragma once

// Compiles a C# program with mcs and runs it with mono, for tests that check our files
// against the .NET runtime's own reading and writing of them.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace glissade::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Whether `program` is an executable file in one of the PATH folders.
inline bool OnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            if (::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        if (colon == std::string_view::npos)
            break;
        folders.remove_prefix(colon + 1);
    }
    return false;
}

// Runs `argv` (looked up on PATH, no shell in between) in `workingDirectory` and waits for
// it to finish.
inline ProcessResult RunProgram(const std::vector<std::string>& argv,
                                const std::filesystem::path& workingDirectory) {
    if (argv.empty())
        throw std::invalid_argument("no program to run");
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error(std::strerror(errno));
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error(std::strerror(errno));
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (::chdir(workingDirectory.c_str()) != 0)
            ::_exit(126);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ProcessResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A C# program compiled into a folder of its own.
class MonoPeer {
  public:
    static bool Available() { return OnPath("mcs") && OnPath("mono"); }

    // Compiles `source` (a file) into folder/<assemblyName>.exe, with the given symbols
    // defined. Throws std::runtime_error with the compiler's messages when it fails.
    MonoPeer(std::filesystem::path folder, const std::string& assemblyName,
             const std::filesystem::path& source, const std::vector<std::string>& defines = {})
        : folder_(std::move(folder)), exe_(folder_ / (assemblyName + ".exe")) {
        std::filesystem::create_directories(folder_);
        std::vector<std::string> command = {"mcs", "-nologo", "-target:exe",
                                            "-out:" + exe_.string()};
        for (const std::string& d : defines)
            command.push_back("-define:" + d);
        command.push_back(source.string());
        const ProcessResult compiled = RunProgram(command, folder_);
        if (compiled.exitCode != 0) {
            throw std::runtime_error("mcs failed on " + source.string() + ":\n" + compiled.output);
        }
    }

    // mono <program> args..., run in the program's folder.
    ProcessResult Run(const std::vector<std::string>& args) const {
        std::vector<std::string> command = {"mono", exe_.string()};
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram(command, folder_);
    }

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path exe_;
};

}  // namespace glissade::testing
