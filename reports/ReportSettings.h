#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace glissade {

// The mail route of the reports: an SMTP submission server and the account that sends.
struct MailReportSettings {
    std::string host;
    int port = 587;
    std::string account;
    std::string password;
    // Sender and only recipient of every report mail.
    std::string reportAddress;
};

// Where reports go, from "reports.toml". A route left out of the file is off.
struct ReportSettings {
    std::optional<MailReportSettings> mail;
    // The log server's base address; reports are POSTed to it + "/Log".
    std::optional<std::string> logServerUrl;
    // Certificate authorities to trust instead of the system's (a test server's); empty for
    // the system's.
    std::filesystem::path caFile;
};

// A settings file that cannot be used. The message names the file and never holds the
// password.
class ReportSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kReportSettingsFileName = "reports.toml";

// The settings file of a run: the one given on the command line, else "reports.toml" in
// the data folder.
std::filesystem::path ReportSettingsFile(const std::filesystem::path& dataFolder,
                                         const std::optional<std::filesystem::path>& given);

// Reads the file (format in README.md, "Reports"). A relative `ca_file` is taken from the file's
// own folder. Throws ReportSettingsError.
ReportSettings ReadReportSettings(const std::filesystem::path& file);

}  // namespace glissade
