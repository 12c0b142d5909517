/*
 * Builds, checks and compares the values of the stream's object model. A primitive is reduced to a
 * type and up to 64 raw bits, except a decimal, which keeps its text; reading one back first
 * checks the type and then reverses the conversion. Values wrap primitives, strings and shared
 * pointers to class instances or arrays, and comparing two values descends through those pointers.
 * Bad input to the primitive factories throws std::invalid_argument, while asking a value for the
 * wrong type or an absent member throws FormatError.
 */
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Printable.h"
#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfRecords.h"

namespace {

// A value's bits as another type of the same size (what std::bit_cast does, which not
// every standard library of ours has).
template <class To, class From>
To BitsAs(const From& from) {
    // With different sizes the memcpy below would read past `from` or past `to`, and copying bytes
    // is only defined for trivially copyable types.
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace

namespace engine::nrbf {

std::string_view ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Reached only by a number cast to the enum without being one of its names, such as 4.
    return "unknown";
}

namespace detail {

// Scans once from left to right and accepts only if the scan ends exactly at the end of the text.
// For "-12.50" the index goes to 1 after the sign, 3 after the digits, 4 after the point and 6,
// the length, after the fraction. "", "-", ".5", "5.", "+5" and "1e3" are all refused.
bool IsDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (digits == 0)
        return false;
    // A whole number ends here; this also keeps the index below within the text.
    if (i == text.size())
        return true;
    if (text[i] != '.')
        return false;
    ++i;
    std::size_t fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++fraction;
    }
    return fraction > 0 && i == text.size();
}

}  // namespace detail

// --- Primitive ---------------------------------------------------------------------------

Primitive Primitive::Boolean(bool value) {
    return {PrimitiveType::Boolean, value ? 1u : 0u};
}
Primitive Primitive::Byte(std::uint8_t value) {
    return {PrimitiveType::Byte, value};
}
Primitive Primitive::Char(char16_t value) {
    if (value >= 0xD800 && value <= 0xDFFF) {
        throw std::invalid_argument("a Char cannot hold half of a surrogate pair");
    }
    return {PrimitiveType::Char, value};
}
Primitive Primitive::Decimal(std::string text) {
    if (!detail::IsDecimalText(text)) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a decimal number", text));
    }
    // The bits stay 0, so two decimals compare by text alone: "1.0" and "1.00" are different
    // values.
    Primitive p(PrimitiveType::Decimal, 0);
    p.text_ = std::move(text);
    return p;
}
Primitive Primitive::Double(double value) {
    // Equality therefore goes by bits too: a NaN equals a NaN with the same bits, and 0.0 differs
    // from -0.0.
    return {PrimitiveType::Double, BitsAs<std::uint64_t>(value)};
}
Primitive Primitive::Int16(std::int16_t value) {
    // Going through the unsigned type of the same width keeps the upper bits zero: -1 is stored as
    // 0xFFFF, not as 64 one bits. FromBits demands the same form, so equal values from either
    // route compare equal.
    return {PrimitiveType::Int16, static_cast<std::uint16_t>(value)};
}
Primitive Primitive::Int32(std::int32_t value) {
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(value)};
}
Primitive Primitive::Int64(std::int64_t value) {
    return {PrimitiveType::Int64, static_cast<std::uint64_t>(value)};
}
Primitive Primitive::SByte(std::int8_t value) {
    return {PrimitiveType::SByte, static_cast<std::uint8_t>(value)};
}
Primitive Primitive::Single(float value) {
    return {PrimitiveType::Single, BitsAs<std::uint32_t>(value)};
}
Primitive Primitive::TimeSpan(std::int64_t ticks) {
    return {PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks)};
}
Primitive Primitive::DateTime(std::uint64_t ticksAndKind) {
    return {PrimitiveType::DateTime, ticksAndKind};
}
Primitive Primitive::UInt16(std::uint16_t value) {
    return {PrimitiveType::UInt16, value};
}
Primitive Primitive::UInt32(std::uint32_t value) {
    return {PrimitiveType::UInt32, value};
}
Primitive Primitive::UInt64(std::uint64_t value) {
    return {PrimitiveType::UInt64, value};
}

Primitive Primitive::FromBits(PrimitiveType type, std::uint64_t bits) {
    switch (type) {
        case PrimitiveType::Boolean:
            if (bits > 1)
                throw std::invalid_argument("a Boolean is 0 or 1");
            return {type, bits};
        case PrimitiveType::Char:
            // Taken through the factory so that surrogate halves are refused here as well.
            return Char(static_cast<char16_t>(bits));
        case PrimitiveType::Decimal:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            throw std::invalid_argument(
                fmt::format("{} has no fixed-size encoding", ToString(type)));
        default:
            break;
    }
    const std::size_t size = detail::FixedSize(type);
    // Char, Decimal, Null and String were handled above, so a size of 0 now means a number outside
    // the enum.
    if (size == 0)
        throw std::invalid_argument("not a primitive type");
    // The size test must come first, as shifting a 64-bit value by 64 is undefined. For an Int16,
    // 0x12345 >> 16 leaves 1 and is refused.
    if (size < 8 && (bits >> (size * 8)) != 0) {
        throw std::invalid_argument(fmt::format("too many bits for a {}", ToString(type)));
    }
    return {type, bits};
}

// The match is exact, with no widening: AsInt32 on an Int16 throws.
void Primitive::Expect(PrimitiveType type) const {
    if (type_ != type) {
        throw FormatError(
            fmt::format("expected a {} but found a {}", ToString(type), ToString(type_)));
    }
}

bool Primitive::AsBoolean() const {
    Expect(PrimitiveType::Boolean);
    return bits_ != 0;
}
std::int32_t Primitive::AsInt32() const {
    Expect(PrimitiveType::Int32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_));
}
float Primitive::AsSingle() const {
    Expect(PrimitiveType::Single);
    return BitsAs<float>(static_cast<std::uint32_t>(bits_));
}
const std::string& Primitive::AsDecimalText() const {
    Expect(PrimitiveType::Decimal);
    return text_;
}

// --- Value -------------------------------------------------------------------------------

Value::Value(std::shared_ptr<ClassObject> object) {
    // A null pointer leaves the value null instead of storing an empty pointer, which lets
    // GetClass and the comparison dereference without a check.
    if (object)
        storage_ = std::move(object);
}
Value::Value(std::shared_ptr<ArrayObject> array) {
    if (array)
        storage_ = std::move(array);
}

namespace {
std::string_view KindName(const Value& v) {
    if (v.IsNull())
        return "null";
    if (v.IfPrimitive())
        return "primitive";
    if (v.IfString())
        return "string";
    if (v.IfClass())
        return "class instance";
    return "array";
}
}  // namespace

const Primitive& Value::GetPrimitive(std::string_view what) const {
    if (const Primitive* p = IfPrimitive())
        return *p;
    throw FormatError(fmt::format("{} must be a primitive, not a {}", what, KindName(*this)));
}
const std::string& Value::GetString(std::string_view what) const {
    if (const std::string* s = IfString())
        return *s;
    throw FormatError(fmt::format("{} must be a string, not a {}", what, KindName(*this)));
}
const ClassObject& Value::GetClass(std::string_view what) const {
    // The first star reaches the shared pointer inside the variant, the second the object it
    // points to. The result is a reference, so the object must outlive its use.
    if (const auto* c = IfClass())
        return **c;
    throw FormatError(fmt::format("{} must be a class instance, not a {}", what, KindName(*this)));
}
const ArrayObject& Value::GetArray(std::string_view what) const {
    if (const auto* a = IfArray())
        return **a;
    throw FormatError(fmt::format("{} must be an array, not a {}", what, KindName(*this)));
}

// Instances and arrays compare their contents, whose values come back here, so the recursion is as
// deep as the graph and relies on it having no loops. Sharing is not compared: one object used
// twice equals two equal copies.
bool operator==(const Value& a, const Value& b) {
    if (a.storage_.index() != b.storage_.index())
        return false;
    if (const auto* ca = a.IfClass()) {
        const auto& cb = *b.IfClass();
        // The same object on both sides is equal without a descent into it.
        return *ca == cb || **ca == *cb;
    }
    if (const auto* aa = a.IfArray()) {
        const auto& ab = *b.IfArray();
        return *aa == ab || **aa == *ab;
    }
    // Only null, primitives and strings get here; for the pointer kinds this would compare
    // addresses.
    return a.storage_ == b.storage_;
}

// --- ClassObject, ArrayObject ------------------------------------------------------------

ClassObject& ClassObject::Add(std::string name, MemberType type, Value value) {
    // Growing the vector can move the members, so pointers from Find and references from Get must
    // not be kept across an Add. Names are not checked for repeats; Find returns the first match.
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return *this;
}

const Member* ClassObject::Find(std::string_view name) const {
    for (const Member& m : members) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

const Value& ClassObject::Get(std::string_view name) const {
    if (const Member* m = Find(name))
        return m->value;
    throw FormatError(
        fmt::format("{} has no member \"{}\"", Printable(className), Printable(name)));
}

std::shared_ptr<ArrayObject> ArrayObject::Single(MemberType elementType,
                                                 std::vector<Value> elements) {
    auto array = std::make_shared<ArrayObject>();
    array->shape = ArrayShape::Single;
    // The length has to be taken before the elements are moved away below. The lower bounds stay
    // empty, as this shape has none.
    array->lengths = {static_cast<std::int32_t>(elements.size())};
    array->elementType = std::move(elementType);
    array->elements = std::move(elements);
    return array;
}

}  // namespace engine::nrbf
