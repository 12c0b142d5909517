#pragma once

// The PostgreSQL server the collector's tests start for themselves.

#include <pwd.h>

#include <pqxx/pqxx>

#include "tests/stats/StatsProcess.h"

namespace glissade::stats::testing {

// A PostgreSQL 15 server of the test's own: a cluster made by initdb in a temporary folder
// owned by the unprivileged postgres user, listening on 127.0.0.1 at a free port, stopped and
// removed when the object goes, whatever the tests found.
class PostgresServer {
  public:
    PostgresServer() {
        char pattern[] = "/tmp/glissade-pg-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder for PostgreSQL");
        folder_ = pattern;
        if (::getuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user)
                throw std::runtime_error("no postgres user: install Debian's postgresql package");
            if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot give the folder to postgres");
            asUser_ = {"/usr/sbin/runuser", "-u", "postgres", "--"};
        }
        const std::string bin = "/usr/lib/postgresql/15/bin/";
        const std::filesystem::path log = folder_ / "log.txt";
        if (Run(Command({bin + "initdb", "-D", (folder_ / "data").string(), "-A", "trust", "-U",
                         "postgres", "-E", "UTF8", "--locale=C", "--no-sync"}),
                log) != 0)
            throw std::runtime_error("initdb failed: " + ReadText(log));
        port_ = FreePort();
        const std::string options = "-p " + std::to_string(port_) + " -k " + folder_.string() +
                                    " -c listen_addresses=127.0.0.1";
        if (Run(Command({bin + "pg_ctl", "-D", (folder_ / "data").string(), "-l",
                         (folder_ / "server.txt").string(), "-o", options, "-w", "-t", "60",
                         "start"}),
                log) != 0)
            throw std::runtime_error("pg_ctl start failed: " + ReadText(log) +
                                     ReadText(folder_ / "server.txt"));
        running_ = true;
        StartWatchdog();
    }
    ~PostgresServer() {
        if (running_)
            Run(StopCommand(), folder_ / "log.txt");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        if (watchdog_ > 0) {
            ::close(lifeline_);
            ::waitpid(watchdog_, nullptr, 0);
        }
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& database) const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }
    // A new, empty database; its URL.
    std::string NewDatabase() {
        const std::string name = "stats_test_" + std::to_string(++databases_);
        pqxx::connection connection(Url("postgres"));
        pqxx::nontransaction work(connection);
        work.exec("CREATE DATABASE " + name);
        return Url(name);
    }

  private:
    std::vector<std::string> StopCommand() const {
        return Command({"/usr/lib/postgresql/15/bin/pg_ctl", "-D", (folder_ / "data").string(),
                        "-m", "immediate", "-w", "stop"});
    }

    // A test program that crashes runs no destructor: a shell of its own waits for the end
    // of the program (its end of a pipe closing, however it ends) and then stops the server
    // and removes the folder, which it finds already done after a normal end.
    void StartWatchdog() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);  // no other child holds the pipe open
        std::string script = "read _;";
        for (const std::string& word : StopCommand())
            script += " '" + word + "'";
        script += " >/dev/null 2>&1; rm -rf '" + folder_.string() + "'";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> argv = {"/bin/sh", "-c", script};
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&watchdog_, "/bin/sh", &actions, nullptr, args.data(), environ) != 0)
            watchdog_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        lifeline_ = fds[1];
    }

    std::vector<std::string> Command(std::vector<std::string> argv) const {
        std::vector<std::string> command = asUser_;
        command.insert(command.end(), argv.begin(), argv.end());
        return command;
    }

    std::filesystem::path folder_;
    std::vector<std::string> asUser_;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
    pid_t watchdog_ = -1;
    int lifeline_ = -1;
};

}  // namespace glissade::stats::testing
