#pragma once

// Helpers for reading our TOML data files with errors that point at the fault.
// Only content/ includes this; the toml++ header is heavy.

#include <toml++/toml.h>

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "content/ContentError.h"
#include "engine/core/Math.h"

namespace glissade::toml_reading {

// Parses the file; a syntax error becomes a ContentError at its place.
toml::table ParseFile(const std::filesystem::path& file);
toml::table ParseText(std::string_view text, const std::filesystem::path& name);

[[noreturn]] void Fail(const std::filesystem::path& file, const toml::node& at,
                       const std::string& what);

// Rejects keys outside `known`, so that a misspelt key is reported instead of ignored.
void CheckKeys(const std::filesystem::path& file, const toml::table& table,
               std::initializer_list<std::string_view> known, std::string_view where);
void CheckKeys(const std::filesystem::path& file, const toml::table& table,
               std::span<const std::string_view> known, std::string_view where);

std::string RequireString(const std::filesystem::path& file, const toml::table& table,
                          std::string_view key);
std::string OptionalString(const std::filesystem::path& file, const toml::table& table,
                           std::string_view key, std::string fallback);
std::int64_t RequireInteger(const std::filesystem::path& file, const toml::table& table,
                            std::string_view key);
double RequireNumber(const std::filesystem::path& file, const toml::table& table,
                     std::string_view key);
// "#RRGGBB" or "#RRGGBBAA".
engine::Color ParseColor(const std::filesystem::path& file, const toml::node& node);

}  // namespace glissade::toml_reading
