/*
 * Queues report mails and posts and sends them one at a time from a worker thread. SendEmail and
 * SendToServer pass reports to Enqueue; Work takes the oldest out under mutex_ and gives it to
 * Send with the mutex released. Three conditions share that mutex: wake_ tells the worker of a
 * report, room_ tells a blocked caller of a free place, and idle_ tells a closing call that
 * nothing is left. Once closing_ is set it stays set, and no further report is accepted.
 */
#include "reports/LevelLogSend.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/UrlText.h"

namespace glissade {

namespace {

constexpr const char* kLogContentType = "text/plain; charset=utf-8";

// One line whatever the text: a server's answer may span several.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

}  // namespace

LevelLogSend::LevelLogSend(ReportSettings settings,
                           std::unique_ptr<engine::net::ReportTransport> transport,
                           ReportQueueLimits limits)
    : settings_(std::move(settings)), transport_(std::move(transport)), limits_(limits) {
    // With a capacity of 0, WaitForRoom would wait until closing, and DropOldest would pop from an
    // empty queue.
    if (limits_.capacity == 0)
        limits_.capacity = 1;
    if (!settings_.mail)
        engine::log::Info("report mails are off: the report settings name no mail server");
    if (!settings_.logServerUrl)
        engine::log::Info("report posts are off: the report settings name no log server");
    // Without a transport or a route no thread starts, and the other methods take a worker that is
    // not joinable as the sign to do nothing.
    if (transport_ && (settings_.mail || settings_.logServerUrl))
        worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

LevelLogSend::~LevelLogSend() {
    if (!worker_.joinable())
        return;
    std::unique_lock lock(mutex_);
    closing_ = true;
    wake_.notify_all();
    room_.notify_all();
    // One fixed grace for everything left: three waiting reports share it. The wait releases the
    // mutex, which the worker needs to go on.
    idle_.wait_for(lock, limits_.shutdownGrace, [this] { return queue_.empty() && !busy_; });
    const std::size_t abandoned = StopWorker(lock);
    if (abandoned > 0)
        engine::log::Warning("{} report(s) not sent: the game ended before they could be",
                             abandoned);
}

void LevelLogSend::FinishSending() {
    if (!worker_.joinable())
        return;
    std::unique_lock lock(mutex_);
    closing_ = true;
    room_.notify_all();
    const auto start = std::chrono::steady_clock::now();
    // The deadline is reckoned anew on each round. With a grace of 1000 ms, a transfer last heard
    // 4000 ms after the start moves it to 5000 ms, so only silence ends the wait early.
    while (!queue_.empty() || busy_) {
        // A transfer that was quiet before the wait began gets the whole grace too.
        const auto giveUp = std::max(start, transport_->LastHeard()) + limits_.shutdownGrace;
        if (std::chrono::steady_clock::now() >= giveUp)
            break;
        idle_.wait_until(lock, giveUp);
    }
    const std::size_t abandoned = StopWorker(lock);
    if (abandoned > 0)
        engine::log::Warning("{} report(s) not sent: the server said nothing for {} ms", abandoned,
                             limits_.shutdownGrace.count());
}

std::size_t LevelLogSend::StopWorker(std::unique_lock<std::mutex>& lock) {
    // The report under way has already left queue_, so busy_ adds it: two waiting and one under
    // way make 3.
    const std::size_t abandoned = queue_.size() + (busy_ ? 1 : 0);
    queue_.clear();
    // The worker needs the mutex to leave its wait, so joining with it held would never end.
    lock.unlock();
    // Wakes the worker's wait and abandons a transfer under way.
    worker_.request_stop();
    worker_.join();
    return abandoned;
}

void LevelLogSend::SendEmail(const std::string& subject, const std::string& body) {
    if (settings_.mail && worker_.joinable())
        Enqueue(Mail{subject, body});
}

void LevelLogSend::SendToServer(const std::string& body) {
    if (settings_.logServerUrl && worker_.joinable())
        Enqueue(Post{body});
}

void LevelLogSend::Enqueue(Report report) {
    bool dropped = false;
    {
        std::unique_lock lock(mutex_);
        if (limits_.whenFull == WhenQueueFull::WaitForRoom)
            room_.wait(lock, [this] { return closing_ || queue_.size() < limits_.capacity; });
        // Reached by a call that was waiting for room, or that got past the joinable check, when
        // closing began.
        if (closing_) {
            lock.unlock();
            engine::log::Warning("a report came after sending had finished and was not sent");
            return;
        }
        // Under WaitForRoom the wait above has ensured a place, so only DropOldest gets here. With
        // a capacity of 16, a new report pushes out the oldest of 16 waiting; the one being sent
        // does not count.
        if (queue_.size() >= limits_.capacity) {
            queue_.pop_front();
            dropped = true;
        }
        queue_.push_back(std::move(report));
    }
    wake_.notify_one();
    if (dropped)
        engine::log::Warning("report queue full ({} waiting): the oldest report was dropped unsent",
                             limits_.capacity);
}

void LevelLogSend::Work(std::stop_token stop) {
    for (;;) {
        Report report;
        {
            std::unique_lock lock(mutex_);
            // Cleared only after Send has returned, and under the mutex, so a closing call cannot
            // take a transfer under way for an idle worker.
            busy_ = false;
            if (queue_.empty())
                idle_.notify_all();
            // Gives false only when a stop is requested and the queue is empty. StopWorker
            // therefore clears the queue before it asks for the stop; otherwise the worker would
            // go on with the next report.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }))
                return;
            report = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            room_.notify_one();
        }
        Send(report, stop);
    }
}

void LevelLogSend::Send(const Report& report, std::stop_token stop) {
    if (const Mail* mail = std::get_if<Mail>(&report)) {
        // Has a value here, since SendEmail queues a Mail only when the mail settings are present.
        const MailReportSettings& m = *settings_.mail;
        engine::net::MailMessage message;
        message.server = m.host;
        message.port = m.port;
        message.account = m.account;
        message.password = m.password;
        message.from = m.reportAddress;
        message.to = m.reportAddress;
        message.subject = mail->subject;
        message.body = mail->body;
        message.caFile = settings_.caFile;
        // An exception leaving the thread's function would end the program. After a stop request
        // it goes unlogged, as StopWorker has counted this report already.
        try {
            transport_->SendMail(message, stop);
        } catch (const std::exception& e) {
            if (!stop.stop_requested())
                engine::log::Warning("report mail '{}' not sent through {}:{}: {}",
                                     OneLine(mail->subject), m.host, m.port, OneLine(e.what()));
        }
        return;
    }
    const Post& post = std::get<Post>(report);
    engine::net::TextPost request;
    // ReadReportSettings strips trailing slashes from the url, so the join has a single one.
    request.url = *settings_.logServerUrl + "/Log";
    request.body = post.body;
    request.contentType = kLogContentType;
    request.caFile = settings_.caFile;
    try {
        transport_->PostText(request, stop);
    } catch (const std::exception& e) {
        if (!stop.stop_requested())
            engine::log::Warning("report post to {} not sent: {}",
                                 engine::net::WithoutCredentials(request.url), OneLine(e.what()));
    }
}

}  // namespace glissade
