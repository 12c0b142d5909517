#include "app/Reports.h"

#include <system_error>

#include "engine/core/Log.h"
#include "platform/net/CurlTransport.h"
#include "reports/LevelLogSend.h"
#include "reports/ReportSettings.h"

namespace glissade {

namespace {

// Sending is off for the run: reports go nowhere.
class NoReports : public IReportSender {
  public:
    void SendEmail(const std::string&, const std::string&) override {}
    void SendToServer(const std::string&) override {}
};

// The file holds the mail password in the clear, as any mail client's does; like them we
// ask that only its owner can read it, but still send.
void WarnIfReadableByOthers(const std::filesystem::path& file) {
    using std::filesystem::perms;
    std::error_code error;
    const perms p = std::filesystem::status(file, error).permissions();
    if (error)
        return;
    if ((p & (perms::group_read | perms::others_read)) != perms::none)
        engine::log::Warning(
            "{} holds the mail password and other users may read it; 'chmod 600' it",
            file.string());
}

}  // namespace

std::shared_ptr<IReportSender> MakeReportSender(
    const std::filesystem::path& dataFolder,
    const std::optional<std::filesystem::path>& settingsFile, WhenQueueFull whenFull) {
    const std::filesystem::path file = ReportSettingsFile(dataFolder, settingsFile);
    std::error_code error;
    if (!settingsFile && !std::filesystem::exists(file, error)) {
        engine::log::Info("report sending is off: there is no {}", file.string());
        return std::make_shared<NoReports>();
    }
    try {
        ReportSettings settings = ReadReportSettings(file);
        if (settings.mail)
            WarnIfReadableByOthers(file);
        ReportQueueLimits limits;
        limits.whenFull = whenFull;
        return std::make_shared<LevelLogSend>(
            std::move(settings), std::make_unique<platform::net::CurlTransport>(), limits);
    } catch (const std::exception& e) {
        engine::log::Error("report sending is off: {}", e.what());
        return std::make_shared<NoReports>();
    }
}

}  // namespace glissade
