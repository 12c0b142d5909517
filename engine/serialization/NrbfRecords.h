#pragma once

// Record tags and small helpers shared by the reader and the writer; not part of the
// serialization interface.

#include <cstddef>
#include <cstdint>

#include "engine/serialization/Nrbf.h"

namespace engine::nrbf::detail {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// The size in bytes of a fixed-size primitive, or 0 for Char and Decimal, whose encodings
// vary in length, and for the two types that are never values.
constexpr std::size_t FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return 0;
    }
    return 0;
}

// Types a primitive value may have (Null and String only describe types).
constexpr bool IsValueCode(std::uint8_t code) {
    return (code >= 1 && code <= 16 && code != 4);
}

// Whether a decimal's text is in the invariant form .NET writes: an optional minus sign,
// digits, and an optional fraction.
bool IsDecimalText(std::string_view text);

// Stream-level upper bound on the rank of an array, as .NET allows.
inline constexpr std::int32_t kMaxRank = 32;

}  // namespace engine::nrbf::detail
