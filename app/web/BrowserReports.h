#pragma once

#include <memory>
#include <optional>
#include <string>

#include "progress/IReportSender.h"

namespace glissade {

// Reports from a page: the statistics go to the log server through the browser's fetch;
// a page cannot send mail, so the mail route is off (said once when made).
class BrowserReports : public IReportSender {
  public:
    // Posts go to `logServerUrl` + "/Log"; none without one.
    explicit BrowserReports(std::optional<std::string> logServerUrl);

    void SendEmail(const std::string& subject, const std::string& body) override;
    void SendToServer(const std::string& body) override;

  private:
    std::optional<std::string> logServerUrl_;
};

// The page's sender: to the log server this build was configured with, else to the server
// the page came from; none for a page opened from a file.
std::shared_ptr<IReportSender> MakeBrowserReports(const std::string& configuredLogServer);

}  // namespace glissade
