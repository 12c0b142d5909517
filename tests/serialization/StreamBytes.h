#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf::testing {

// Assembles a stream by hand, record by record, for streams our writer would not produce.
class StreamBytes {
  public:
    StreamBytes& U8(std::uint8_t value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    StreamBytes& I32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
    StreamBytes& Raw(std::string_view bytes) {
        bytes_.append(bytes);
        return *this;
    }
    // A length-prefixed string.
    StreamBytes& Str(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t group = length & 0x7F;
            length >>= 7;
            if (length != 0)
                group |= 0x80;
            U8(group);
        } while (length != 0);
        return Raw(text);
    }

    StreamBytes& Header(std::int32_t rootId) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBytes& Library(std::int32_t id, std::string_view name) {
        return U8(12).I32(id).Str(name);
    }
    StreamBytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
    StreamBytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    StreamBytes& Null() { return U8(10); }
    StreamBytes& End() { return U8(11); }
    // The start of a ClassWithMembersAndTypes (5) or SystemClassWithMembersAndTypes (4), up
    // to the member names; the member types, library id and values follow.
    StreamBytes& ClassStart(std::uint8_t record, std::int32_t id, std::string_view name,
                            std::initializer_list<std::string_view> members) {
        U8(record).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (std::string_view m : members)
            Str(m);
        return *this;
    }

    const std::string& str() const { return bytes_; }

  private:
    std::string bytes_;
};

}  // namespace engine::nrbf::testing
