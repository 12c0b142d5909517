#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "engine/net/ReportTransport.h"
#include "progress/IReportSender.h"
#include "reports/ReportSettings.h"

namespace glissade {

// What a report finds when `capacity` reports already wait.
enum class WhenQueueFull {
    DropOldest,   // the oldest waiting report goes unsent: a player's frame never waits
    WaitForRoom,  // the call waits until the worker has taken one: a headless run's game
                  // time can wait, and every report is sent
};

struct ReportQueueLimits {
    // Reports waiting to be sent.
    std::size_t capacity = 16;
    WhenQueueFull whenFull = WhenQueueFull::DropOldest;
    // What pending sends get when the sender is destroyed before the rest is abandoned; and
    // how long FinishSending lets a server stay silent.
    std::chrono::milliseconds shutdownGrace{1000};
};

// Sends reports by mail and to the log server, from one worker thread of its own: the
// calls only queue, so a dead or slow server never holds up a frame (a queue that waits
// for room holds up a headless run's frames instead, until the worker takes a report). A failed
// transfer costs one log line; nothing is retried. A route the settings leave out drops its reports
// silently (the construction says so once).
class LevelLogSend : public IReportSender {
  public:
    LevelLogSend(ReportSettings settings, std::unique_ptr<engine::net::ReportTransport> transport,
                 ReportQueueLimits limits = {});
    // Gives pending sends the grace time, then abandons the rest and joins the worker.
    ~LevelLogSend() override;
    LevelLogSend(const LevelLogSend&) = delete;
    LevelLogSend& operator=(const LevelLogSend&) = delete;

    void SendEmail(const std::string& subject, const std::string& body) override;
    void SendToServer(const std::string& body) override;
    // Waits until every report handed over is sent (or has failed), for as long as the
    // transfers get anything through; once nothing has crossed the network for the grace
    // time, it abandons the rest. Nothing can be sent afterwards.
    void FinishSending() override;

  private:
    struct Mail {
        std::string subject;
        std::string body;
    };
    struct Post {
        std::string body;
    };
    using Report = std::variant<Mail, Post>;

    void Enqueue(Report report);
    void Work(std::stop_token stop);
    void Send(const Report& report, std::stop_token stop);
    // Abandons what is left and joins the worker; gives how many reports went unsent.
    std::size_t StopWorker(std::unique_lock<std::mutex>& lock);

    ReportSettings settings_;
    std::unique_ptr<engine::net::ReportTransport> transport_;
    ReportQueueLimits limits_;

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::condition_variable room_;
    std::deque<Report> queue_;
    bool busy_ = false;
    bool closing_ = false;
    // Last: it starts after everything above exists and is joined before any of it goes.
    std::jthread worker_;
};

}  // namespace glissade
