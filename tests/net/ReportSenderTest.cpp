/*
 * Drives LevelLogSend over CurlTransport against server peers on loopback, and judges it by two
 * records: the JSON events a peer writes to a file in the test's folder, and the log lines
 * captured while the test runs. The fixture's set-up makes certificates; a test then starts a
 * peer, builds settings around the port it got, queues reports through a sender, and waits for an
 * event or a log line before it checks contents. Loops that start one peer after another remove
 * the events file first, so counts belong to one case. The harness tests run the game's executable
 * instead and read its output as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/net/CurlTransport.h"
#include "reports/LevelLogSend.h"
#include "tests/net/NetPeers.h"
#include "tests/support/TempFolder.h"

namespace glissade {
namespace {

using namespace std::chrono_literals;
using testing::EndsWithin;
using testing::EventsOf;
using testing::PeerProcess;
using testing::SilentServer;
using testing::WaitFor;

constexpr const char* kAccount = "tester@glissade.test";
// Goes unescaped into the peer's arguments, the TOML settings file and the user part of a URL, so
// it must hold no quote, backslash, colon, slash or at sign. The tests also search the log for it,
// so it must not be a word that a log line could contain by chance.
constexpr const char* kPassword = "k3dw8xfzk2x5mwtm";
// Used as both sender and recipient of a mail, and distinct from the login account, so a mix-up of
// the two shows in the checks.
constexpr const char* kReportAddress = "reports@glissade.test";

// Far beyond anything the work it watches should take, also on a busy machine: only a
// hang trips it.
constexpr auto kWatchdog = std::chrono::milliseconds(20s);
// Transfer time-outs beyond the watchdog, so that only an abandoned transfer ends in time.
constexpr engine::net::TransferTimeouts kNoTimeOut{40s, 40s};

// Every line the log gets while the test runs, from any thread.
class LogLines {
  public:
    // The callback may run on a sender's thread while the test thread reads, hence the lock. The
    // text is copied because the line comes only as a view.
    LogLines()
        : capture_([this](engine::log::Level level, std::string_view line) {
              const std::lock_guard lock(mutex_);
              lines_.push_back({level, std::string(line)});
          }) {}
    // Gives copies of the lines at or above a level, in the order they came. A copy lets the
    // caller loop over the result while other threads go on logging; two calls in a row may
    // therefore differ.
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
    // Declared last on purpose: it is built after the mutex and the list that its callback uses,
    // and destroyed before them. Moved up, a line logged early or late could touch a member that
    // does not exist.
    engine::log::Capture capture_;
};

class ReportSenderTest : public ::testing::Test {
  protected:
    // Runs before each test. The skip returns from here and keeps the test's body from running, so
    // a machine without the peers reports skipped tests rather than failed ones.
    void SetUp() override {
        const std::string missing = testing::PeersMissing();
        if (!missing.empty())
            GTEST_SKIP() << "no test peers: " << missing;
        // The peers are on loopback; a proxy named by the environment must not get a say.
        ::setenv("NO_PROXY", "*", 1);
        // Made afresh in this test's own folder, so no key or authority is shared between tests. A
        // failing openssl run throws, which fails the test here instead of later as a puzzling TLS
        // error.
        certificates_ = testing::MakeTestCertificates(folder_.Path());
    }

    std::filesystem::path Peer(const char* script) const {
        return std::filesystem::path(GLISSADE_NET_PEERS) / script;
    }

    // An SMTP peer; `certificate` empty offers no STARTTLS.
    std::unique_ptr<PeerProcess> StartMailServer(const std::filesystem::path& certificate,
                                                 const std::filesystem::path& key,
                                                 int lifetimeSeconds = 30,
                                                 const char* dataDelaySeconds = "0") {
        // The two durations reach the script as text, which is why the delay can be a fraction
        // such as "0.03" while the lifetime is a whole number of seconds.
        std::vector<std::string> argv = {testing::kDebianPython,
                                         Peer("smtp_peer.py").string(),
                                         "--events",
                                         Events().string(),
                                         "--account",
                                         kAccount,
                                         "--password",
                                         kPassword,
                                         "--lifetime",
                                         std::to_string(lifetimeSeconds),
                                         "--data-delay",
                                         dataDelaySeconds};
        // Certificate and key go together: both options are passed or neither. An empty
        // certificate leaves the peer without STARTTLS, whatever the key is.
        if (!certificate.empty()) {
            argv.insert(argv.end(), {"--cert", certificate.string(), "--key", key.string()});
        }
        // The constructor returns only once the peer has printed its port, so Port() is usable at
        // once. A peer that prints none makes it throw with the contents of the error file, which
        // each start empties.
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

    // The default time-outs suit peers that answer. Tests with a silent server pass kNoTimeOut so
    // that a transfer cannot end by itself and hide a missing abandonment.
    static std::unique_ptr<LevelLogSend> Sender(
        ReportSettings settings, ReportQueueLimits limits = {},
        engine::net::TransferTimeouts timeouts = engine::net::TransferTimeouts{3s, 10s}) {
        return std::make_unique<LevelLogSend>(
            std::move(settings), std::make_unique<platform::net::CurlTransport>(timeouts), limits);
    }

    std::filesystem::path Events() const { return folder_.Path() / "events.jsonl"; }
    // Reads the whole file again on every call, so it can be polled while the peer writes. A
    // missing file counts as zero, and a line caught half written does not parse to an object and
    // is left out until the next poll.
    std::size_t Count(const std::string& kind) const { return EventsOf(Events(), kind).size(); }

    testing::TempFolder folder_;
    testing::TestCertificates certificates_;
    LogLines log_;
};

// What a mail reader shows of a body sent with our line ends.
std::string AsRead(const std::string& body) {
    // Example: "a\r\nb" becomes "a\nb\n". An empty body stays empty.
    std::string read;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a CR standing alone is kept.
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
            continue;
        read += body[i];
    }
    // A text that does not end in a line break gains one, since SMTP ends the data after a
    // complete line.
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
    // The third body gathers what mail encoding can spoil: a trailing space, lines that start with
    // a dot (a lone dot ends SMTP data), a line of 3000 characters where SMTP allows 998, and
    // "=3D", which a quoted-printable reader would turn into "=" if it were sent as it is.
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
        // Declared in an inner scope so that the sender is gone, and has logged whatever its end
        // logs, before the checks. The server outlives it.
        const auto sender = Sender(MailTo(server->Port()));
        for (const Case& c : cases)
            sender->SendEmail(c.subject, c.body);
        // Waiting while the sender still lives matters: its destruction gives pending reports only
        // a short grace, so leaving the scope early could cut off the last mails.
        ASSERT_TRUE(WaitFor([&] { return Count("data") == cases.size(); }, 15s))
            << "mails arrived: " << Count("data");
    }
    // Events stand in order of arrival, so comparing by index also checks that mails leave in the
    // order they were queued.
    const auto mails = EventsOf(Events(), "data");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].subject);
        const nlohmann::json& mail = mails[i];
        EXPECT_EQ(mail["mail_from"], kReportAddress);
        EXPECT_EQ(mail["rcpt_tos"], nlohmann::json::array({kReportAddress}));
        EXPECT_EQ(mail["header_from"], kReportAddress);
        EXPECT_EQ(mail["header_to"], kReportAddress);
        // For the injected subject, CR and LF each become one space, which gives the two spaces
        // expected. The rest must stay within the subject and not turn into a header.
        EXPECT_EQ(mail["subject"], cases[i].subjectRead);
        EXPECT_EQ(mail["content_type"], "text/plain");
        EXPECT_EQ(mail["charset"], "utf-8");
        EXPECT_EQ(mail["body"], AsRead(cases[i].body));
        // Looks through the header names the peer parsed; a "bcc" among them would mean that the
        // line break got through.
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
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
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
    // The first two cases must stop before any login, so the password is not sent even once. Only
    // the third, over a good TLS connection, gets as far as one login attempt.
    const std::vector<Case> cases = {
        {"certificate for another host", true, true, kPassword, false},
        {"no STARTTLS offered", false, false, kPassword, false},
        {"wrong password", true, false, "wr1cgpebum9nq276", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Events());
        // A capture for this case alone, so that "exactly one problem" is not counted together
        // with the lines of earlier cases.
        LogLines log;
        const auto server =
            c.tls ? StartMailServer(c.otherHost ? certificates_.otherCert : certificates_.localCert,
                                    c.otherHost ? certificates_.otherKey : certificates_.localKey)
                  : StartMailServer({}, {});
        {
            const auto sender = Sender(MailTo(server->Port(), c.password));
            sender->SendEmail("Level Player problems - PC", "a problem");
            // The failure has to be logged while the sender lives. Otherwise the line could come
            // from the end giving up on the report and not from the server's refusal.
            ASSERT_TRUE(WaitFor([&] { return !log.Problems().empty(); }, 10s));
        }
        EXPECT_EQ(Count("mail"), 0u);
        EXPECT_EQ(Count("data"), 0u);
        EXPECT_EQ(Count("auth"), c.loginTried ? 1u : 0u);
        // Counted after the sender is gone, so this also shows that its end adds no second line
        // for a report already given up.
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find("not sent"), std::string::npos) << log.Problems()[0];
        // Looks through lines from Debug up, not just problems. The third case logs in with
        // another password than kPassword, hence both searches.
        for (const std::string& line : log.All()) {
            EXPECT_EQ(line.find(c.password), std::string::npos) << line;
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        }
    }
}

// An answer with status 500 still means the post arrived, so the sender must log no problem for
// it. The empty body must arrive as a post too, and not be skipped.
TEST_F(ReportSenderTest, PostArrivesAtLogAsUtf8TextAndAnErrorStatusIsNoProblem) {
    const std::vector<std::string> bodies = {"level,moves\nfirst-flick,3\n", "", "niveau,été\n"};
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        std::filesystem::remove(Events());
        const auto server = StartLogServer(status);
        {
            ReportSettings settings;
            // The setting holds no path; the "/Log" checked below is added by the sender. With no
            // mail settings given, only posts are made here.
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

// A player's game with a server that never says a word: the calls return, a full queue
// drops its oldest report, and the end gives the pending reports their grace and no more.
// The transfers' own time-outs are far beyond the watchdog: only abandoning them ends them
// in time.
TEST_F(ReportSenderTest, ServerThatNeverAnswersHoldsUpNeitherTheCallsNorTheEnd) {
    // One silent socket plays both servers; the mail and the log transfers would each wait on it
    // for an answer that never comes.
    const SilentServer silent;
    ReportSettings settings = MailTo(silent.Port());
    settings.logServerUrl = "http://127.0.0.1:" + std::to_string(silent.Port());
    ReportQueueLimits limits;
    limits.capacity = 3;
    auto sender = Sender(settings, limits, kNoTimeOut);
    ASSERT_TRUE(EndsWithin(kWatchdog, [&] {
        for (int i = 0; i < 4; ++i) {
            sender->SendEmail("subject", "body");
            sender->SendToServer("body");
        }
    })) << "a call waited for the server";
    // Eight reports, one at most under way and three waiting: the rest were dropped.
    const auto drops = [&] {
        std::size_t n = 0;
        for (const std::string& line : log_.Problems())
            n += line.find("dropped") != std::string::npos;
        return n;
    };
    // Drops depend on whether a transfer had started before the queue filled: 8 - 3 waiting - 1
    // under way = 4, or 8 - 3 = 5 if none had.
    EXPECT_GE(drops(), 4u);
    EXPECT_LE(drops(), 5u);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(EndsWithin(kWatchdog, [&] { sender.reset(); })) << "the end waited for the server";
    // A lower bound as well as the watchdog's upper one: an end that threw the pending reports
    // away at once would also be quick, and only this check would catch it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms)
        << "the pending reports were given their grace";
    const auto lines = log_.Problems();
    EXPECT_NE(lines.back().find("not sent"), std::string::npos) << lines.back();
}

// Whatever step a transfer waits in when the end comes (the mail server's greeting, its
// answer to the mail's data over TLS, the log server's answer), the end abandons it: by
// destruction, or by FinishSending once the server has been silent for the grace.
TEST_F(ReportSenderTest, AnEndWaitsForNoServerThatAcceptsAndNeverAnswers) {
    enum class Server { Silent, SilentAfterTheData };
    struct Case {
        const char* what;
        Server server;
        bool mail;
        bool finish;
    };
    // Three places to wait in, each ended in both ways.
    const std::vector<Case> cases = {
        {"a mail, no greeting, at destruction", Server::Silent, true, false},
        {"a mail, no greeting, finishing", Server::Silent, true, true},
        {"a mail, no answer to its data, at destruction", Server::SilentAfterTheData, true, false},
        {"a mail, no answer to its data, finishing", Server::SilentAfterTheData, true, true},
        {"a post, at destruction", Server::Silent, false, false},
        {"a post, finishing", Server::Silent, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Events());
        LogLines log;
        const SilentServer silent;
        std::unique_ptr<PeerProcess> slow;
        int port = silent.Port();
        if (c.server == Server::SilentAfterTheData) {
            // The 100 second delay before the answer to the data outlasts both the 20 second
            // watchdog and the 40 second time-outs, and the peer's lifetime of 120 seconds
            // outlasts the delay. So neither an answer nor the peer's exit can free the transfer.
            slow = StartMailServer(certificates_.localCert, certificates_.localKey, 120, "100");
            port = slow->Port();
        }
        ReportSettings settings = MailTo(port);
        if (!c.mail) {
            // Leaves a single destination, so that the one report sent is a post.
            settings.mail.reset();
            settings.logServerUrl = "http://127.0.0.1:" + std::to_string(port);
        }
        ReportQueueLimits limits;
        limits.whenFull = WhenQueueFull::WaitForRoom;
        auto sender = Sender(settings, limits, kNoTimeOut);
        if (c.mail)
            sender->SendEmail("Level Player problems - PC", "a problem");
        else
            sender->SendToServer("level,moves\n");
        // The end must come while the transfer is waiting in the step under test. The slow peer
        // shows that by its data event; the silent one by a completed connection in its backlog.
        if (slow)
            ASSERT_TRUE(WaitFor([&] { return Count("data") == 1; }, kWatchdog));
        else
            ASSERT_TRUE(silent.WaitForCaller(kWatchdog)) << "the transfer never connected";
        EXPECT_TRUE(EndsWithin(kWatchdog, [&] {
            // Destruction follows in both kinds of case, so when finishing, the watchdog covers
            // the two calls together.
            if (c.finish)
                sender->FinishSending();
            sender.reset();
        })) << "the end waited for the server";
        ASSERT_FALSE(log.Problems().empty());
        // The report under way counts as not sent: one was queued and one must be named.
        EXPECT_NE(log.Problems().back().find("1 report(s) not sent"), std::string::npos)
            << log.Problems().back();
    }
}

// A headless run's queue waits for room instead of dropping, and FinishSending returns
// once every report has arrived.
TEST_F(ReportSenderTest, AQueueThatWaitsForRoomSendsEveryReportBeforeItFinishes) {
    const auto server = StartMailServer(certificates_.localCert, certificates_.localKey);
    ReportQueueLimits limits;
    // Far fewer than the 12 mails, so SendEmail has to block for room during the loop.
    limits.capacity = 2;
    limits.whenFull = WhenQueueFull::WaitForRoom;
    const auto sender = Sender(MailTo(server->Port()), limits);
    constexpr int kMails = 12;
    for (int i = 0; i < kMails; ++i)
        sender->SendEmail("report " + std::to_string(i), "body " + std::to_string(i));
    // No WaitFor follows: when this returns the events must already be in the file, which is the
    // promise being tested.
    sender->FinishSending();
    const auto mails = EventsOf(Events(), "data");
    ASSERT_EQ(mails.size(), static_cast<std::size_t>(kMails));
    for (int i = 0; i < kMails; ++i)
        EXPECT_EQ(mails[static_cast<std::size_t>(i)]["subject"], "report " + std::to_string(i));
    EXPECT_TRUE(log_.Problems().empty()) << log_.Problems().front();
}

// The log server's address may carry a user name and password; a failed post names the
// address without them.
TEST_F(ReportSenderTest, AFailedPostNeverShowsTheUserOrPasswordOfTheAddress) {
    const SilentServer silent;
    ReportSettings settings;
    settings.logServerUrl =
        "http://logger:" + std::string(kPassword) + "@127.0.0.1:" + std::to_string(silent.Port());
    engine::net::TransferTimeouts timeouts;
    // Short, so the post to the silent server fails by time-out while the sender still lives, well
    // within the watchdog.
    timeouts.total = 300ms;
    {
        LevelLogSend sender(settings, std::make_unique<platform::net::CurlTransport>(timeouts));
        sender.SendToServer("level,moves\n");
        ASSERT_TRUE(WaitFor([&] { return !log_.Problems().empty(); }, kWatchdog));
    }
    const std::string line = log_.Problems().front();
    // User name and password together are replaced by three stars, while host, port and path stay,
    // so the line still tells which server failed.
    EXPECT_NE(line.find("report post to http://***@127.0.0.1:" + std::to_string(silent.Port()) +
                        "/Log not sent"),
              std::string::npos)
        << line;
    // Lines from Debug up are searched, since a message below the problem level could show the
    // address as well.
    for (const std::string& any : log_.All()) {
        EXPECT_EQ(any.find(kPassword), std::string::npos) << any;
        EXPECT_EQ(any.find("logger"), std::string::npos) << any;
    }
}

// The harness's reports go through a settings file, as a tester's run sends them.
class HarnessReportsTest : public ReportSenderTest {
  protected:
    std::filesystem::path SettingsFor(int port) const {
        const std::filesystem::path file = folder_.Path() / "reports.toml";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its permissions change and before the harness reads it.
        std::ofstream(file) << "ca_file = \"" << certificates_.ca.string()
                            << "\"\n[mail]\nhost = \"127.0.0.1\"\nport = " << port
                            << "\naccount = \"" << kAccount << "\"\npassword = \"" << kPassword
                            << "\"\nreport_address = \"" << kReportAddress << "\"\n";
        // Replaces the mode with 0600: the file holds the password, and only its owner may read or
        // write it.
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return file;
    }
    // Runs the game's executable to its end and gives its exit code and output. Options for the
    // whole program stand before the word "harness", and the caller's options for the pass after
    // it.
    testing::ProcessResult Harness(int port, const std::vector<std::string>& options) const {
        std::vector<std::string> argv = {GLISSADE_EXECUTABLE,
                                         "--seed",
                                         "1",
                                         "--data-dir",
                                         (folder_.Path() / "data").string(),
                                         "--reports",
                                         SettingsFor(port).string(),
                                         "harness"};
        argv.insert(argv.end(), options.begin(), options.end());
        return testing::RunProgram(argv, folder_.Path());
    }
};

// At many times real time a report is due every few milliseconds, far faster than a
// server that takes 30 ms over each mail accepts them: every one arrives all the same, and
// the last holds what the pass found after the one before. Together they count every test.
TEST_F(HarnessReportsTest, AFastPassMailsEveryReportAndItsLastOneBeforeItEnds) {
    const auto server =
        StartMailServer(certificates_.localCert, certificates_.localKey, 120, "0.03");
    const testing::ProcessResult run =
        Harness(server->Port(), {"--passes", "1", "--report-minutes", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A child process has its own log, which the fixture's capture cannot see, so problems are
    // looked for in its output.
    EXPECT_EQ(run.output.find("dropped"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not sent"), std::string::npos) << run.output;
    int tests = 0;
    long frames = 0;
    const std::size_t summary = run.output.find("harness: ");
    ASSERT_NE(summary, std::string::npos) << run.output;
    // The problem count is read but not stored (%*d) and does not count as a conversion, so a full
    // match gives 2.
    ASSERT_EQ(std::sscanf(run.output.c_str() + summary,
                          "harness: %d tests, %*d problems; %ld frames", &tests, &frames),
              2)
        << run.output;
    // One report a game minute (3,600 frames), and the last.
    const auto mails = EventsOf(Events(), "data");
    // Integer division drops the unfinished minute, which the last report covers: 9,000 frames
    // give 9000 / 3600 + 1 = 3 mails.
    EXPECT_EQ(mails.size(), static_cast<std::size_t>(frames / 3600 + 1));
    int played = 0;
    for (const nlohmann::json& mail : mails) {
        // rfind from position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(mail["subject"].get<std::string>().rfind("Level Player problems - ", 0), 0u);
        int n = 0;
        ASSERT_EQ(std::sscanf(mail["body"].get<std::string>().c_str(), "Levels Played: %d", &n), 1);
        played += n;
    }
    // Each mail counts only the levels since the one before, so a lost mail makes the sum too
    // small and an overlap makes it too large.
    EXPECT_EQ(played, tests);
}

// A pass's work takes about a second, and many more under the sanitizers; a mail that held
// the end up would hold it for a minute.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kHarnessWatchdog = std::chrono::milliseconds(240s);
#else
constexpr auto kHarnessWatchdog = std::chrono::milliseconds(45s);
#endif

// A mail server that takes the connection and never answers: the run still ends about a
// second after its work, the report it could not send named.
TEST_F(HarnessReportsTest, APassEndsSoonWithAMailServerThatNeverAnswers) {
    const SilentServer silent;
    // Filled by the watched thread. EndsWithin waits for that thread even after its limit has
    // passed, so the result is complete and no longer written to when it is read below.
    testing::ProcessResult run;
    ASSERT_TRUE(EndsWithin(kHarnessWatchdog, [&] {
        run = Harness(silent.Port(), {"--passes", "1"});
    })) << "the run waited for the server";
    // A report that could not be sent does not turn the run into a failure; it is only named in
    // the output.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("not sent: the server said nothing"), std::string::npos)
        << run.output;
}

// Calls the transport directly, without a sender or its queue, so the time-out alone must end the
// transfer.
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
    // Ten times the time-out of 300 ms, which leaves room for a busy machine and still shows that
    // the limit given was the one applied.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace glissade
