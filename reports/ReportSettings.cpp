/*
 * Reads the report settings from a TOML file and throws a ReportSettingsError at the first thing
 * that does not fit. ReadReportSettings loads the file under a size limit, parses it, and then
 * goes through the [mail] table, the [log_server] table and the ca_file key in turn. The local
 * Reader does the checks on keys and values, and its Fail puts the file and position in front of
 * the message. A table's unknown keys are refused before its values are read.
 */
#include "reports/ReportSettings.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "engine/io/Files.h"
#include "engine/net/UrlText.h"

namespace glissade {

namespace {

// A few lines of settings; a file anywhere near this large is something else.
constexpr std::size_t kMaxReportSettingsBytes = 1u << 20;

// Keeps only the path, for its messages. The tables and nodes it is given or hands back belong to
// the parsed root, which must outlive their use.
class Reader {
  public:
    explicit Reader(std::filesystem::path file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const toml::source_region& where, const std::string& what) const {
        if (where.begin.line == 0)
            throw ReportSettingsError(fmt::format("{}: {}", file_.string(), what));
        throw ReportSettingsError(fmt::format("{}:{}:{}: {}", file_.string(), where.begin.line,
                                              where.begin.column, what));
    }

    // A misspelt key is an error and not silently ignored: 'prot' in [mail] is reported together
    // with the keys allowed there. The message names the key but not its value.
    void CheckKeys(const toml::table& table, std::initializer_list<std::string_view> known,
                   std::string_view where) const {
        for (const auto& [key, value] : table) {
            bool ok = false;
            for (const std::string_view k : known)
                ok = ok || key.str() == k;
            if (ok)
                continue;
            std::string list;
            for (const std::string_view k : known)
                list += fmt::format("{}'{}'", list.empty() ? "" : ", ", k);
            Fail(value.source(),
                 fmt::format("unknown key '{}' in {} (known keys: {})", key.str(), where, list));
        }
    }

    const toml::table* OptionalTable(const toml::table& table, std::string_view key) const {
        const toml::node* node = table.get(key);
        if (!node)
            return nullptr;
        // A key of the right name but another type, such as mail = "x", is an error and does not
        // count as absent.
        if (!node->is_table())
            Fail(node->source(), fmt::format("'{}' must be a table ([{}])", key, key));
        return node->as_table();
    }

    // Never quotes the value: it may be the password.
    std::string String(const toml::table& table, std::string_view key, std::string_view where,
                       bool required = true) const {
        const toml::node* node = table.get(key);
        if (!node) {
            // A key that is not required gives an empty string when it is missing, which the
            // caller cannot tell from an empty value.
            if (required)
                Fail(table.source(), fmt::format("missing key '{}' in {}", key, where));
            return {};
        }
        if (!node->is_string())
            Fail(node->source(), fmt::format("'{}' in {} must be a string", key, where));
        std::string value(node->as_string()->get());
        if (required && value.empty())
            Fail(node->source(), fmt::format("'{}' in {} is empty", key, where));
        // Refuses bytes below 0x20 and 0x7f, so a tab or a line break fails. Without the cast,
        // bytes of UTF-8 letters from 0x80 up would be negative where char is signed, and would
        // fail as well.
        for (const char c : value) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                Fail(node->source(),
                     fmt::format("'{}' in {} holds a control character (a line break?)", key,
                                 where));
        }
        return value;
    }

    int Port(const toml::table& table, std::string_view where) const {
        const toml::node* node = table.get("port");
        // The port is the one key of [mail] that may be left out.
        if (!node)
            return 587;
        // value_exact does not convert, so 587.0 and "587" are refused like a number out of range.
        // The range is checked in 64 bits, before the cast to int.
        const std::optional<std::int64_t> port = node->value_exact<std::int64_t>();
        if (!port || *port < 1 || *port > 65535)
            Fail(node->source(),
                 fmt::format("'port' in {} must be a whole number from 1 to 65535", where));
        return static_cast<int>(*port);
    }

    void CheckAddress(const toml::table& table, std::string_view key, const std::string& address,
                      std::string_view where) const {
        // Needs at least one character on each side of the first '@' and none of the listed ones
        // anywhere: a@b passes; @b, a@ and <a@b> do not.
        const std::size_t at = address.find('@');
        const bool plain = at != std::string::npos && at > 0 && at + 1 < address.size() &&
                           address.find_first_of(" <>,;\"") == std::string::npos;
        // The key must be present in the table, since its node is used unchecked; String has made
        // sure of that for a required key.
        if (!plain)
            Fail(table.get(key)->source(),
                 fmt::format("'{}' in {} must be a mail address (name@host), not '{}'", key, where,
                             address));
    }

    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
};

}  // namespace

std::filesystem::path ReportSettingsFile(const std::filesystem::path& dataFolder,
                                         const std::optional<std::filesystem::path>& given) {
    // A given path is used as it stands and is not put under dataFolder.
    return given ? *given : dataFolder / kReportSettingsFileName;
}

ReportSettings ReadReportSettings(const std::filesystem::path& file) {
    const Reader reader(file);
    const engine::FileRead read = engine::ReadFileLimited(file, kMaxReportSettingsBytes);
    if (read.error == engine::FileReadError::Missing)
        throw ReportSettingsError(fmt::format("{}: no such file", file.string()));
    if (!read.Ok())
        throw ReportSettingsError(fmt::format("{} {}", file.string(), read.Describe()));
    std::error_code error;
    toml::table root;
    // A syntax error goes through Fail as well, so it carries file, line and column like the later
    // checks.
    try {
        root = toml::parse(read.bytes, file.string());
    } catch (const toml::parse_error& e) {
        reader.Fail(e.source(), std::string(e.description()));
    }

    reader.CheckKeys(root, {"mail", "log_server", "ca_file"}, "the file");
    ReportSettings settings;
    if (const toml::table* mail = reader.OptionalTable(root, "mail")) {
        reader.CheckKeys(*mail, {"host", "port", "account", "password", "report_address"},
                         "[mail]");
        MailReportSettings m;
        m.host = reader.String(*mail, "host", "[mail]");
        // Refuses a whole URL or a host with its port attached, as the port has a key of its own.
        // The message leaves out any credentials the value carries.
        if (m.host.find_first_of("/@?#: ") != std::string::npos)
            reader.Fail(mail->get("host")->source(),
                        fmt::format("'host' in [mail] must be a host name, not '{}'",
                                    engine::net::WithoutCredentials(m.host)));
        m.port = reader.Port(*mail, "[mail]");
        m.account = reader.String(*mail, "account", "[mail]");
        m.password = reader.String(*mail, "password", "[mail]");
        m.reportAddress = reader.String(*mail, "report_address", "[mail]");
        reader.CheckAddress(*mail, "report_address", m.reportAddress, "[mail]");
        // Set only after every key of the table has passed, so settings.mail having a value means
        // the route is complete.
        settings.mail = std::move(m);
    }
    if (const toml::table* server = reader.OptionalTable(root, "log_server")) {
        reader.CheckKeys(*server, {"url"}, "[log_server]");
        std::string url = reader.String(*server, "url", "[log_server]");
        // The comparison is case-sensitive: a scheme in capitals is refused.
        if (!url.starts_with("https://") && !url.starts_with("http://"))
            reader.Fail(server->get("url")->source(),
                        fmt::format("'url' in [log_server] must start with https:// (or "
                                    "http://), not '{}'",
                                    engine::net::WithoutCredentials(url)));
        // Removes every trailing slash, as LevelLogSend appends "/Log": a url ending in logs// is
        // kept with logs at its end and is posted to as logs/Log.
        while (url.ends_with('/'))
            url.pop_back();
        settings.logServerUrl = std::move(url);
    }
    // A file may leave out either table but not both. The empty region has no line, so this
    // message carries no position.
    if (!settings.mail && !settings.logServerUrl)
        reader.Fail({}, "neither [mail] nor [log_server] is set, so nothing could be sent");
    if (root.contains("ca_file")) {
        std::filesystem::path ca = reader.String(root, "ca_file", "the file");
        // A relative path counts from the settings file's folder, not the working directory:
        // ca.pem named in conf/report.toml means conf/ca.pem.
        if (ca.is_relative())
            ca = file.parent_path() / ca;
        // This overload reports trouble through `error` and returns false where the other would
        // throw, so a path that cannot be examined gets the same message as a missing file.
        if (!std::filesystem::is_regular_file(ca, error))
            reader.Fail(root.get("ca_file")->source(),
                        fmt::format("'ca_file' names no file: {}", ca.string()));
        settings.caFile = std::move(ca);
    }
    return settings;
}

}  // namespace glissade
