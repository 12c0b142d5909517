#pragma once

#include <string>

namespace glissade {

// Carries text reports out of the game: mails to the testing mailbox and posts to the log
// server. Both calls return at once (a headless run's sender may wait for room in its queue);
// what becomes of a report is not the caller's concern.
class IReportSender {
  public:
    virtual ~IReportSender() = default;
    virtual void SendEmail(const std::string& subject, const std::string& body) = 0;
    virtual void SendToServer(const std::string& body) = 0;
    // For a run that ends of itself (the harness): waits until the reports handed over are
    // on their way, as long as the servers answer. Nothing is sent after it.
    virtual void FinishSending() {}
};

}  // namespace glissade
