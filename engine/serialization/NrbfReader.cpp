// Reads a stream in two passes: the records into a table of raw objects by id, then the
// graph from the root, resolving references. Every count, length and id comes from the
// file, so each is checked before it is used, and everything the reader keeps is charged
// against the item budget of ReadLimits before it is allocated.

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/Printable.h"
#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfRecords.h"

namespace engine::nrbf {
namespace {

using detail::RecordType;

// Walks the input bytes front to back. The position never passes the end, because each read calls
// Need before it advances, and that keeps the subtraction in Remaining from wrapping.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Offset() const { return pos_; }

    // Throws unless `count` more bytes are there; `what` names the item being read for the
    // message.
    void Need(std::size_t count, std::string_view what) const {
        if (Remaining() < count) {
            throw FormatError(fmt::format("the stream ends inside {} (byte {})", what, pos_));
        }
    }
    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint64_t Bits(std::size_t size, std::string_view what) {
        Need(size, what);
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // The lowest byte comes first, whatever the byte order of the machine: the bytes 01 02
            // give 0x0201. The widening before the shift matters, since shifting an int by 32 or
            // more would be undefined.
            bits |= std::uint64_t{static_cast<std::uint8_t>(bytes_[pos_ + i])} << (8 * i);
        }
        pos_ += size;
        return bits;
    }
    std::int32_t I32(std::string_view what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4, what)));
    }
    // A length-prefixed UTF-8 string: the length in 7-bit groups, low group first.
    std::string String(std::string_view what) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = U8(what);
            // The fifth byte may add only three bits, which caps the length at 0x7FFFFFFF. The
            // test also catches a set continuation bit, so the loop ends here at the latest and
            // the shift stays below 32.
            if (shift == 28 && b > 0x07) {
                throw FormatError(
                    fmt::format("the length of {} is out of range (byte {})", what, pos_ - 1));
            }
            // Each byte gives its low seven bits, and its top bit says whether another follows. AC
            // 02 is 0x2C plus 2 << 7, or 300.
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0)
                break;
        }
        // Checked before the copy, so a huge claimed length fails without allocating anything.
        Need(length, what);
        std::string text(bytes_.substr(pos_, length));
        pos_ += length;
        return text;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Points to an object by id rather than by pointer, since the target may come later in the stream.
struct RawRef {
    std::int32_t id;
    bool nested;  // the record stood in place of the value, rather than being referenced
};
using RawValue = std::variant<std::monostate, Primitive, RawRef>;

// The layout of a class, kept once and shared by the objects whose records refer to it. The names
// and types are parallel lists of equal length.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // Object for each member when untyped
    // When false, the stream gave no member types, so even a primitive member arrives as a record
    // of its own.
    bool typed = true;
    std::size_t textSize = 0;  // of the names above, copied into each instance built
};

std::size_t TextSize(const MemberType& type) {
    return type.className.size() + type.libraryName.size();
}

struct RawString {
    std::string text;
};
// The values line up by position with the member names of the layout at index `meta` in metas_.
struct RawClass {
    std::size_t meta = 0;
    std::vector<RawValue> values;
};
struct RawArray {
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    MemberType elementType;
    std::vector<RawValue> elements;
};
// One slot of the object table, filled in the first pass and turned into a Value in the second.
struct RawObject {
    std::int32_t id = 0;
    bool nested = false;
    // Empty between Define and the end of the object's own record, because nested objects are read
    // in between.
    std::variant<std::monostate, RawString, RawClass, RawArray> body;
    // Building marks an object whose children are still being resolved; meeting it again in that
    // state means a cycle.
    enum class State : std::uint8_t { Unbuilt, Building, Built } state = State::Unbuilt;
    // The finished value, handed out again at later references so that they share one instance.
    Value built;
};

bool IsArrayType(BinaryType type) {
    return type == BinaryType::ObjectArray || type == BinaryType::StringArray ||
           type == BinaryType::PrimitiveArray;
}

bool IsArrayRecord(RecordType type) {
    return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
           type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

bool IsClassRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
           type == RecordType::ClassWithMembers ||
           type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes;
}

// Holds the state of one reading: the tables fill up and the budgets are used up as it goes, so a
// Reader serves for a single Run.
class Reader {
  public:
    Reader(std::string_view bytes, const ReadLimits& limits) : in_(bytes), limits_(limits) {}

    Value Run() {
        const std::int32_t rootId = ReadHeader();
        for (;;) {
            const RecordType type = NextRecord("a record");
            if (type == RecordType::MessageEnd)
                break;
            // Nulls, references and typed primitives make sense only as the value of a member or
            // element, so they are refused at the top level.
            if (!IsClassRecord(type) && !IsArrayRecord(type) &&
                type != RecordType::BinaryObjectString) {
                // NextRecord has just consumed the type byte, so the offset less one is where the
                // record starts.
                throw FormatError(fmt::format("record type {} cannot stand on its own (byte {})",
                                              static_cast<int>(type), in_.Offset() - 1));
            }
            ReadObject(type, 0, false);
        }
        if (in_.Remaining() != 0) {
            throw FormatError(
                fmt::format("{} bytes follow the end of the stream", in_.Remaining()));
        }
        // This has to wait for the end of the stream, since a reference may point forward to an
        // object defined later.
        CheckReferences();
        return Build(rootId, 0);
    }

  private:
    void Charge(std::size_t count) {
        // Written as a subtraction so that it cannot overflow; items_ never exceeds the limit, so
        // the right side cannot wrap. With a limit of 100 and 90 used, 10 more pass and 11 throw.
        if (count > limits_.maxItems - items_) {
            throw FormatError(
                fmt::format("the stream holds more than the {} items allowed", limits_.maxItems));
        }
        items_ += count;
    }

    // Text copied into the model: a class's names go into each of its instances and a
    // string into each member that refers to it, so a small stream can ask for a lot.
    void ChargeText(std::size_t size) {
        if (size > limits_.maxText - text_) {
            throw FormatError(
                fmt::format("the stream expands to more than the {} bytes of text "
                            "allowed",
                            limits_.maxText));
        }
        text_ += size;
    }

    std::int32_t ReadHeader() {
        if (in_.U8("the header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            throw FormatError("not a binary-formatter stream: no header record");
        }
        const std::int32_t rootId = in_.I32("the header");
        in_.I32("the header");  // the id of the remoting headers, unused outside messages
        const std::int32_t major = in_.I32("the header");
        const std::int32_t minor = in_.I32("the header");
        if (major != 1 || minor != 0) {
            throw FormatError(fmt::format("unknown stream version {}.{}", major, minor));
        }
        // Ids of zero or below are refused here as they are for references, so the root cannot be
        // an object with a negative id.
        if (rootId <= 0)
            throw FormatError(fmt::format("the root id {} is not positive", rootId));
        return rootId;
    }

    // The next record's type, after any library records before it.
    RecordType NextRecord(std::string_view what) {
        for (;;) {
            const std::size_t at = in_.Offset();
            const std::uint8_t code = in_.U8(what);
            const auto type = static_cast<RecordType>(code);
            // Libraries may turn up before any record, even between a member and its value, so
            // they are absorbed here and callers never see them.
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (type == RecordType::MethodCall || type == RecordType::MethodReturn) {
                throw FormatError(fmt::format("remoting messages are not supported (byte {})", at));
            }
            if (code > static_cast<std::uint8_t>(RecordType::ArraySingleString) ||
                type == RecordType::SerializedStreamHeader) {
                throw FormatError(fmt::format("unknown record type {} (byte {})", code, at));
            }
            return type;
        }
    }

    void ReadLibrary() {
        const std::int32_t id = in_.I32("a library record");
        std::string name = in_.String("a library name");
        if (id <= 0)
            throw FormatError(fmt::format("library id {} is not positive", id));
        Charge(1);
        // emplace leaves an existing entry alone and reports false, which makes a second
        // definition an error rather than a silent replacement.
        if (!libraries_.emplace(id, std::move(name)).second) {
            throw FormatError(fmt::format("library id {} is defined twice", id));
        }
    }

    // A library has to be defined before the class that names it. The reference stays valid as
    // more are added, because an unordered_map does not move its elements.
    const std::string& Library(std::int32_t id) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            throw FormatError(fmt::format("library id {} is used before it is defined", id));
        }
        return it->second;
    }

    // Claims `id` for an object whose body follows; returns its slot.
    std::size_t Define(std::int32_t id, bool nested) {
        // Negative ids are allowed; Build takes them as the mark of a value type on nested
        // objects.
        if (id == 0)
            throw FormatError("an object has id 0");
        Charge(1);
        // The table's current size is the index that the push below will fill: with three objects
        // present, the new one gets slot 3.
        if (!indexOfId_.emplace(id, objects_.size()).second) {
            throw FormatError(fmt::format("object id {} is defined twice", id));
        }
        objects_.push_back(RawObject{id, nested, {}, RawObject::State::Unbuilt, {}});
        // An index rather than a reference, because reading nested objects grows objects_ and may
        // move its elements.
        return objects_.size() - 1;
    }

    // Bounds the recursion from ReadObject through class members and array elements back to
    // ReadObject, so a deeply nested stream gives an error instead of exhausting the stack. A
    // top-level object is at depth 0.
    void CheckDepth(int depth) const {
        if (depth > limits_.maxDepth) {
            throw FormatError(
                fmt::format("records are nested more than {} deep", limits_.maxDepth));
        }
    }

    // Reads the object whose type byte has already been consumed, stores it in the table and
    // returns its id, from which the caller makes a reference.
    std::int32_t ReadObject(RecordType type, int depth, bool nested) {
        CheckDepth(depth);
        switch (type) {
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in_.I32("a string record");
                std::string text = in_.String("a string");
                const std::size_t slot = Define(id, nested);
                objects_[slot].body = RawString{std::move(text)};
                return id;
            }
            case RecordType::ClassWithId: {
                const std::int32_t id = in_.I32("a class record");
                const std::int32_t metaId = in_.I32("a class record");
                // The lookup precedes Define, so a record cannot name itself as the source of its
                // layout. Any earlier instance will do as the source, including one that itself
                // borrowed the layout.
                const auto meta = metaOfObject_.find(metaId);
                if (meta == metaOfObject_.end()) {
                    throw FormatError(
                        fmt::format("object {} reuses the layout of {}, which is not a class "
                                    "read before it",
                                    id, metaId));
                }
                return ReadClassBody(id, meta->second, depth, nested);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClass(type, depth, nested);
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadArray(type, depth, nested);
            default:
                throw FormatError(fmt::format("record type {} does not define an object",
                                              static_cast<int>(type)));
        }
    }

    PrimitiveType ReadPrimitiveType(std::string_view what) {
        const std::uint8_t code = in_.U8(what);
        if (!detail::IsValueCode(code)) {
            throw FormatError(
                fmt::format("{} names primitive type {}, which holds no values", what, code));
        }
        return static_cast<PrimitiveType>(code);
    }

    // Reads what follows a type code. Primitive kinds and classes carry more bytes; strings,
    // objects and their arrays carry none, so nothing is consumed for them.
    MemberType ReadAdditionalInfo(BinaryType binary) {
        switch (binary) {
            case BinaryType::Primitive:
                return MemberType::OfPrimitive(ReadPrimitiveType("a member type"));
            case BinaryType::PrimitiveArray:
                return MemberType::PrimitiveArray(ReadPrimitiveType("a member type"));
            case BinaryType::SystemClass:
                return MemberType::SystemClass(in_.String("a class name"));
            case BinaryType::Class: {
                std::string name = in_.String("a class name");
                const std::int32_t library = in_.I32("a class type");
                // The library id is resolved at once and its name stored, so the type no longer
                // depends on the library table.
                return MemberType::Class(std::move(name), Library(library));
            }
            case BinaryType::String:
                return MemberType::String();
            case BinaryType::Object:
                return MemberType::Object();
            case BinaryType::ObjectArray:
                return MemberType::ObjectArray();
            case BinaryType::StringArray:
                return MemberType::StringArray();
        }
        throw FormatError("unknown member type");
    }

    BinaryType ReadBinaryType(std::string_view what) {
        const std::uint8_t code = in_.U8(what);
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            throw FormatError(
                fmt::format("unknown member type {} (byte {})", code, in_.Offset() - 1));
        }
        return static_cast<BinaryType>(code);
    }

    // Reads a class record that brings its own layout: id, name, member names, types if typed, and
    // the library unless it is a system class. It registers the layout and then reads the instance
    // that follows.
    std::int32_t ReadClass(RecordType type, int depth, bool nested) {
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        const bool system = type == RecordType::SystemClassWithMembers ||
                            type == RecordType::SystemClassWithMembersAndTypes;
        const std::int32_t id = in_.I32("a class record");
        ClassMeta meta;
        meta.typed = typed;
        meta.name = in_.String("a class name");
        const std::int32_t count = in_.I32("a class record");
        // Each member name takes at least its length byte, so a count above the bytes left cannot
        // be honest. Checking first keeps the reserve calls below within the size of the input.
        if (count < 0 || static_cast<std::size_t>(count) > in_.Remaining()) {
            throw FormatError(
                fmt::format("class {} claims {} members", Printable(meta.name), count));
        }
        // Pays for the layout; the instance is charged separately. A class with 3 members costs 3
        // here, 1 in Define and 3 for its values, 7 in all, while a later object reusing the
        // layout costs 4.
        Charge(static_cast<std::size_t>(count));
        meta.memberNames.reserve(static_cast<std::size_t>(count));
        std::unordered_set<std::string> seen;
        for (std::int32_t i = 0; i < count; ++i) {
            meta.memberNames.push_back(in_.String("a member name"));
            // Names must be unique because ClassObject::Find looks members up by name and would
            // only ever reach the first.
            if (!seen.insert(meta.memberNames.back()).second) {
                throw FormatError(fmt::format("class {} has two members named \"{}\"",
                                              Printable(meta.name),
                                              Printable(meta.memberNames.back())));
            }
        }
        if (typed) {
            std::vector<BinaryType> binaries;
            binaries.reserve(static_cast<std::size_t>(count));
            // The stream lists the type codes of all members first and their additional info
            // afterwards, so the two loops cannot be merged.
            for (std::int32_t i = 0; i < count; ++i)
                binaries.push_back(ReadBinaryType("a member type"));
            for (const BinaryType binary : binaries) {
                meta.memberTypes.push_back(ReadAdditionalInfo(binary));
            }
        } else {
            meta.memberTypes.assign(static_cast<std::size_t>(count), MemberType::Object());
        }
        // A system class has no library id in its record; its library name stays empty.
        if (!system)
            meta.library = Library(in_.I32("a class record"));
        // Added up once here, so that Build can charge each instance before copying. A class name
        // of 10, a library of 5 and one member with a name of 4 and type names of 17 make 36.
        meta.textSize = meta.name.size() + meta.library.size();
        for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
            meta.textSize += meta.memberNames[i].size() + TextSize(meta.memberTypes[i]);
        }
        const std::size_t metaIndex = metas_.size();
        metas_.push_back(std::move(meta));
        return ReadClassBody(id, metaIndex, depth, nested);
    }

    // Reads the member values of one instance; called both for a new layout and for a reused one.
    std::int32_t ReadClassBody(std::int32_t id, std::size_t metaIndex, int depth, bool nested) {
        const std::size_t slot = Define(id, nested);
        // Registered before the members are read, so an object nested in this one can already
        // reuse its layout.
        metaOfObject_.emplace(id, metaIndex);
        RawClass body;
        body.meta = metaIndex;
        // A deque: reading a nested class adds to it without moving this one.
        const ClassMeta& meta = metas_[metaIndex];
        const std::size_t count = meta.memberTypes.size();
        Charge(count);
        body.values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const MemberType& type = meta.memberTypes[i];
            // A member declared primitive in a typed class is stored as bare bytes without a
            // record type, so the declared type alone decides how many are read.
            if (meta.typed && type.binary == BinaryType::Primitive) {
                body.values.emplace_back(ReadPrimitive(type.primitive));
            } else {
                body.values.push_back(ReadRecordValue(NextRecord("a member value"), type, depth));
            }
        }
        // Looked up afresh by slot, since the nested reads above may have moved the table.
        objects_[slot].body = std::move(body);
        return id;
    }

    // Reads an array's description, checks its size and then its elements. Only BinaryArray states
    // a shape and rank; the other three kinds have one dimension and give just a length.
    std::int32_t ReadArray(RecordType type, int depth, bool nested) {
        RawArray array;
        const std::int32_t id = in_.I32("an array record");
        if (type == RecordType::BinaryArray) {
            const std::uint8_t shape = in_.U8("an array record");
            if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
                throw FormatError(fmt::format("unknown array shape {}", shape));
            }
            array.shape = static_cast<ArrayShape>(shape);
            const std::int32_t rank = in_.I32("an array record");
            const bool rectangular = array.shape == ArrayShape::Rectangular ||
                                     array.shape == ArrayShape::RectangularOffset;
            // Only the rectangular shapes may have several dimensions, and even those no more than
            // kMaxRank, which also bounds the two loops below.
            if (rank < 1 || rank > detail::kMaxRank || (!rectangular && rank != 1)) {
                throw FormatError(fmt::format("array {} has rank {}", id, rank));
            }
            for (std::int32_t i = 0; i < rank; ++i)
                array.lengths.push_back(in_.I32("an array record"));
            // Relies on the order of ArrayShape: the shapes with lower bounds must have the
            // highest values, from SingleOffset on.
            if (array.shape >= ArrayShape::SingleOffset) {
                for (std::int32_t i = 0; i < rank; ++i) {
                    array.lowerBounds.push_back(in_.I32("an array record"));
                }
            }
            array.elementType = ReadAdditionalInfo(ReadBinaryType("an array's element type"));
        } else {
            array.lengths.push_back(in_.I32("an array record"));
            if (type == RecordType::ArraySinglePrimitive) {
                array.elementType = MemberType::OfPrimitive(ReadPrimitiveType("an array record"));
            } else if (type == RecordType::ArraySingleString) {
                array.elementType = MemberType::String();
            } else {
                array.elementType = MemberType::Object();
            }
        }
        std::uint64_t count = 1;
        for (std::size_t i = 0; i < array.lengths.size(); ++i) {
            const std::int32_t length = array.lengths[i];
            if (length < 0)
                throw FormatError(fmt::format("array {} has length {}", id, length));
            // The last index is the lower bound plus the length less one, worked out in 64 bits so
            // that it cannot overflow. A bound of 2147483647 is fine with length 1 but not with
            // length 2.
            if (!array.lowerBounds.empty() && std::int64_t{array.lowerBounds[i]} + length - 1 >
                                                  std::numeric_limits<std::int32_t>::max()) {
                throw FormatError(fmt::format("array {} runs past the largest index", id));
            }
            // Dividing keeps the product from overflowing and at most maxItems. With a limit of
            // 1000 and lengths 50 and 30, the second step compares 50 with 1000 / 30 = 33 and
            // throws. A length of 0 is skipped to avoid dividing by it and makes the whole count
            // 0.
            if (length != 0 && count > limits_.maxItems / static_cast<std::uint64_t>(length)) {
                throw FormatError(fmt::format("array {} has more than the {} elements allowed", id,
                                              limits_.maxItems));
            }
            count *= static_cast<std::uint64_t>(length);
        }
        // The id is claimed only after the lengths have passed, but before the elements, so nested
        // objects take later slots.
        const std::size_t slot = Define(id, nested);
        ReadElements(array, static_cast<std::size_t>(count), depth);
        objects_[slot].body = std::move(array);
        return id;
    }

    // Reads `count` elements. Primitives lie packed one after another, while other elements are
    // records, among which one record may stand for many nulls.
    void ReadElements(RawArray& array, std::size_t count, int depth) {
        const MemberType& type = array.elementType;
        if (type.binary == BinaryType::Primitive) {
            const std::size_t size = detail::FixedSize(type.primitive);
            // Refuses a count that the bytes left could not hold before anything is reserved. With
            // 4-byte values and 40 bytes left, at most 10 pass. A size of 0 counts as one byte,
            // which avoids dividing by zero.
            if (count > in_.Remaining() / std::max<std::size_t>(size, 1)) {
                throw FormatError(fmt::format("the stream ends inside an array of {} {} values",
                                              count, ToString(type.primitive)));
            }
            Charge(count);
            array.elements.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                array.elements.emplace_back(ReadPrimitive(type.primitive));
            }
            return;
        }
        Charge(count);
        // Runs of nulls let a few bytes stand for many elements, so `count` can rightly exceed the
        // bytes left. Reserving no more than those bytes avoids a large allocation for a stream
        // that then breaks off.
        array.elements.reserve(std::min(count, in_.Remaining()));
        while (array.elements.size() < count) {
            const RecordType record = NextRecord("an array element");
            std::int64_t nulls = 0;
            // The two kinds of run differ only in the width of their count, one byte or four.
            if (record == RecordType::ObjectNullMultiple256) {
                nulls = in_.U8("a run of nulls");
            } else if (record == RecordType::ObjectNullMultiple) {
                nulls = in_.I32("a run of nulls");
            } else {
                array.elements.push_back(ReadRecordValue(record, type, depth));
                continue;
            }
            const std::size_t left = count - array.elements.size();
            // A run must add at least one element, so the loop keeps moving, and may not
            // overshoot. With 10 elements and 4 read, a run of 6 completes the array and 7 throws.
            if (nulls < 1 || static_cast<std::uint64_t>(nulls) > left) {
                throw FormatError(fmt::format("a run of {} nulls in an array with {} elements left",
                                              nulls, left));
            }
            // The added elements are default-constructed, and the default of RawValue is the empty
            // state that stands for null. They were paid for by the charge on the whole count.
            array.elements.resize(array.elements.size() + static_cast<std::size_t>(nulls));
        }
    }

    // A member or element value held in a record of type `record`, declared as `type`.
    RawValue ReadRecordValue(RecordType record, const MemberType& type, int depth) {
        // Taken before anything else is read, while the offset is still just past the type byte.
        const std::size_t at = in_.Offset() - 1;
        const bool wantString = type.binary == BinaryType::String;
        const bool wantArray = IsArrayType(type.binary);
        auto mismatch = [&]() {
            return FormatError(
                fmt::format("record type {} cannot hold a value declared {} "
                            "(byte {})",
                            static_cast<int>(record), static_cast<int>(type.binary), at));
        };
        switch (record) {
            case RecordType::ObjectNull:
                return std::monostate{};
            // The target may not have been read yet, so its kind is not compared with the declared
            // type here; BuildValue does that once the object exists.
            case RecordType::MemberReference: {
                const std::int32_t id = in_.I32("a reference");
                if (id <= 0)
                    throw FormatError(fmt::format("a reference to id {} (byte {})", id, at));
                return RawRef{id, false};
            }
            case RecordType::MemberPrimitiveTyped: {
                // A primitive can stand for a value declared as an object or class, but not for a
                // string or an array.
                if (wantString || wantArray)
                    throw mismatch();
                const PrimitiveType primitive = ReadPrimitiveType("a typed primitive");
                return ReadPrimitive(primitive);
            }
            case RecordType::BinaryObjectString:
                if (wantArray)
                    throw mismatch();
                // The nested object goes into the table like any other and the value holds only
                // its id. Depth grows by one here and at the two nested reads below, which is what
                // CheckDepth counts.
                return RawRef{ReadObject(record, depth + 1, true), true};
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                // ReadElements handles runs itself before calling this, so a run arriving here
                // belongs to a class member, which has room for one value only.
                throw FormatError(fmt::format("a run of nulls outside an array (byte {})", at));
            default:
                break;
        }
        if (IsClassRecord(record)) {
            if (wantString || wantArray)
                throw mismatch();
            return RawRef{ReadObject(record, depth + 1, true), true};
        }
        // Only a declared string is ruled out at this point. Whether the element type fits a
        // declared array type is settled in BuildValue.
        if (IsArrayRecord(record)) {
            if (wantString)
                throw mismatch();
            return RawRef{ReadObject(record, depth + 1, true), true};
        }
        // Reached by records that hold no value, such as MessageEnd in the middle of an object.
        throw FormatError(fmt::format("record type {} cannot hold a value (byte {})",
                                      static_cast<int>(record), at));
    }

    // Reads a bare primitive of a known type. Bad content is checked here before the factories see
    // it, so that the caller gets a FormatError with a position or the text and not
    // std::invalid_argument.
    Primitive ReadPrimitive(PrimitiveType type) {
        const std::string_view what = ToString(type);
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t b = in_.U8(what);
                if (b > 1)
                    throw FormatError(
                        fmt::format("a Boolean holds {} (byte {})", b, in_.Offset() - 1));
                return Primitive::Boolean(b != 0);
            }
            case PrimitiveType::Char:
                return Primitive::Char(ReadChar());
            case PrimitiveType::Decimal: {
                std::string text = in_.String(what);
                if (!detail::IsDecimalText(text)) {
                    throw FormatError(
                        fmt::format("\"{}\" is not a decimal number", Printable(text)));
                }
                return Primitive::Decimal(std::move(text));
            }
            default:
                // Bits reads exactly the type's size, so the check for excess bits in FromBits
                // cannot fail on this path.
                return Primitive::FromBits(type, in_.Bits(detail::FixedSize(type), what));
        }
    }

    // One UTF-16 code unit, written as UTF-8.
    char16_t ReadChar() {
        const std::size_t at = in_.Offset();
        const std::uint8_t lead = in_.U8("a Char");
        auto bad = [&]() {
            return FormatError(fmt::format("a Char is not valid UTF-8 (byte {})", at));
        };
        // Reads one further byte, which must have the form 10xxxxxx, and returns its low six bits.
        auto continuation = [&]() -> std::uint32_t {
            const std::uint8_t b = in_.U8("a Char");
            if ((b & 0xC0) != 0x80)
                throw bad();
            return b & 0x3Fu;
        };
        std::uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // Two bytes: C3 A9 gives 3 << 6 | 0x29, or 0xE9. A result below 0x80, as from C1 BF,
            // should have been a single byte and is refused as overlong.
            code = (lead & 0x1Fu) << 6 | continuation();
            if (code < 0x80)
                throw bad();
        } else if ((lead & 0xF0) == 0xE0) {
            code = (lead & 0x0Fu) << 12;
            // Separate statements fix the order of the two reads, which operands of a single |
            // would not. E2 82 AC builds up 0x2000, 0x2080 and then 0x20AC.
            code |= continuation() << 6;
            code |= continuation();
            // Refuses overlong forms and surrogate halves; the latter would otherwise make
            // Primitive::Char throw its own kind of exception.
            if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
                throw bad();
        } else {
            // Four-byte sequences end here because their characters do not fit in one UTF-16 unit,
            // and so do stray continuation bytes.
            throw bad();
        }
        return static_cast<char16_t>(code);
    }

    // Checks the references of every object, including those the root does not reach and Build
    // would never visit. After this, only the root id itself can be missing in Build.
    void CheckReferences() const {
        auto check = [&](const RawValue& v) {
            if (const RawRef* r = std::get_if<RawRef>(&v)) {
                if (!indexOfId_.contains(r->id)) {
                    throw FormatError(fmt::format(
                        "a reference to object {}, which the stream never defines", r->id));
                }
            }
        };
        for (const RawObject& object : objects_) {
            if (const auto* c = std::get_if<RawClass>(&object.body)) {
                for (const RawValue& v : c->values)
                    check(v);
            } else if (const auto* a = std::get_if<RawArray>(&object.body)) {
                for (const RawValue& v : a->elements)
                    check(v);
            }
        }
    }

    // Turns a raw object into a Value, depth first. The result is remembered, so an object
    // referenced twice becomes one shared ClassObject or ArrayObject.
    Value Build(std::int32_t id, int depth) {
        const auto found = indexOfId_.find(id);
        if (found == indexOfId_.end()) {
            throw FormatError(fmt::format("the root, object {}, is not in the stream", id));
        }
        // Holding a reference across the recursion is fine here, as the table no longer grows once
        // the reading pass is over.
        RawObject& object = objects_[found->second];
        if (object.state == RawObject::State::Built) {
            // Strings are values: each use is a copy of its own.
            if (const std::string* text = object.built.IfString())
                ChargeText(text->size());
            return object.built;
        }
        if (object.state == RawObject::State::Building) {
            // A cycle would make this recursion endless, and objects owning each other through
            // shared_ptr would never be freed, so such graphs are refused.
            throw FormatError(fmt::format("object {} refers back to itself", id));
        }
        if (depth > limits_.maxDepth) {
            throw FormatError(
                fmt::format("references are nested more than {} deep", limits_.maxDepth));
        }
        // Set before any child is resolved; that is how a path leading back to this object is
        // noticed.
        object.state = RawObject::State::Building;
        Value result;
        if (auto* s = std::get_if<RawString>(&object.body)) {
            ChargeText(s->text.size());
            result = Value(s->text);
        } else if (auto* c = std::get_if<RawClass>(&object.body)) {
            auto built = std::make_shared<ClassObject>();
            const ClassMeta& meta = metas_[c->meta];
            // Charged before the names are copied, for each instance anew, even when the layout is
            // shared.
            ChargeText(meta.textSize);
            built->className = meta.name;
            built->libraryName = meta.library;
            built->typed = meta.typed;
            // Both conditions count: an object with id -3 standing in place is a value type, but
            // not one with id 7 in place or one with id -3 at the top level.
            built->valueType = object.nested && object.id < 0;
            built->members.reserve(meta.memberNames.size());
            for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
                // The three lists have equal lengths, since ReadClassBody reads one value for each
                // type of the layout.
                built->members.push_back(Member{
                    meta.memberNames[i], meta.memberTypes[i],
                    BuildValue(c->values[i], meta.memberTypes[i], depth, meta.memberNames[i])});
            }
            result = Value(std::move(built));
        } else if (auto* a = std::get_if<RawArray>(&object.body)) {
            auto built = std::make_shared<ArrayObject>();
            // Only the names in the element type are text here; strings among the elements are
            // charged when they are built.
            ChargeText(TextSize(a->elementType));
            built->shape = a->shape;
            built->lengths = a->lengths;
            built->lowerBounds = a->lowerBounds;
            built->elementType = a->elementType;
            built->elements.reserve(a->elements.size());
            for (const RawValue& element : a->elements) {
                built->elements.push_back(BuildValue(element, a->elementType, depth, "an element"));
            }
            result = Value(std::move(built));
        }
        // Marked as built only once the children are done, so a later reference gets the complete
        // object.
        object.state = RawObject::State::Built;
        object.built = result;
        return result;
    }

    // Resolves one member or element and checks a referenced object against the declared type,
    // which the reading pass could not do for forward references. `what` names the value in
    // errors.
    Value BuildValue(const RawValue& raw, const MemberType& declared, int depth,
                     std::string_view what) {
        // Null fits every declared type, strings and arrays included.
        if (std::holds_alternative<std::monostate>(raw))
            return {};
        if (const Primitive* p = std::get_if<Primitive>(&raw))
            return *p;
        // Neither null nor a primitive, so it must be a reference and std::get cannot throw. The
        // extra level of depth is what Build compares with its limit.
        Value value = Build(std::get<RawRef>(raw).id, depth + 1);
        switch (declared.binary) {
            case BinaryType::String:
                if (!value.IfString()) {
                    throw FormatError(
                        fmt::format("{} is declared a string but is not one", Printable(what)));
                }
                break;
            case BinaryType::StringArray:
            case BinaryType::ObjectArray:
            case BinaryType::PrimitiveArray: {
                const auto* array = value.IfArray();
                // The element type must match exactly: a member declared as an array of Int32
                // refuses an array of strings, and one declared as an object array refuses a
                // string array.
                MemberType expected = MemberType::Object();
                if (declared.binary == BinaryType::StringArray)
                    expected = MemberType::String();
                if (declared.binary == BinaryType::PrimitiveArray) {
                    expected = MemberType::OfPrimitive(declared.primitive);
                }
                if (!array || (*array)->elementType != expected) {
                    throw FormatError(
                        fmt::format("{} is not the kind of array it is declared", Printable(what)));
                }
                break;
            }
            // The other declared types are not compared with the object, so code using the model
            // must look at className itself if the class matters.
            default:
                break;
        }
        return value;
    }

    Cursor in_;
    // Held by reference, so the limits must outlive the Reader, as they do within Read.
    const ReadLimits& limits_;
    std::size_t items_ = 0;
    std::size_t text_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Deque elements keep their address when more are added at the end, which ReadClassBody
    // depends on.
    std::deque<ClassMeta> metas_;
    // Leads from an object's id to the index of its layout in metas_; several ids may share one
    // index.
    std::unordered_map<std::int32_t, std::size_t> metaOfObject_;
    // In the order their ids were claimed, so an enclosing class or array comes before the objects
    // nested in it.
    std::vector<RawObject> objects_;
    std::unordered_map<std::int32_t, std::size_t> indexOfId_;
};

}  // namespace

Value Read(std::string_view bytes, const ReadLimits& limits) {
    // The size is tested before any byte is parsed. The bytes are needed only during the call, as
    // the model keeps copies of the text and no views into the input.
    if (bytes.size() > limits.maxBytes) {
        throw FormatError(fmt::format("the stream is {} bytes, more than the {} allowed",
                                      bytes.size(), limits.maxBytes));
    }
    return Reader(bytes, limits).Run();
}

}  // namespace engine::nrbf
