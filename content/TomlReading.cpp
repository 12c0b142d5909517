/*
 * Reads TOML and turns what does not fit into a ContentError that names the file and, where there
 * is a place to point at, the line and column. ParseFile and ParseText give a table, CheckKeys
 * turns down unknown keys, and the Require functions fetch one value of a given type. The errors
 * with a position are built by At, which Fail throws for a node.
 */
#include "content/TomlReading.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "content/ShownText.h"

namespace glissade::toml_reading {

namespace {

ContentError At(const std::filesystem::path& file, const toml::source_region& where,
                const std::string& what) {
    return ContentError(file, static_cast<int>(where.begin.line),
                        static_cast<int>(where.begin.column), what);
}

}  // namespace

toml::table ParseFile(const std::filesystem::path& file) {
    // Checked first, so that a missing file or a folder gets a plain message without a line and
    // column.
    if (!std::filesystem::is_regular_file(file)) {
        throw ContentError(file, "no such file");
    }
    try {
        return toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        throw At(file, e.source(), std::string(e.description()));
    }
}

toml::table ParseText(std::string_view text, const std::filesystem::path& name) {
    try {
        // The name is used only to label errors; nothing is read from it.
        return toml::parse(text, name.string());
    } catch (const toml::parse_error& e) {
        throw At(name, e.source(), std::string(e.description()));
    }
}

void Fail(const std::filesystem::path& file, const toml::node& at, const std::string& what) {
    // Does not return. The callers rely on that: they use a value right after Fail would have
    // turned down its type.
    throw At(file, at.source(), what);
}

void CheckKeys(const std::filesystem::path& file, const toml::table& table,
               std::initializer_list<std::string_view> known, std::string_view where) {
    // The span only points into the list, which lives until this call is over.
    CheckKeys(file, table, std::span<const std::string_view>(known.begin(), known.size()), where);
}

void CheckKeys(const std::filesystem::path& file, const toml::table& table,
               std::span<const std::string_view> known, std::string_view where) {
    // Stops at the first unknown key. The message lists the known ones, so a misspelt key can be
    // put right from it.
    for (const auto& [key, value] : table) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || key.str() == k;
        if (!ok) {
            std::string list;
            for (std::string_view k : known)
                list += fmt::format("{}'{}'", list.empty() ? "" : ", ", k);
            Fail(file, value,
                 fmt::format("unknown key {} in {} (known keys: {})", Shown(key.str()), where,
                             list));
        }
    }
}

std::string RequireString(const std::filesystem::path& file, const toml::table& table,
                          std::string_view key) {
    const toml::node* node = table.get(key);
    // A missing key has no node of its own, so the error points at the table that should hold it.
    if (!node)
        throw At(file, table.source(), fmt::format("missing key '{}'", key));
    if (!node->is_string())
        Fail(file, *node, fmt::format("'{}' must be a string", key));
    return std::string(node->as_string()->get());
}

std::string OptionalString(const std::filesystem::path& file, const toml::table& table,
                           std::string_view key, std::string fallback) {
    // The fallback stands in only for a missing key. A key that is there with another type still
    // fails in RequireString.
    return table.contains(key) ? RequireString(file, table, key) : std::move(fallback);
}

std::int64_t RequireInteger(const std::filesystem::path& file, const toml::table& table,
                            std::string_view key) {
    const toml::node* node = table.get(key);
    if (!node)
        throw At(file, table.source(), fmt::format("missing key '{}'", key));
    if (!node->is_integer())
        Fail(file, *node, fmt::format("'{}' must be a whole number", key));
    return node->as_integer()->get();
}

double RequireNumber(const std::filesystem::path& file, const toml::table& table,
                     std::string_view key) {
    const toml::node* node = table.get(key);
    if (!node)
        throw At(file, table.source(), fmt::format("missing key '{}'", key));
    // A whole number is taken as well, so 2 reads as 2.0 and need not be written with a point.
    if (node->is_integer())
        return static_cast<double>(node->as_integer()->get());
    if (!node->is_floating_point())
        Fail(file, *node, fmt::format("'{}' must be a number", key));
    return node->as_floating_point()->get();
}

engine::Color ParseColor(const std::filesystem::path& file, const toml::node& node) {
    const auto* text = node.as_string();
    // A node that is no string becomes an empty text, which fails the length test below and gets
    // the same message.
    const std::string value = text ? std::string(text->get()) : std::string();
    const bool shapeOk = (value.size() == 7 || value.size() == 9) && value[0] == '#' &&
                         std::all_of(value.begin() + 1, value.end(),
                                     [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!shapeOk)
        Fail(file, node, "a colour is written \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Reads two hex digits as 0 to 1; the check above leaves stoi nothing it could fail on.
    // "#FF8000" gives 255, 128 and 0, so 1.0, about 0.502 and 0.0, with an alpha of 1.0 as no
    // fourth pair is given.
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(value.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), value.size() == 9 ? channel(7) : 1.0f};
}

}  // namespace glissade::toml_reading
