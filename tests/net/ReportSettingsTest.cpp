/*
 * Tests that a report settings file is read into mail and log server settings, or refused with one
 * message that names the file and keeps its password out. The fixture writes TOML text into a
 * temporary folder, and the tests hand the path either to ReadReportSettings, which throws on bad
 * input, or to MakeReportSender, which returns a sender in the cases here and logs the problem
 * instead. Log lines are gathered by a capture around the call, so sender tests judge what was
 * logged rather than what was thrown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/Reports.h"
#include "engine/core/Log.h"
#include "reports/ReportSettings.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace glissade {
namespace {

// The failure tests search messages for this exact text, so it must not occur in a path, key name
// or expected message.
constexpr const char* kPassword = "s3xpluelemn9kx63";

class ReportSettingsTest : public ::testing::Test {
  protected:
    // Replaces an earlier file of the same name. The stream is a temporary that closes at the end
    // of its statement, so the text is on disk before the path is returned.
    std::filesystem::path Write(const std::string& text, const char* name = "reports.toml") {
        const std::filesystem::path file = folder_.Path() / name;
        std::ofstream(file) << text;
        // Replaces whatever mode the umask gave with 0600, the state in which the permission test
        // expects no warning.
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return file;
    }

    // Runs the action and returns each captured line with its level, in order of arrival.
    std::vector<std::pair<engine::log::Level, std::string>> Logged(
        const std::function<void()>& action) {
        std::vector<std::pair<engine::log::Level, std::string>> lines;
        std::mutex mutex;
        {
            // The lock keeps the vector whole if lines arrive from several threads. The inner
            // scope ends the capture before the vector is returned, so the callback cannot touch
            // it afterwards.
            const engine::log::Capture capture([&](engine::log::Level level, std::string_view l) {
                const std::lock_guard lock(mutex);
                lines.emplace_back(level, std::string(l));
            });
            action();
        }
        return lines;
    }

    testing::TempFolder folder_;
};

// Ends inside the [mail] table: a line appended to it, such as a port, becomes a mail key, while
// top-level keys must be put in front. It sets no port, which leaves the default to be tested.
const std::string kMail = std::string(R"([mail]
host = "smtp.glissade.test"
account = "tester@glissade.test"
password = ")") + kPassword +
                          R"("
report_address = "reports@glissade.test"
)";

TEST_F(ReportSettingsTest, ReadsBothRoutesWithTheirDefaults) {
    std::ofstream(folder_.Path() / "ca.pem") << "authority";
    const auto file = Write(kMail + R"(
[log_server]
url = "https://logs.glissade.test/"
ca_file = "ca.pem"
)");
    // A top-level key after a table belongs to the table: the file says so and fails.
    EXPECT_THROW(ReadReportSettings(file), ReportSettingsError);

    // The relative ca_file is expected to resolve against the settings file's own folder.
    const ReportSettings settings =
        ReadReportSettings(Write("ca_file = \"ca.pem\"\n" + kMail +
                                 "\n[log_server]\nurl = \"https://logs.glissade.test/\"\n"));
    ASSERT_TRUE(settings.mail);
    EXPECT_EQ(settings.mail->host, "smtp.glissade.test");
    EXPECT_EQ(settings.mail->port, 587);
    EXPECT_EQ(settings.mail->account, "tester@glissade.test");
    EXPECT_EQ(settings.mail->password, kPassword);
    EXPECT_EQ(settings.mail->reportAddress, "reports@glissade.test");
    EXPECT_EQ(settings.logServerUrl, "https://logs.glissade.test")
        << "no doubled slash before /Log";
    EXPECT_EQ(settings.caFile, folder_.Path() / "ca.pem");

    const ReportSettings logOnly =
        ReadReportSettings(Write("[log_server]\nurl = \"http://127.0.0.1:8080\"\n"));
    EXPECT_FALSE(logOnly.mail);
    EXPECT_EQ(logOnly.logServerUrl, "http://127.0.0.1:8080");
    EXPECT_TRUE(logOnly.caFile.empty());
}

// Each case pairs a damaged text with a fragment its message must contain.
TEST_F(ReportSettingsTest, DamagedFileIsOneMessageNamingTheFileAndNeverThePassword) {
    struct Case {
        std::string text;
        std::string says;
    };
    const std::string pw = kPassword;
    // The unclosed quote in the first case is on the third line, hence ":3:". Port 70000 is above
    // 65535, the highest there is. The doubled backslashes reach the file as TOML escapes, so the
    // line break exists only in the parsed address.
    const std::vector<Case> cases = {
        {"[mail]\nhost = \"smtp.test\"\npassword = \"" + pw + "\n", ":3:"},
        {"[mail]\npassword = \"" + pw + "\"\nhost = 25\n", "'host' in [mail] must be a string"},
        {kMail + "port = 70000\n", "'port'"},
        {kMail + "port = \"587\"\n", "'port'"},
        {kMail + "passwd = \"" + pw + "\"\n", "unknown key 'passwd'"},
        {"[mail]\nhost = \"smtp.test\"\naccount = \"a@b\"\npassword = \"" + pw + "\"\n",
         "missing key 'report_address'"},
        {"[mail]\nhost = \"smtp.test\"\naccount = \"a@b\"\npassword = \"" + pw +
             "\"\nreport_address = \"a@b\\r\\nRCPT TO:<x@y>\"\n",
         "control character"},
        {"[mail]\nhost = \"smtp.test\"\naccount = \"a@b\"\npassword = \"" + pw +
             "\"\nreport_address = \"nobody\"\n",
         "mail address"},
        {"[log_server]\nurl = \"ftp://logs.test\"\n", "https://"},
        // A user name and password written into the address or the host stay unsaid.
        {"[log_server]\nurl = \"ftp://logger:" + pw + "@logs.test/\"\n",
         "not 'ftp://***@logs.test/'"},
        {"[mail]\nhost = \"logger:" + pw + "@smtp.test\"\n", "not '***@smtp.test'"},
        {"# nothing set\n", "neither [mail] nor [log_server]"},
        {"ca_file = \"missing.pem\"\n" + kMail, "names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = Write(c.text);
        try {
            (void)ReadReportSettings(file);
            ADD_FAILURE() << "read a damaged file";
        } catch (const ReportSettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find(pw), std::string::npos) << message;
            // The user name in the URL and host cases must be masked along with the password.
            EXPECT_EQ(message.find("logger"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

// Both paths must be turned down by their kind or size, before their content is loaded.
TEST_F(ReportSettingsTest, AFileOfTheWrongKindOrSizeIsRefusedUnread) {
    const std::filesystem::path huge = Write(kMail, "huge.toml");
    testing::MakeSparseFile(huge, std::uintmax_t{1} << 30);
    std::filesystem::create_directory(folder_.Path() / "folder.toml");
    for (const auto& [file, says] : std::vector<std::pair<std::filesystem::path, std::string>>{
             {huge, "is larger than the 1048576 bytes allowed"},
             {folder_.Path() / "folder.toml", "is a directory, not a regular file"}}) {
        SCOPED_TRACE(file.string());
        // The counter covers the whole process, so only the growth across the call counts. The
        // bound of 2 << 20 is 2097152 bytes, twice the allowed size, which leaves room for
        // unrelated reads yet is far below the 1 GiB of the huge file.
        const std::uintmax_t before = testing::BytesReadByThisProcess();
        try {
            (void)ReadReportSettings(file);
            ADD_FAILURE() << "read " << file;
        } catch (const ReportSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + " " + says), std::string::npos)
                << e.what();
        }
        EXPECT_LT(testing::BytesReadByThisProcess() - before, std::uintmax_t{2} << 20);
    }
}

TEST_F(ReportSettingsTest, SenderForTheRunSaysOnceWhySendingIsOff) {
    using engine::log::Level;
    const std::filesystem::path data = folder_.Path() / "data";
    std::filesystem::create_directories(data);
    struct Case {
        const char* what;
        // Without a given path, the file looked for is reports.toml in the data folder.
        std::optional<std::filesystem::path> given;
        std::string text;  // written to the file when not empty
        Level level;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"no settings file", std::nullopt, "", Level::Info, "report sending is off"},
        {"--reports names a missing file", folder_.Path() / "nowhere.toml", "", Level::Error,
         "nowhere.toml: no such file"},
        {"damaged file in the data folder", std::nullopt,
         "[mail\npassword = \"" + std::string(kPassword) + "\"", Level::Error, "reports.toml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of an earlier case; removing one that is absent is no error.
        std::filesystem::remove(data / "reports.toml");
        if (!c.text.empty())
            std::ofstream(data / "reports.toml") << c.text;
        std::shared_ptr<IReportSender> sender;
        const auto lines = Logged([&] {
            sender = MakeReportSender(data, c.given);
            ASSERT_NE(sender, nullptr);
            sender->SendEmail("subject", "body");
            sender->SendToServer("body");
            // Destroyed inside the capture, so a line logged on shutdown would count against the
            // single one allowed.
            sender.reset();
        });
        ASSERT_EQ(lines.size(), 1u) << lines.front().second;
        EXPECT_EQ(lines[0].first, c.level);
        EXPECT_NE(lines[0].second.find(c.says), std::string::npos) << lines[0].second;
        EXPECT_EQ(lines[0].second.find(kPassword), std::string::npos) << lines[0].second;
    }
}

TEST_F(ReportSettingsTest, PasswordFileReadableByOthersIsPointedOut) {
    const auto file = Write(kMail);
    // Makes a new sender on each call, so the file's mode is looked at afresh, and counts only
    // warnings that give the chmod advice.
    const auto warnings = [&] {
        std::size_t n = 0;
        for (const auto& [level, line] :
             Logged([&] { (void)MakeReportSender(folder_.Path(), file); }))
            n +=
                level == engine::log::Level::Warning && line.find("chmod 600") != std::string::npos;
        return n;
    };
    EXPECT_EQ(warnings(), 0u);
    // Adding turns 0600 into 0604. The default option would replace the mode and take away the
    // owner's own read right.
    std::filesystem::permissions(file, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(warnings(), 1u);
}

}  // namespace
}  // namespace glissade
