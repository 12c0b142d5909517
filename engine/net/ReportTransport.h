#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string>

namespace engine::net {

// One plain-text mail through an SMTP submission server. The connection always upgrades
// with STARTTLS before anything else is said, the server's certificate and host name are
// checked, and the account logs in only after the upgrade.
struct MailMessage {
    std::string server;  // host name or address
    int port = 587;
    std::string account;
    std::string password;
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
    // Certificate authorities to trust instead of the system's; empty for the system's.
    std::filesystem::path caFile;
};

// A text body POSTed to a URL (http or https). The answer is not looked at.
struct TextPost {
    std::string url;
    std::string body;
    std::string contentType;
    std::filesystem::path caFile;  // as in MailMessage
};

struct TransferTimeouts {
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds total{60000};
};

// What went wrong with one transfer, in one line. Never holds the password.
class TransportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Carries reports off the machine. The calls block until the transfer ends, so they
// belong on a worker thread; a stop requested on `stop` abandons a running transfer at
// once, whatever step it is in (it then throws TransportError too). Implementations may be
// used from one thread at a time; LastHeard from any.
class ReportTransport {
  public:
    virtual ~ReportTransport() = default;
    virtual void SendMail(const MailMessage& mail, std::stop_token stop) = 0;
    virtual void PostText(const TextPost& post, std::stop_token stop) = 0;
    // When the last transfer began or last got anything through, either way: a caller
    // waiting for the transfers to end can tell a server that answers slowly from one
    // that has gone quiet.
    virtual std::chrono::steady_clock::time_point LastHeard() const = 0;
};

}  // namespace engine::net
