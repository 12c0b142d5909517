#include "stats/Collector.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "stats/BoundedTaskQueue.h"
#include "stats/DifficultyReport.h"
#include "stats/ReportPage.h"
#include "stats/StatsPost.h"

namespace glissade::stats {

namespace {

constexpr int kListenQueue = 1024;

// A Content-Length over the limit (or past any number): such a body is not read at all.
bool DeclaredTooLarge(const std::string& length) {
    if (length.empty())
        return false;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
    return error != std::errc() || value > kMaxPostBytes;
}

void Answer(httplib::Response& response, int status, const std::string& line) {
    response.status = status;
    response.set_content(line + "\n", "text/plain; charset=utf-8");
}

}  // namespace

Collector::Collector(StatsStore& store, std::vector<CatalogueLevel> catalogue,
                     CollectorSettings settings)
    : store_(store),
      catalogue_(std::move(catalogue)),
      settings_(std::move(settings)),
      server_(std::make_unique<httplib::Server>()) {
    const auto workers = static_cast<std::size_t>(std::max(1, settings_.workers));
    const auto waiting = static_cast<std::size_t>(std::max(1, settings_.waiting));
    // The library takes the queue over and deletes it.
    server_->new_task_queue = [workers, waiting] { return new BoundedTaskQueue(workers, waiting); };
    // The library listens with a queue of five connections, and a crowd of players coming
    // at once overflows it: their connections wait for a second or more. The listening
    // socket is noted here and given a longer queue once it listens (Listen).
    server_->set_socket_options([this](int socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listening_ = socket;
    });
    server_->set_payload_max_length(kMaxPostBytes);
    server_->set_read_timeout(settings_.readTimeout);
    server_->set_write_timeout(settings_.readTimeout);
    server_->set_keep_alive_timeout(settings_.readTimeout.count());
    server_->set_keep_alive_max_count(1000);

    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            Answer(response, 500, "the collector failed on this request");
        });

    server_->Options("/Log", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string origin = request.get_header_value("Origin");
        if (!OriginAllowed(origin)) {
            Answer(response, 403, "posts come from the game's own pages only");
            return;
        }
        response.status = 204;
        response.set_header("Access-Control-Allow-Origin", origin);
        response.set_header("Access-Control-Allow-Methods", "POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "86400");
        response.set_header("Vary", "Origin");
    });

    server_->Post("/Log", [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& read) {
        // The body is read here rather than by the library, so that a body sent in chunks is
        // held to the same size as one of a given length, and one that trickles in is cut
        // off when its time is up.
        std::string body;
        bool tooLarge = DeclaredTooLarge(request.get_header_value("Content-Length"));
        const auto deadline = std::chrono::steady_clock::now() + settings_.bodyTime;
        const bool whole = !tooLarge && read([&](const char* data, std::size_t length) {
            if (body.size() + length > kMaxPostBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return std::chrono::steady_clock::now() < deadline;
        });
        if (tooLarge || !whole) {
            response.set_header("Connection", "close");
            if (tooLarge)
                Answer(response, 413, "a post is at most 64 KiB");
            else
                Answer(response, 400, "the post did not come in whole in time");
            return;
        }
        const std::string origin = request.get_header_value("Origin");
        if (!origin.empty()) {
            // A page of any other site could post here too: the browser sends such a post
            // without asking. Its answer says no, and nothing of it is kept.
            if (!OriginAllowed(origin)) {
                Answer(response, 403, "posts come from the game's own pages only");
                return;
            }
            response.set_header("Access-Control-Allow-Origin", origin);
            response.set_header("Vary", "Origin");
        }
        if (!IsPostContentType(request.get_header_value("Content-Type"))) {
            Answer(response, 400, "a post is text/plain in UTF-8");
            return;
        }
        const PostCheck check = CheckPost(body);
        if (!check.post) {
            Answer(response, 400, check.reason);
            return;
        }
        try {
            store_.Keep(*check.post, body);
            DatabaseState(true, {});
            response.status = 204;
        } catch (const StoreUnavailable& e) {
            DatabaseState(false, e.what());
            response.set_header("Retry-After", "60");
            Answer(response, 503, "the statistics database is unavailable; try again later");
        }
    });

    server_->Get("/report", [this](const httplib::Request&, httplib::Response& response) {
        try {
            const std::lock_guard lock(reporting_);
            const DifficultyReport report = BuildReport(store_, catalogue_);
            DatabaseState(true, {});
            response.set_header("Cache-Control", "no-cache");
            response.set_content(ReportHtml(report), "text/html; charset=utf-8");
        } catch (const StoreUnavailable& e) {
            DatabaseState(false, e.what());
            Answer(response, 503, "the statistics database is unavailable; try again later");
        }
    });
    server_->Get("/report.csv", [this](const httplib::Request&, httplib::Response& response) {
        try {
            const std::lock_guard lock(reporting_);
            const DifficultyReport report = BuildReport(store_, catalogue_);
            DatabaseState(true, {});
            response.set_header("Cache-Control", "no-cache");
            response.set_content(ReportCsv(report), "text/csv; charset=utf-8");
        } catch (const StoreUnavailable& e) {
            DatabaseState(false, e.what());
            Answer(response, 503, "the statistics database is unavailable; try again later");
        }
    });
}

Collector::~Collector() = default;

bool Collector::OriginAllowed(const std::string& origin) const {
    return std::find(settings_.allowedOrigins.begin(), settings_.allowedOrigins.end(), origin) !=
           settings_.allowedOrigins.end();
}

void Collector::DatabaseState(bool up, const std::string& problem) {
    // Said once when the database goes away and once when it is back, not at every post.
    const bool wasDown = databaseDown_.exchange(!up);
    if (!up && !wasDown)
        std::fprintf(stderr, "glissade-stats: %s; posts are answered 503 until it is back\n",
                     problem.c_str());
    else if (up && wasDown)
        std::fprintf(stderr, "glissade-stats: the database is back; posts are kept again\n");
}

int Collector::Listen() {
    if (settings_.port == 0) {
        const int port = server_->bind_to_any_port(settings_.host);
        if (port <= 0)
            throw std::runtime_error("cannot listen on " + settings_.host);
        settings_.port = port;
    } else if (!server_->bind_to_port(settings_.host, settings_.port)) {
        throw std::runtime_error("cannot listen on " + settings_.host + ":" +
                                 std::to_string(settings_.port));
    }
    if (listening_ >= 0)
        ::listen(listening_, kListenQueue);
    return settings_.port;
}

void Collector::Run() {
    server_->listen_after_bind();
}

void Collector::Stop() {
    server_->stop();
}

}  // namespace glissade::stats
