#pragma once

// The .NET binary-formatter stream format ("NRBF"): an object model, a reader that takes
// any well-formed stream apart and a writer that lays a graph out record by record in the
// same order, with the same ids, as the .NET formatter does.
//
// The model is a graph of values. Class instances and arrays are shared through pointers
// and may be referenced from several places; strings are plain values (the writer writes
// each distinct string once and refers back to it). Graphs are acyclic: the reader rejects
// streams whose references loop, as nothing we store needs them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// A stream that is damaged, truncated, over a limit or not what the caller expected.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,    // only in type descriptions, never as a value
    String = 18,  // only in type descriptions, never as a value
};

// How a member or an array element is declared in the stream.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,  // a class of the system library, by name
    Class = 4,        // a class of a named library
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

std::string_view ToString(PrimitiveType type);

// One primitive value, kept as the bits the stream holds so that every value, NaNs
// included, reads and writes back unchanged.
class Primitive {
  public:
    static Primitive Boolean(bool value);
    static Primitive Byte(std::uint8_t value);
    static Primitive Char(char16_t value);       // not a surrogate half
    static Primitive Decimal(std::string text);  // invariant text such as "-12.50"
    static Primitive Double(double value);
    static Primitive Int16(std::int16_t value);
    static Primitive Int32(std::int32_t value);
    static Primitive Int64(std::int64_t value);
    static Primitive SByte(std::int8_t value);
    static Primitive Single(float value);
    static Primitive TimeSpan(std::int64_t ticks);
    static Primitive DateTime(std::uint64_t ticksAndKind);
    static Primitive UInt16(std::uint16_t value);
    static Primitive UInt32(std::uint32_t value);
    static Primitive UInt64(std::uint64_t value);
    // From the raw bits of a fixed-size type, or from the text of a Decimal.
    static Primitive FromBits(PrimitiveType type, std::uint64_t bits);

    PrimitiveType Type() const { return type_; }
    std::uint64_t Bits() const { return bits_; }

    // The value as the given type; FormatError when it is of another type.
    bool AsBoolean() const;
    std::int32_t AsInt32() const;
    float AsSingle() const;
    const std::string& AsDecimalText() const;

    friend bool operator==(const Primitive&, const Primitive&) = default;

  private:
    Primitive(PrimitiveType type, std::uint64_t bits) : type_(type), bits_(bits) {}
    void Expect(PrimitiveType type) const;

    PrimitiveType type_ = PrimitiveType::Int32;
    std::uint64_t bits_ = 0;
    std::string text_;  // Decimal only
};

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string libraryName;                        // Class

    static MemberType OfPrimitive(PrimitiveType type) {
        return {BinaryType::Primitive, type, {}, {}};
    }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static MemberType ObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}};
    }
    static MemberType StringArray() {
        return {BinaryType::StringArray, PrimitiveType::Null, {}, {}};
    }
    static MemberType PrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }

    friend bool operator==(const MemberType&, const MemberType&) = default;
};

class ClassObject;
class ArrayObject;

// Null, a primitive, a string, a class instance or an array.
class Value {
  public:
    Value() = default;
    Value(Primitive primitive) : storage_(std::move(primitive)) {}
    Value(std::string text) : storage_(std::move(text)) {}
    Value(const char* text) : storage_(std::string(text)) {}
    Value(std::shared_ptr<ClassObject> object);
    Value(std::shared_ptr<ArrayObject> array);

    bool IsNull() const { return std::holds_alternative<std::monostate>(storage_); }
    const Primitive* IfPrimitive() const { return std::get_if<Primitive>(&storage_); }
    const std::string* IfString() const { return std::get_if<std::string>(&storage_); }
    const std::shared_ptr<ClassObject>* IfClass() const {
        return std::get_if<std::shared_ptr<ClassObject>>(&storage_);
    }
    const std::shared_ptr<ArrayObject>* IfArray() const {
        return std::get_if<std::shared_ptr<ArrayObject>>(&storage_);
    }

    // The value as the given kind; FormatError (naming `what`) when it is another.
    const Primitive& GetPrimitive(std::string_view what) const;
    const std::string& GetString(std::string_view what) const;
    const ClassObject& GetClass(std::string_view what) const;
    const ArrayObject& GetArray(std::string_view what) const;

    // Deep comparison of the graphs.
    friend bool operator==(const Value& a, const Value& b);

  private:
    std::variant<std::monostate, Primitive, std::string, std::shared_ptr<ClassObject>,
                 std::shared_ptr<ArrayObject>>
        storage_;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
    friend bool operator==(const Member&, const Member&) = default;
};

// An instance of a class or struct, with its members in stream order.
class ClassObject {
  public:
    ClassObject() = default;
    ClassObject(std::string className, std::string libraryName)
        : className(std::move(className)), libraryName(std::move(libraryName)) {}

    std::string className;
    std::string libraryName;  // empty for the system library
    std::vector<Member> members;
    // A struct: written inline where it is used, as .NET writes value types.
    bool valueType = false;
    // The stream records the members' types; without them every member value is a record.
    bool typed = true;

    ClassObject& Add(std::string name, MemberType type, Value value);
    const Member* Find(std::string_view name) const;
    // FormatError when there is no such member.
    const Value& Get(std::string_view name) const;

    friend bool operator==(const ClassObject&, const ClassObject&) = default;
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// An array of any rank; elements in row-major order.
class ArrayObject {
  public:
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension for the offset shapes only
    MemberType elementType;
    std::vector<Value> elements;

    // A zero-based one-dimensional array.
    static std::shared_ptr<ArrayObject> Single(MemberType elementType, std::vector<Value> elements);

    friend bool operator==(const ArrayObject&, const ArrayObject&) = default;
};

// Bounds on what a stream may make the reader do.
struct ReadLimits {
    std::size_t maxBytes = 8u << 20;
    // Members, elements, member names and records together.
    std::size_t maxItems = 1u << 18;
    // Records nested inside records, and references followed from the root.
    int maxDepth = 64;
    // Bytes of names and strings in the graph read, counting every copy: each instance
    // of a class holds its member names, each member that refers to a string its text.
    std::size_t maxText = 64u << 20;
};

// The root of the stream. Throws FormatError for anything that is not a well-formed
// stream within the limits.
Value Read(std::string_view bytes, const ReadLimits& limits = {});

// The stream for a graph rooted at a class instance, an array or a string. Throws
// std::invalid_argument for a graph that cannot be written (a member value that does not
// fit its declared type, value types nested too deeply, an array whose sizes disagree).
std::string Write(const Value& root);

}  // namespace engine::nrbf
