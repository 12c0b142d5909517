#pragma once

#include <atomic>
#include <cstdint>

#include "engine/net/ReportTransport.h"

namespace platform::net {

// Mail and HTTP over libcurl. Each transfer has a handle of its own, so nothing is kept
// between calls; libcurl's process-wide set-up happens once, on first construction, and is
// undone when the program ends.
class CurlTransport : public engine::net::ReportTransport {
  public:
    explicit CurlTransport(engine::net::TransferTimeouts timeouts = {});

    void SendMail(const engine::net::MailMessage& mail, std::stop_token stop) override;
    void PostText(const engine::net::TextPost& post, std::stop_token stop) override;
    std::chrono::steady_clock::time_point LastHeard() const override;

  private:
    engine::net::TransferTimeouts timeouts_;
    // LastHeard, as steady-clock ticks: written by the transfer, read by anyone.
    std::atomic<std::int64_t> heard_{0};
};

}  // namespace platform::net
