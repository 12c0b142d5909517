#include "platform/net/CurlTransport.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "engine/net/UrlText.h"
#include "platform/net/MailText.h"

namespace platform::net {

namespace {

using engine::net::TransportError;

// libcurl's global set-up is not safe to race with other threads' first use, so it runs
// under a function-local static (initialised once, thread-safely, on first need) and is
// undone at exit, after every transport is gone.
class CurlLibrary {
  public:
    CurlLibrary() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw TransportError("libcurl could not be initialised");
    }
    ~CurlLibrary() { curl_global_cleanup(); }
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
};

void EnsureCurl() {
    static const CurlLibrary library;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// An easy handle taking part in a multi handle; it must leave before either is freed.
class Attachment {
  public:
    Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK)
            throw TransportError("libcurl could not start the transfer");
    }
    ~Attachment() { curl_multi_remove_handle(multi_, easy_); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

  private:
    CURLM* multi_;
    CURL* easy_;
};

List Append(List list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown)
        throw TransportError("out of memory");
    (void)list.release();
    return List(grown);
}

template <class Value>
void Set(CURL* easy, CURLoption option, Value value) {
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw TransportError(
            fmt::format("libcurl refused an option: {}", curl_easy_strerror(code)));
}

// The text an upload reads from, a piece at a time.
struct UploadSource {
    std::string text;
    std::size_t sent = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* source = static_cast<UploadSource*>(user);
    const std::size_t n = std::min(size * count, source->text.size() - source->sent);
    std::memcpy(buffer, source->text.data() + source->sent, n);
    source->sent += n;
    return n;
}

std::size_t DiscardResponse(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Removes every copy of each secret from `text`: an error text could, in some library
// version, repeat what was sent.
std::string Redacted(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty())
            continue;
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at)) {
            text.replace(at, secret.size(), "***");
            at += 3;
        }
    }
    return text;
}

// The sockets of one transfer, opened and closed through libcurl's callbacks so that a
// stop can cut them from another thread. Every read and write of the transfer then fails
// at once, also those libcurl makes on its own while it takes leave of a server (the end
// of a mail's data, QUIT), which would otherwise wait for an answer up to the time-out.
class Sockets {
  public:
    static curl_socket_t Open(void* self, curlsocktype, curl_sockaddr* address) {
        auto& sockets = *static_cast<Sockets*>(self);
        const std::lock_guard lock(sockets.mutex_);
        if (sockets.cut_)
            return CURL_SOCKET_BAD;
        const int socket =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket < 0)
            return CURL_SOCKET_BAD;
        sockets.open_.push_back(socket);
        return socket;
    }
    static int Close(void* self, curl_socket_t socket) {
        auto& sockets = *static_cast<Sockets*>(self);
        const std::lock_guard lock(sockets.mutex_);
        std::erase(sockets.open_, socket);
        return ::close(socket);
    }
    // From any thread; for good: a socket asked for afterwards is refused.
    void Cut() {
        const std::lock_guard lock(mutex_);
        cut_ = true;
        for (const curl_socket_t socket : open_)
            ::shutdown(socket, SHUT_RDWR);
    }

  private:
    std::mutex mutex_;
    std::vector<curl_socket_t> open_;
    bool cut_ = false;
};

std::int64_t Ticks(std::chrono::steady_clock::time_point when) {
    return when.time_since_epoch().count();
}

// libcurl's account of everything that crosses the connection; only the time is kept.
int Heard(CURL*, curl_infotype type, char*, std::size_t, void* clock) {
    if (type != CURLINFO_TEXT)
        static_cast<std::atomic<std::int64_t>*>(clock)->store(
            Ticks(std::chrono::steady_clock::now()));
    return 0;
}

// The options every transfer shares: time-outs, verification, no signals (we run on a
// worker thread), and only the one protocol the caller asked for. The sockets go through
// `sockets`; each connection ends with its transfer, while a stop can still cut it, and a
// name lookup under way when the transfer is abandoned is left to end by itself instead of
// being waited for.
void SetCommon(CURL* easy, const engine::net::TransferTimeouts& timeouts, const char* protocols,
               const std::filesystem::path& caFile, char* errorBuffer, Sockets& sockets,
               std::atomic<std::int64_t>& heard) {
    Set(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    Set(easy, CURLOPT_OPENSOCKETFUNCTION, &Sockets::Open);
    Set(easy, CURLOPT_OPENSOCKETDATA, static_cast<void*>(&sockets));
    Set(easy, CURLOPT_CLOSESOCKETFUNCTION, &Sockets::Close);
    Set(easy, CURLOPT_CLOSESOCKETDATA, static_cast<void*>(&sockets));
    Set(easy, CURLOPT_FORBID_REUSE, 1L);
    Set(easy, CURLOPT_QUICK_EXIT, 1L);
    Set(easy, CURLOPT_DEBUGFUNCTION, &Heard);
    Set(easy, CURLOPT_DEBUGDATA, static_cast<void*>(&heard));
    Set(easy, CURLOPT_VERBOSE, 1L);
    heard.store(Ticks(std::chrono::steady_clock::now()));
    Set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    Set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
    Set(easy, CURLOPT_PROTOCOLS_STR, protocols);
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        Set(easy, CURLOPT_CAINFO, caFile.c_str());
}

// Runs the transfer to its end, or until `stop` asks to abandon it: a multi handle polls,
// and a stop cuts the sockets and wakes the poll at once instead of waiting for a
// time-out. The cut comes first and outlives the handles, so that nothing libcurl does on
// its way out can wait on the network either.
void Perform(CURL* easy, Sockets& sockets, std::stop_token stop, const char* errorBuffer,
             const std::vector<std::string>& secrets) {
    const std::stop_callback cut(stop, [&sockets] { sockets.Cut(); });
    Multi multi(curl_multi_init());
    if (!multi)
        throw TransportError("libcurl could not start the transfer");
    Attachment attached(multi.get(), easy);
    CURLM* waking = multi.get();
    const std::stop_callback wake(stop, [waking] { curl_multi_wakeup(waking); });
    for (;;) {
        int running = 0;
        CURLMcode code = curl_multi_perform(multi.get(), &running);
        if (code != CURLM_OK)
            throw TransportError(curl_multi_strerror(code));
        if (running == 0)
            break;
        if (stop.stop_requested()) {
            sockets.Cut();  // the callback may not have run yet
            throw TransportError("abandoned");
        }
        code = curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        if (code != CURLM_OK)
            throw TransportError(curl_multi_strerror(code));
    }
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    if (result == CURLE_OK)
        return;
    std::string what = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    long response = 0;
    if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response) == CURLE_OK && response != 0)
        what += fmt::format(" (the server answered {})", response);
    throw TransportError(Redacted(what, secrets));
}

// Host names as the URL wants them: an IPv6 address goes in brackets.
std::string UrlHost(const std::string& host) {
    return host.find(':') != std::string::npos && !host.starts_with('[') ? "[" + host + "]" : host;
}

}  // namespace

CurlTransport::CurlTransport(engine::net::TransferTimeouts timeouts) : timeouts_(timeouts) {
    EnsureCurl();
    heard_.store(Ticks(std::chrono::steady_clock::now()));
}

std::chrono::steady_clock::time_point CurlTransport::LastHeard() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(heard_.load()));
}

void CurlTransport::SendMail(const engine::net::MailMessage& mail, std::stop_token stop) {
    if (!IsPlainAddress(mail.from) || !IsPlainAddress(mail.to))
        throw TransportError("the sender or recipient is not a plain mail address");
    if (mail.server.empty() || mail.server.find_first_of("/@?#\r\n\t ") != std::string::npos)
        throw TransportError("the mail server is not a host name");
    if (mail.port < 1 || mail.port > 65535)
        throw TransportError(fmt::format("the mail server port {} is out of range", mail.port));

    Sockets sockets;  // before the handle, which must not outlive it
    Easy easy(curl_easy_init());
    if (!easy)
        throw TransportError("libcurl could not make a handle");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetCommon(easy.get(), timeouts_, "smtp", mail.caFile, errorBuffer, sockets, heard_);
    const std::string url = fmt::format("smtp://{}:{}", UrlHost(mail.server), mail.port);
    Set(easy.get(), CURLOPT_URL, url.c_str());
    // STARTTLS or nothing: a server that does not offer the upgrade gets no login and no
    // mail.
    Set(easy.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    Set(easy.get(), CURLOPT_USERNAME, mail.account.c_str());
    Set(easy.get(), CURLOPT_PASSWORD, mail.password.c_str());
    const std::string from = "<" + mail.from + ">";
    Set(easy.get(), CURLOPT_MAIL_FROM, from.c_str());
    const List recipients = Append(List(), "<" + mail.to + ">");
    Set(easy.get(), CURLOPT_MAIL_RCPT, recipients.get());
    UploadSource source{ComposeMail(mail, std::chrono::system_clock::now())};
    Set(easy.get(), CURLOPT_READFUNCTION, &ReadUpload);
    Set(easy.get(), CURLOPT_READDATA, &source);
    Set(easy.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.text.size()));
    Set(easy.get(), CURLOPT_UPLOAD, 1L);
    Perform(easy.get(), sockets, stop, errorBuffer, {mail.password});
}

void CurlTransport::PostText(const engine::net::TextPost& post, std::stop_token stop) {
    if (post.contentType.find_first_of("\r\n") != std::string::npos)
        throw TransportError("the content type is not one header line");
    Sockets sockets;  // before the handle, which must not outlive it
    Easy easy(curl_easy_init());
    if (!easy)
        throw TransportError("libcurl could not make a handle");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetCommon(easy.get(), timeouts_, "http,https", post.caFile, errorBuffer, sockets, heard_);
    Set(easy.get(), CURLOPT_URL, post.url.c_str());
    Set(easy.get(), CURLOPT_POST, 1L);
    Set(easy.get(), CURLOPT_POSTFIELDS, post.body.data());
    Set(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post.body.size()));
    // No "Expect: 100-continue": the body goes at once instead of after a wait for a
    // server that may never say continue.
    List headers = Append(List(), "Content-Type: " + post.contentType);
    headers = Append(std::move(headers), "Expect:");
    Set(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    Set(easy.get(), CURLOPT_WRITEFUNCTION, &DiscardResponse);
    // A password written into the address stays out of the error text too.
    const std::string credentials(engine::net::Credentials(post.url));
    const std::size_t colon = credentials.find(':');
    Perform(easy.get(), sockets, stop, errorBuffer,
            {credentials, colon == std::string::npos ? "" : credentials.substr(colon + 1)});
}

}  // namespace platform::net
