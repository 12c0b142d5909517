/*
 * Supplies a readable machine name and random identifiers as text. The model name comes from the
 * kernel's DMI entry, is trimmed and checked against known filler values, and falls back to uname.
 * GUID making is split in two: one half draws random words, the other turns words into text and
 * gives the same text for the same words.
 */
#include "engine/io/Device.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <array>
#include <fstream>
#include <random>

namespace engine {

namespace {

std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool Placeholder(const std::string& name) {
    // Firmware that never had a name filled in reports one of these.
    for (const char* p :
         {"To be filled by O.E.M.", "System Product Name", "Default string", "None"}) {
        if (name == p)
            return true;
    }
    return name.empty();
}

}  // namespace

std::string DeviceModel() {
    std::ifstream in("/sys/class/dmi/id/product_name");
    std::string name;
    // A missing or unreadable entry leaves the name empty, which Placeholder counts as no name.
    if (in)
        std::getline(in, name);
    name = Trimmed(name);
    if (!Placeholder(name))
        return name;
    utsname system{};
    if (::uname(&system) == 0)
        return fmt::format("Linux {}", system.machine);
    return "Linux";
}

std::string NewGuid() {
    std::random_device entropy;
    std::array<std::uint32_t, 4> words{};
    for (std::uint32_t& word : words)
        word = static_cast<std::uint32_t>(entropy());
    return GuidFromWords(words);
}

std::string GuidFromWords(const std::array<std::uint32_t, 4>& words) {
    std::array<unsigned char, 16> bytes{};
    // Each word gives up its lowest byte first, whatever the host's byte order: a first word of
    // 0x11223344 makes the text start with "44332211".
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

}  // namespace engine
