#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/net/CurlTransport.h"
#include "testing/LevelLogSend.h"
#include "tests/net/NetPeers.h"
#include "tests/support/TempFolder.h"

namespace glissade {
namespace {

using namespace std::chrono_literals;
using testing::EventsOf;
using testing::PeerProcess;
using testing::SilentServer;
using testing::WaitFor;

constexpr const char* kAccount = "tester@glissade.test";
constexpr const char* kPassword = "k3yb0ardc4t5mile";
constexpr const char* kReportAddress = "reports@glissade.test";

// "Returns at once": far above a queue push, far below any network exchange.
constexpr auto kReturnsAtOnce = 50ms;

// Every line the log gets while the test runs, from any thread.
class LogLines {
  public:
    LogLines()
        : capture_([this](engine::log::Level level, std::string_view line) {
              const std::lock_guard lock(mutex_);
              lines_.push_back({level, std::string(line)});
          }) {}
    std::vector<std::string> At(engine::log::Level least) const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& [level, line] : lines_) {
            if (level >= least)
                found.push_back(line);
        }
        return found;
    }
    std::vector<std::string> All() const { return At(engine::log::Level::Debug); }
    std::vector<std::string> Problems() const { return At(engine::log::Level::Warning); }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<engine::log::Level, std::string>> lines_;
    engine::log::Capture capture_;
};

class ReportSenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = testing::PeersMissing();
        if (!missing.empty())
            GTEST_SKIP() << "no test peers: " << missing;
        // The peers are on loopback; a proxy named by the environment must not get a say.
        ::setenv("NO_PROXY", "*", 1);
        certificates_ = testing::MakeTestCertificates(folder_.Path());
    }

    std::filesystem::path Peer(const char* script) const {
        return std::filesystem::path(GLISSADE_NET_PEERS) / script;
    }

    // An SMTP peer; `certificate` empty offers no STARTTLS.
    std::unique_ptr<PeerProcess> StartMailServer(const std::filesystem::path& certificate,
                                                 const std::filesystem::path& key) {
        std::vector<std::string> argv = {testing::kDebianPython,
                                         Peer("smtp_peer.py").string(),
                                         "--events",
                                         Events().string(),
                                         "--account",
                                         kAccount,
                                         "--password",
                                         kPassword,
                                         "--lifetime",
                                         "30"};
        if (!certificate.empty()) {
            argv.insert(argv.end(), {"--cert", certificate.string(), "--key", key.string()});
        }
        return std::make_unique<PeerProcess>(argv, folder_.Path() / "peer-errors.txt");
    }

    std::unique_ptr<PeerProcess> StartLogServer(int status = 200) {
        return std::make_unique<PeerProcess>(
            std::vector<std::string>{testing::kDebianPython, Peer("http_peer.py").string(),
                                     "--events", Events().string(), "--status",
                                     std::to_string(status), "--lifetime", "30"},
            folder_.Path() / "peer-errors.txt");
    }

    ReportSettings MailTo(int port, const std::string& password = kPassword) const {
        ReportSettings settings;
        settings.mail = MailReportSettings{"127.0.0.1", port, kAccount, password, kReportAddress};
        settings.caFile = certificates_.ca;
        return settings;
    }

    static std::unique_ptr<LevelLogSend> Sender(ReportSettings settings,
                                                ReportQueueLimits limits = {}) {
        engine::net::TransferTimeouts timeouts;
        timeouts.connect = 3s;
        timeouts.total = 10s;
        return std::make_unique<LevelLogSend>(
            std::move(settings), std::make_unique<platform::net::CurlTransport>(timeouts), limits);
    }

    std::filesystem::path Events() const { return folder_.Path() / "events.jsonl"; }
    std::size_t Count(const std::string& kind) const { return EventsOf(Events(), kind).size(); }

    testing::TempFolder folder_;
    testing::TestCertificates certificates_;
    LogLines log_;
};

// What a mail reader shows of a body sent with our line ends.
std::string AsRead(const std::string& body) {
    std::string read;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
            continue;
        read += body[i];
    }
    if (!read.empty() && !read.ends_with('\n'))
        read += '\n';
    return read;
}

TEST_F(ReportSenderTest, MailArrivesAfterStartTlsAndLoginFromAndToTheReportAddress) {
    struct Case {
        std::string subject;
        std::string body;
        std::string subjectRead;
    };
    const std::vector<Case> cases = {
        {"Level recording - first-flick - True - PC", "{\"moves\":[{\"x\":1}]}\n",
         "Level recording - first-flick - True - PC"},
        {"", "", ""},
        {"Niveau été – ✓",
         "ligne 1\r\nline with a trailing space \n.\n. a dot first\n" + std::string(3000, 'x') +
             "\n= equals =3D\n",
         "Niveau été – ✓"},
        // A line break in the subject would start a header of its own.
        {"Injected\r\nBcc: intruder@elsewhere.test", "body",
         "Injected  Bcc: intruder@elsewhere.test"},
        {std::string(300, 's') + "é", "long subject", std::string(300, 's') + "é"},
    };
    const auto server = StartMailServer(certificates_.localCert, certificates_.localKey);
    {
        const auto sender = Sender(MailTo(server->Port()));
        for (const Case& c : cases)
            sender->SendEmail(c.subject, c.body);
        ASSERT_TRUE(WaitFor([&] { return Count("data") == cases.size(); }, 15s))
            << "mails arrived: " << Count("data");
    }
    const auto mails = EventsOf(Events(), "data");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].subject);
        const nlohmann::json& mail = mails[i];
        EXPECT_EQ(mail["mail_from"], kReportAddress);
        EXPECT_EQ(mail["rcpt_tos"], nlohmann::json::array({kReportAddress}));
        EXPECT_EQ(mail["header_from"], kReportAddress);
        EXPECT_EQ(mail["header_to"], kReportAddress);
        EXPECT_EQ(mail["subject"], cases[i].subjectRead);
        EXPECT_EQ(mail["content_type"], "text/plain");
        EXPECT_EQ(mail["charset"], "utf-8");
        EXPECT_EQ(mail["body"], AsRead(cases[i].body));
        EXPECT_EQ(std::count(mail["headers"].begin(), mail["headers"].end(), "bcc"), 0);
    }
    for (const nlohmann::json& login : EventsOf(Events(), "auth")) {
        EXPECT_TRUE(login["ok"]);
        EXPECT_TRUE(login["tls"]) << "logged in before the upgrade";
        EXPECT_EQ(login["login"], kAccount);
    }
    for (const nlohmann::json& from : EventsOf(Events(), "mail")) {
        EXPECT_TRUE(from["tls"]);
        EXPECT_TRUE(from["authenticated"]);
    }
    EXPECT_EQ(Count("rcpt"), cases.size()) << "one recipient a mail, no copies";
    EXPECT_TRUE(log_.Problems().empty()) << log_.Problems().front();
}

// Each a server that must get nothing: no login, no mail. The failure is one log line.
TEST_F(ReportSenderTest, ServerThatFailsTheUpgradeOrTheLoginGetsNoMail) {
    struct Case {
        const char* what;
        bool tls;
        bool otherHost;
        std::string password;
        bool loginTried;
    };
    const std::vector<Case> cases = {
        {"certificate for another host", true, true, kPassword, false},
        {"no STARTTLS offered", false, false, kPassword, false},
        {"wrong password", true, false, "wr0ngpassw0rd123", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Events());
        LogLines log;
        const auto server =
            c.tls ? StartMailServer(c.otherHost ? certificates_.otherCert : certificates_.localCert,
                                    c.otherHost ? certificates_.otherKey : certificates_.localKey)
                  : StartMailServer({}, {});
        {
            const auto sender = Sender(MailTo(server->Port(), c.password));
            sender->SendEmail("Level Player problems - PC", "a problem");
            ASSERT_TRUE(WaitFor([&] { return !log.Problems().empty(); }, 10s));
        }
        EXPECT_EQ(Count("mail"), 0u);
        EXPECT_EQ(Count("data"), 0u);
        EXPECT_EQ(Count("auth"), c.loginTried ? 1u : 0u);
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find("not sent"), std::string::npos) << log.Problems()[0];
        for (const std::string& line : log.All()) {
            EXPECT_EQ(line.find(c.password), std::string::npos) << line;
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        }
    }
}

TEST_F(ReportSenderTest, PostArrivesAtLogAsUtf8TextAndAnErrorStatusIsNoProblem) {
    const std::vector<std::string> bodies = {"level,moves\nfirst-flick,3\n", "", "niveau,été\n"};
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        std::filesystem::remove(Events());
        const auto server = StartLogServer(status);
        {
            ReportSettings settings;
            settings.logServerUrl = "http://127.0.0.1:" + std::to_string(server->Port());
            const auto sender = Sender(settings);
            for (const std::string& body : bodies)
                sender->SendToServer(body);
            ASSERT_TRUE(WaitFor([&] { return Count("post") == bodies.size(); }, 10s));
        }
        const auto posts = EventsOf(Events(), "post");
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(posts[i]["path"], "/Log");
            EXPECT_EQ(posts[i]["content_type"], "text/plain; charset=utf-8");
            EXPECT_EQ(posts[i]["body"], bodies[i]);
        }
        EXPECT_TRUE(log_.Problems().empty()) << log_.Problems().front();
    }
}

TEST_F(ReportSenderTest, ServerThatNeverAnswersHoldsUpNeitherTheCallsNorTheEnd) {
    const SilentServer silent;
    ReportSettings settings = MailTo(silent.Port());
    settings.logServerUrl = "http://127.0.0.1:" + std::to_string(silent.Port());
    ReportQueueLimits limits;
    limits.capacity = 3;
    auto sender = Sender(settings, limits);
    const auto timed = [](const std::function<void()>& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::steady_clock::now() - start;
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(timed([&] { sender->SendEmail("subject", "body"); }), kReturnsAtOnce);
        EXPECT_LT(timed([&] { sender->SendToServer("body"); }), kReturnsAtOnce);
    }
    // Eight reports, one at most under way and three waiting: the rest were dropped.
    const auto drops = [&] {
        std::size_t n = 0;
        for (const std::string& line : log_.Problems())
            n += line.find("dropped") != std::string::npos;
        return n;
    };
    EXPECT_GE(drops(), 4u);
    EXPECT_LE(drops(), 5u);
    const auto ending = timed([&] { sender.reset(); });
    EXPECT_LT(ending, 1500ms) << "a second of grace, then the transfer is abandoned";
    EXPECT_GE(ending, 900ms) << "the pending reports were given their grace";
    const auto lines = log_.Problems();
    EXPECT_NE(lines.back().find("not sent"), std::string::npos) << lines.back();
}

TEST_F(ReportSenderTest, TransferEndsAtItsTimeOut) {
    const SilentServer silent;
    engine::net::TransferTimeouts timeouts;
    timeouts.total = 300ms;
    platform::net::CurlTransport transport(timeouts);
    engine::net::TextPost post{"http://127.0.0.1:" + std::to_string(silent.Port()) + "/Log",
                               "x",
                               "text/plain; charset=utf-8",
                               {}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(transport.PostText(post, {}), engine::net::TransportError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace glissade
