/*
 * Posts statistics to a log server if there is an address for one, and drops mails. The factory
 * picks the address, the constructor tidies it and sends posts kept from earlier, and later
 * reports go through the same path.
 */
#include "app/web/BrowserReports.h"

#include "engine/core/Log.h"
#include "engine/net/UrlText.h"
#include "platform/web/WebFetch.h"

namespace glissade {

namespace {

constexpr const char* kLogContentType = "text/plain; charset=utf-8";

}  // namespace

BrowserReports::BrowserReports(std::optional<std::string> logServerUrl)
    : logServerUrl_(std::move(logServerUrl)) {
    // Without this, a base ending in a slash would give "//Log".
    while (logServerUrl_ && !logServerUrl_->empty() && logServerUrl_->back() == '/')
        logServerUrl_->pop_back();
    engine::log::Info("report mails are off: a page in a browser cannot send mail");
    if (logServerUrl_) {
        // The address may carry a user name and password, which must not reach the log.
        engine::log::Info("statistics go to {}/Log",
                          engine::net::WithoutCredentials(*logServerUrl_));
        // Those the network did not take last time go now.
        platform::web::SendKeptPosts();
    } else
        engine::log::Info("report posts are off: the page has no server to post to");
}

void BrowserReports::SendEmail(const std::string&, const std::string&) {}

void BrowserReports::SendToServer(const std::string& body) {
    if (logServerUrl_)
        platform::web::PostText(*logServerUrl_ + "/Log", body, kLogContentType);
}

std::shared_ptr<IReportSender> MakeBrowserReports(const std::string& configuredLogServer) {
    if (!configuredLogServer.empty())
        return std::make_shared<BrowserReports>(configuredLogServer);
    // An empty origin becomes no address at all, which turns posting off.
    const std::string origin = platform::web::PageOrigin();
    return std::make_shared<BrowserReports>(origin.empty() ? std::nullopt
                                                           : std::optional<std::string>(origin));
}

}  // namespace glissade
