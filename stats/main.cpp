// glissade-stats: the receiving end of the statistics the game posts, and the difficulty
// report made from them.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "stats/Collector.h"
#include "stats/DifficultyReport.h"
#include "stats/LevelCatalogue.h"
#include "stats/ReportPage.h"
#include "stats/StatsStore.h"

namespace {

using namespace glissade::stats;

// The game's data folder, for the catalogue: the installed one beside the program, else
// (a program of the build folder) the source tree's.
std::filesystem::path DefaultDataFolder() {
    // Linux keeps the running program's path in this link. The error_code forms do not throw, so a
    // failed lookup simply leads to the source tree's folder.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (program.parent_path() / GLISSADE_STATS_DATA_FROM_BINDIR).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "catalogue.toml", error))
            return installed;
    }
    return GLISSADE_STATS_SOURCE_DATA;
}

// HOST:PORT, the port from 0 (a free one) to 65535.
bool ParseListen(const std::string& text, CollectorSettings& settings) {
    // The last colon divides the text, so "[::1]:8081" gives "[::1]" and "8081". An empty host or
    // port is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    const std::string port = text.substr(colon + 1);
    // At most five digits reach stoi, so it cannot throw or overflow; 99999 still gets through
    // here and fails the range test.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(port);
    if (value > 65535)
        return false;
    settings.host = text.substr(0, colon);
    // The brackets of an IPv6 address belong to the written form: "[::1]" is kept as "::1", and
    // Serve puts them back for the URLs it prints.
    if (settings.host.size() > 2 && settings.host.front() == '[' && settings.host.back() == ']')
        settings.host = settings.host.substr(1, settings.host.size() - 2);
    settings.port = value;
    return true;
}

// Returns 2 for a bad --listen or --allow-origin and 0 once the serving has ended. Exceptions that
// are not caught here go to main, which returns 1.
int Serve(const std::string& db, const std::string& listen, const std::vector<std::string>& origins,
          const std::filesystem::path& data, int workers) {
    CollectorSettings settings;
    if (!ParseListen(listen, settings)) {
        std::fprintf(stderr, "glissade-stats: --listen takes HOST:PORT, not '%s'\n",
                     listen.c_str());
        return 2;
    }
    for (const std::string& origin : origins) {
        // A browser's Origin header carries no trailing slash, so an entry with one is refused at
        // the start.
        if (!(origin.starts_with("http://") || origin.starts_with("https://")) ||
            origin.ends_with('/')) {
            std::fprintf(stderr,
                         "glissade-stats: --allow-origin takes scheme://host[:port] with no "
                         "path, not '%s'\n",
                         origin.c_str());
            return 2;
        }
    }
    settings.allowedOrigins = origins;
    settings.workers = workers;
    settings.waiting = 4 * workers;

    // SIGINT and SIGTERM end the serving, taken by one thread of their own; blocked before
    // any other thread starts, so that every thread leaves them to it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const std::vector<CatalogueLevel> catalogue = ReadCatalogue(data);
    // The default of 16 workers gives a bound of 17 connections, and 64 for the waiting setting
    // above.
    const std::unique_ptr<StatsStore> store = OpenStore(db, workers + 1);
    try {
        // The count is dropped; the call is there to reach the database. OpenStore accepts a
        // PostgreSQL server that is down, so this is where the operator first hears of it, and the
        // serving starts all the same.
        store->PostCount();
    } catch (const StoreUnavailable& e) {
        std::fprintf(stderr,
                     "glissade-stats: %s; posts are answered 503 until the database is back\n",
                     e.what());
    }
    // Declared after the store, and so destroyed before it: the store passed in outlives the
    // collector.
    Collector collector(*store, catalogue, settings);
    // The port to print comes from Listen and not from the settings, where 0 stands for a free
    // one.
    const int port = collector.Listen();
    const std::string host =
        settings.host.find(':') != std::string::npos ? "[" + settings.host + "]" : settings.host;
    std::printf(
        "glissade-stats: keeping posts to http://%s:%d/Log in %s; the report is at "
        "http://%s:%d/report\n",
        host.c_str(), port, UrlForDisplay(db).c_str(), host.c_str(), port);
    // Run blocks from here on, and a piped stdout is fully buffered: without the flush the line
    // could stay unseen until the program ends.
    std::fflush(stdout);

    // A stop signal that came earlier is still pending, because it was blocked, and sigwait takes
    // it at once.
    std::thread signals([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        collector.Stop();
    });
    collector.Run();
    // Run ends on a signal, or when the server fails: the signal thread is woken either way.
    pthread_kill(signals.native_handle(), SIGTERM);
    // Until it is joined the thread's handle stays valid, even if sigwait has already returned.
    // The join must also come before stopSignals and collector go out of scope, since the thread
    // uses both by reference.
    signals.join();
    return 0;
}

// Unlike Serve, this catches no StoreUnavailable: one that gets out ends the program through main
// with 1. The folder is written after the report has been built.
int Report(const std::string& db, const std::filesystem::path& out,
           const std::filesystem::path& data) {
    const std::vector<CatalogueLevel> catalogue = ReadCatalogue(data);
    const std::unique_ptr<StatsStore> store = OpenStore(db, 1);
    const DifficultyReport report = BuildReport(*store, catalogue);
    WriteReport(report, out);
    std::printf("glissade-stats: the report of %lld player(s) is in %s (report.html, report.csv)\n",
                static_cast<long long>(report.players), out.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"glissade-stats: keeps the statistics the game posts, and reports on them"};
    // Exactly one subcommand is required, so both can bind --db and --data to the same variables,
    // and main may take "not serve" to mean "report".
    app.require_subcommand(1);
    std::string db = "sqlite:stats.db";
    std::string listen = "127.0.0.1:8081";
    std::vector<std::string> origins;
    std::filesystem::path data = DefaultDataFolder();
    std::filesystem::path out;
    int workers = 16;

    CLI::App* serve = app.add_subcommand("serve", "take POST /Log and serve GET /report");
    serve->add_option("--db", db, "sqlite:PATH or postgresql://... (default sqlite:stats.db)");
    serve->add_option("--listen", listen, "HOST:PORT to listen on (default 127.0.0.1:8081)");
    serve->add_option("--allow-origin", origins,
                      "a page origin whose posts are taken (scheme://host[:port]); repeatable");
    serve->add_option("--data", data, "the game's data folder, for the level catalogue");
    serve->add_option("--workers", workers, "connections served at once (default 16)")
        ->check(CLI::Range(1, 256));

    CLI::App* report = app.add_subcommand("report", "write the difficulty report");
    report->add_option("--db", db, "sqlite:PATH or postgresql://... (default sqlite:stats.db)");
    report->add_option("--out", out, "the folder for report.html and report.csv")->required();
    report->add_option("--data", data, "the game's data folder, for the level catalogue");

    // On a bad command line or --help this macro returns from main with CLI11's own exit code,
    // before any database is opened.
    CLI11_PARSE(app, argc, argv);
    try {
        if (serve->parsed())
            return Serve(db, listen, origins, data, workers);
        return Report(db, out, data);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glissade-stats: %s\n", e.what());
        return 1;
    }
}
