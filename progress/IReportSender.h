#pragma once

#include <string>

namespace glissade {

// Carries text reports out of the game: mails to the testing mailbox and posts to the log
// server. Both calls return at once; what becomes of a report is not the caller's concern.
class IReportSender {
  public:
    virtual ~IReportSender() = default;
    virtual void SendEmail(const std::string& subject, const std::string& body) = 0;
    virtual void SendToServer(const std::string& body) = 0;
};

}  // namespace glissade
