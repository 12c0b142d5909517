/*
 * Describes the Linux machine and the running process, and makes random version 4 GUIDs. The model
 * name comes from the DMI product file, with uname as the fallback. Memory bounds combine
 * sysconf's physical size with the process's resource limits, less what /proc/self/status shows in
 * use. Nothing is kept between calls, so the system is asked afresh each time.
 */
#include "engine/io/Device.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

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
    if (in)
        std::getline(in, name);
    // Trimming comes first because Placeholder compares whole strings. An unreadable file leaves
    // the name empty, which also counts as a placeholder and leads to uname.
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
    // Takes each word's lowest byte first, whatever the machine's byte order: a first word of
    // 0x11223344 makes the text start with 44332211.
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

std::string ByteSizeText(std::uint64_t bytes) {
    const double mib = static_cast<double>(bytes) / (1024.0 * 1024.0);
    // Units step by 1024, so 1536 MiB reads "1.5 GB".
    if (mib >= 1024.0)
        return fmt::format("{:.1f} GB", mib / 1024.0);
    return fmt::format("{:.0f} MB", mib);
}

namespace {

// A figure of /proc/self/status in bytes ("VmSize:   123 kB"), or 0.
std::uint64_t ProcessStatus(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The colon is part of the match, so a key that is only the beginning of a longer field
        // name does not match.
        if (line.rfind(key + ":", 0) != 0)
            continue;
        std::istringstream fields(line.substr(key.size() + 1));
        std::uint64_t kib = 0;
        fields >> kib;
        return kib * 1024;
    }
    return 0;
}

}  // namespace

std::vector<MemoryBound> MemoryBounds() {
    std::vector<MemoryBound> bounds;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which would turn into a huge unsigned size.
    if (pages > 0 && pageSize > 0) {
        const std::uint64_t physical =
            static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
        bounds.push_back(
            {physical, false, fmt::format("the machine's {} of memory", ByteSizeText(physical))});
    }
    const auto limit = [&](int resource, const char* status, const char* name) {
        rlimit bound{};
        if (::getrlimit(resource, &bound) != 0 || bound.rlim_cur == RLIM_INFINITY)
            return;
        const std::uint64_t cap = bound.rlim_cur;
        const std::uint64_t used = ProcessStatus(status);
        // The bound is what remains: a 4 GiB cap with 1 GiB used gives 3 GiB. Both values are
        // unsigned, so use above the cap must give 0 instead of wrapping round.
        bounds.push_back({cap > used ? cap - used : 0, true,
                          fmt::format("the {} limit of {} ({} of it in use)", name,
                                      ByteSizeText(cap), ByteSizeText(used))});
    };
    limit(RLIMIT_AS, "VmSize", "address-space");
    limit(RLIMIT_DATA, "VmData", "data");
    return bounds;
}

}  // namespace engine
