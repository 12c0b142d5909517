// Lays a graph out as the .NET formatter does, so that a file we write is the file a .NET
// build of the game would write for the same values:
//
//  - The root comes first; every class instance or array it refers to is written after it,
//    in the order first referred to, and referred to by id. Structs are written inline
//    where they are used, with negative ids. Each distinct string is written inline where
//    it first appears and referred to afterwards.
//  - Ids come from one counter shared by objects and libraries. The formatter advances it
//    on every lookup of an object, whether new or already known, except when the lookup is
//    of the very object looked up last; we advance it the same way, which is what makes
//    the ids, and so the bytes, agree.
//  - A library record goes out just before the first record that names it: before an
//    object's record come the libraries of the object and of its members' values, in
//    member order.
//  - The first instance of a class carries its full layout; later instances with the same
//    layout point back to it (ClassWithId).

#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfRecords.h"

namespace engine::nrbf {
namespace {

using detail::RecordType;

// Structs inside structs, as deep as a graph may nest them.
constexpr int kMaxNesting = 64;

// The declared kinds that WriteRecordValue accepts only null or an array for. An array stored
// under any other declaration, such as Class or Object, does not depend on this test.
bool IsArrayType(BinaryType type) {
    return type == BinaryType::ObjectArray || type == BinaryType::StringArray ||
           type == BinaryType::PrimitiveArray;
}

std::invalid_argument Unwritable(std::string_view what) {
    return std::invalid_argument(std::string(what));
}

// Good for one Run: the id counter, the id tables, the layouts and the queue all carry state
// forward, and the output is moved out at the end. The id and layout tables hold raw addresses, so
// the graph must stay alive and unchanged until Run returns.
class Writer {
  public:
    std::string Run(const Value& root) {
        // The header carries the root's id, so the root is looked up before any byte is written.
        // As the first lookup it takes id 1.
        std::int32_t rootId = 0;
        if (const auto* c = root.IfClass()) {
            rootId = IdOfObject(c->get()).first;
        } else if (const auto* a = root.IfArray()) {
            rootId = IdOfObject(a->get()).first;
        } else if (const std::string* s = root.IfString()) {
            rootId = IdOfString(*s).first;
        } else {
            // Null and bare primitives end up here, since neither has an id that the header could
            // name.
            throw Unwritable("the root must be a class instance, an array or a string");
        }
        Tag(RecordType::SerializedStreamHeader);
        I32(rootId);
        I32(-1);  // no remoting headers
        I32(1);   // format version 1.0
        I32(0);
        // The root is queued by hand because its id is already taken, so a later Refer to it finds
        // it known and does not queue it.
        queue_.push_back(root);
        while (!queue_.empty()) {
            // Taken out of the queue before writing, since WriteQueued appends newly met objects
            // to the same queue. First in, first out gives the order of first reference, and the
            // loop ends once no record has introduced a new object.
            const Value next = std::move(queue_.front());
            queue_.pop_front();
            WriteQueued(next);
        }
        Tag(RecordType::MessageEnd);
        return std::move(out_);
    }

  private:
    // What the last counted lookup was for. The kind keeps objects, compared by address, apart
    // from strings, compared by text; None matches neither, so the lookup after it always advances
    // the counter.
    struct Identity {
        enum class Kind : std::uint8_t { None, Object, String } kind = Kind::None;
        const void* object = nullptr;
        std::string text;
    };
    // The id of the record that spelled out a class's members, and the instance it was written
    // from, kept so that later instances can be compared with it. The id is negative when that
    // instance was an inline struct.
    struct Layout {
        std::int32_t id;
        const ClassObject* first;
    };

    // --- ids ---

    std::int32_t Take() {
        // Stopping here keeps the increment from overflowing, and also means that the id
        // ValueTypeId negates is always positive.
        if (next_ == std::numeric_limits<std::int32_t>::max()) {
            throw Unwritable("the graph has too many objects for one stream");
        }
        return next_++;
    }

    // Returns the object's id and whether this lookup created it. Looking up A, B, A, C on a fresh
    // counter gives 1, 2, 1, 4: the second A uses up 3 although its id stays 1. Looking up A, A, B
    // gives 1, 1, 2, because an immediate repeat takes nothing.
    std::pair<std::int32_t, bool> IdOfObject(const void* object) {
        if (previous_.kind == Identity::Kind::Object && previous_.object == object) {
            return {objectIds_.at(object), false};
        }
        const std::int32_t candidate = Take();
        // try_emplace leaves an existing entry alone, so a known object keeps its first id and the
        // candidate is simply dropped, leaving a gap in the numbering.
        const auto [it, isNew] = objectIds_.try_emplace(object, candidate);
        previous_ = Identity{Identity::Kind::Object, object, {}};
        return {it->second, isNew};
    }

    // The same counting as IdOfObject, but keyed on the text: two separate strings with equal
    // contents share one id.
    std::pair<std::int32_t, bool> IdOfString(const std::string& text) {
        if (previous_.kind == Identity::Kind::String && previous_.text == text) {
            return {stringIds_.at(text), false};
        }
        const std::int32_t candidate = Take();
        const auto [it, isNew] = stringIds_.try_emplace(text, candidate);
        previous_ = Identity{Identity::Kind::String, nullptr, text};
        return {it->second, isNew};
    }

    // Takes its number from the shared counter, so if 5 is next the struct gets -5 and the next
    // new object 6. previous_ is left as it was, so a struct between two lookups of one object
    // does not stop the second from counting as a repeat.
    std::int32_t ValueTypeId() { return -Take(); }

    // The library's id, writing its record first when it is new. The system library has
    // none.
    void Library(const std::string& name) {
        // A library already written costs no id and leaves previous_ alone; only a new one does
        // either.
        if (name.empty() || libraryIds_.contains(name))
            return;
        const std::int32_t id = Take();
        // The library now counts as the last thing looked up, so another lookup of the object
        // before it advances the counter again.
        previous_ = Identity{};
        libraryIds_.emplace(name, id);
        Tag(RecordType::BinaryLibrary);
        I32(id);
        String(name);
    }

    // Only looks up, and never writes the missing record, because it is called halfway through a
    // class or array record where a library record would corrupt the stream. Callers must have
    // passed the name to Library before writing their own tag.
    std::int32_t LibraryId(const std::string& name) const {
        const auto it = libraryIds_.find(name);
        if (it == libraryIds_.end())
            throw Unwritable(fmt::format("library \"{}\" not written", name));
        return it->second;
    }

    static const std::string& ElementLibrary(const ArrayObject& array) {
        static const std::string kNone;
        return array.elementType.binary == BinaryType::Class ? array.elementType.libraryName
                                                             : kNone;
    }

    // The library a member's value needs, as the formatter registers it for that member.
    static const std::string& LibraryOf(const Value& value, const MemberType& declared) {
        static const std::string kNone;
        // A value's own class decides, not the declared one, as an instance may come from another
        // library than its member's declared type.
        if (const auto* c = value.IfClass())
            return (*c)->libraryName;
        if (const auto* a = value.IfArray())
            return ElementLibrary(**a);
        // With no value to ask, a null member falls back on its declared class.
        if (value.IsNull() && declared.binary == BinaryType::Class)
            return declared.libraryName;
        return kNone;
    }

    // --- bytes ---

    void Tag(RecordType type) { out_.push_back(static_cast<char>(type)); }
    void U8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    // Writes the low byte first whatever the host's byte order, so 1 as four bytes is 01 00 00 00.
    void Bits(std::uint64_t bits, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    void I32(std::int32_t value) { Bits(static_cast<std::uint32_t>(value), 4); }
    void String(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Unwritable("a string is too long for the format");
        }
        // The length counts bytes, not characters, and goes out in groups of seven bits, lowest
        // first, with the top bit set while more follow. 300 becomes AC 02: 300 & 0x7F is 0x2C,
        // marked as 0xAC, and 300 >> 7 is 2. The loop runs at least once, so an empty string still
        // gets its zero byte.
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t group = length & 0x7F;
            length >>= 7;
            if (length != 0)
                group |= 0x80;
            U8(group);
        } while (length != 0);
        out_.append(text);
    }

    void WritePrimitive(const Primitive& p) {
        switch (p.Type()) {
            case PrimitiveType::Char: {
                // A char is written as UTF-8 with no length before it; the lead byte tells a
                // reader how many follow. 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
                const auto unit = static_cast<std::uint32_t>(p.Bits());
                if (unit < 0x80) {
                    U8(static_cast<std::uint8_t>(unit));
                } else if (unit < 0x800) {
                    U8(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
                    U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
                } else {
                    U8(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
                    U8(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
                    U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
                }
                return;
            }
            case PrimitiveType::Decimal:
                String(p.AsDecimalText());
                return;
            default:
                Bits(p.Bits(), detail::FixedSize(p.Type()));
        }
    }

    // The extra description that some types need after their type byte; strings, objects and
    // arrays of those add nothing. For a Class type the library's record must already be in the
    // stream, since only its id is written here.
    void AdditionalInfo(const MemberType& type) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!detail::IsValueCode(static_cast<std::uint8_t>(type.primitive))) {
                    throw Unwritable("a primitive type must be one that holds values");
                }
                U8(static_cast<std::uint8_t>(type.primitive));
                return;
            case BinaryType::SystemClass:
                if (type.className.empty())
                    throw Unwritable("a class type needs a name");
                String(type.className);
                return;
            case BinaryType::Class:
                if (type.className.empty() || type.libraryName.empty()) {
                    throw Unwritable("a class type needs a name and a library");
                }
                String(type.className);
                I32(LibraryId(type.libraryName));
                return;
            default:
                return;
        }
    }

    // --- records ---

    void WriteQueued(const Value& value) {
        // Ids are read straight from the tables here, not through IdOfObject or IdOfString,
        // because another counted lookup would shift every later id.
        if (const auto* c = value.IfClass()) {
            Library((*c)->libraryName);
            WriteClass(**c, objectIds_.at(c->get()), 0);
        } else if (const auto* a = value.IfArray()) {
            Library(ElementLibrary(**a));
            WriteArray(**a, objectIds_.at(a->get()));
        } else {
            // Only a root string gets this far: the other strings are written where they are used,
            // and Refer queues just classes and arrays.
            const std::string& text = *value.IfString();
            Tag(RecordType::BinaryObjectString);
            I32(stringIds_.at(text));
            String(text);
        }
    }

    // Order matters as well as names and types, because a ClassWithId record carries no member
    // list and its values are read by the earlier one.
    static bool SameLayout(const ClassObject& a, const ClassObject& b) {
        if (a.typed != b.typed || a.members.size() != b.members.size())
            return false;
        for (std::size_t i = 0; i < a.members.size(); ++i) {
            if (a.members[i].name != b.members[i].name || a.members[i].type != b.members[i].type) {
                return false;
            }
        }
        return true;
    }

    void WriteClass(const ClassObject& object, std::int32_t id, int nesting) {
        // Only inline structs recurse, as other objects go through the queue, so this bounds the
        // call stack. A queued object starts at 0, which allows 64 levels of structs inside it.
        if (nesting > kMaxNesting)
            throw Unwritable("structs are nested too deeply");
        if (object.className.empty())
            throw Unwritable("a class instance needs a class name");
        // All libraries must go out before the tag below, since no other record may start inside
        // the class's header. Typed primitives and strings can need none. In an untyped class the
        // declared types are not written, so the values are checked instead.
        for (const Member& m : object.members) {
            if (object.typed &&
                (m.type.binary == BinaryType::Primitive || m.type.binary == BinaryType::String)) {
                continue;
            }
            Library(LibraryOf(m.value, m.type));
            // The declared class's library is named in the type information even when the value
            // comes from another one. A member declared from library A that holds an instance from
            // B writes B first, then A.
            if (m.type.binary == BinaryType::Class)
                Library(m.type.libraryName);
        }
        const auto key = std::make_pair(object.libraryName, object.className);
        const auto layout = layouts_.find(key);
        if (layout != layouts_.end() && SameLayout(*layout->second.first, object)) {
            Tag(RecordType::ClassWithId);
            I32(id);
            I32(layout->second.id);
        } else {
            const bool system = object.libraryName.empty();
            if (object.typed) {
                Tag(system ? RecordType::SystemClassWithMembersAndTypes
                           : RecordType::ClassWithMembersAndTypes);
            } else {
                Tag(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            }
            I32(id);
            String(object.className);
            if (object.members.size() >
                static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                throw Unwritable("a class has too many members");
            }
            I32(static_cast<std::int32_t>(object.members.size()));
            for (const Member& m : object.members)
                String(m.name);
            if (object.typed) {
                for (const Member& m : object.members)
                    U8(static_cast<std::uint8_t>(m.type.binary));
                for (const Member& m : object.members)
                    AdditionalInfo(m.type);
            }
            if (!system)
                I32(LibraryId(object.libraryName));
            // Only the first layout of a class is kept. If a later instance differs, it is written
            // in full and not remembered, so another one like it is written in full too.
            // Registering before the member values go out lets a struct nested in them point back
            // to this record.
            if (layout == layouts_.end())
                layouts_.emplace(key, Layout{id, &object});
        }
        for (const Member& m : object.members) {
            // A primitive declared in the layout is written bare, without a tag or type byte, so
            // its type must match the declaration exactly or a reader would misplace everything
            // after it.
            if (object.typed && m.type.binary == BinaryType::Primitive) {
                const Primitive* p = m.value.IfPrimitive();
                if (!p || p->Type() != m.type.primitive) {
                    throw Unwritable(fmt::format("{}.{} must hold a {}", object.className, m.name,
                                                 ToString(m.type.primitive)));
                }
                WritePrimitive(*p);
            } else {
                const MemberType& declared = object.typed ? m.type : kUntyped;
                // The flag tells a member with no declared type from one declared as object, which
                // otherwise look the same here: a struct is written inline in the first and boxed
                // in the second.
                WriteRecordValue(declared, m.value, nesting, !object.typed);
            }
        }
    }

    // A value that stands as a record: a member not declared primitive, or an element.
    void WriteRecordValue(const MemberType& declared, const Value& value, int nesting,
                          bool untyped) {
        const bool wantString = declared.binary == BinaryType::String;
        const bool wantArray = IsArrayType(declared.binary);
        if (value.IsNull()) {
            Tag(RecordType::ObjectNull);
        } else if (const Primitive* p = value.IfPrimitive()) {
            if (wantString || wantArray)
                throw Unwritable("a primitive where a string or an array is declared");
            // Here the layout does not give the primitive's type, so the value carries its own
            // type code.
            Tag(RecordType::MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(p->Type()));
            WritePrimitive(*p);
        } else if (const std::string* s = value.IfString()) {
            if (wantArray)
                throw Unwritable("a string where an array is declared");
            const auto [id, isNew] = IdOfString(*s);
            if (isNew) {
                Tag(RecordType::BinaryObjectString);
                I32(id);
                String(*s);
            } else {
                Tag(RecordType::MemberReference);
                I32(id);
            }
        } else if (const auto* c = value.IfClass()) {
            if (wantString || wantArray)
                throw Unwritable("a class instance where a string or an array is declared");
            // A struct in a member declared as object is boxed: the formatter gives it an id
            // of its own and writes it apart like any other object.
            if ((*c)->valueType && (untyped || declared.binary != BinaryType::Object)) {
                WriteClass(**c, ValueTypeId(), nesting + 1);
            } else {
                Refer(value, c->get());
            }
        } else {
            if (wantString)
                throw Unwritable("an array where a string is declared");
            Refer(value, value.IfArray()->get());
        }
    }

    // Writes only a reference, which may come before the object's own record. Queuing an object
    // just on its first lookup writes it once, and lets graphs with cycles come to an end.
    void Refer(const Value& value, const void* object) {
        const auto [id, isNew] = IdOfObject(object);
        if (isNew)
            queue_.push_back(value);
        Tag(RecordType::MemberReference);
        I32(id);
    }

    // Writes the pending nulls in the shortest record that can hold them and resets the caller's
    // count. One null is a bare tag, 2 to 255 take a one-byte count, and 256 or more take a
    // four-byte count.
    void WriteNulls(std::size_t& run) {
        if (run == 0)
            return;
        if (run == 1) {
            Tag(RecordType::ObjectNull);
        } else if (run < 256) {
            Tag(RecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(run));
        } else {
            Tag(RecordType::ObjectNullMultiple);
            I32(static_cast<std::int32_t>(run));
        }
        run = 0;
    }

    void WriteArray(const ArrayObject& array, std::int32_t id) {
        const std::size_t rank = array.lengths.size();
        // Relies on the enum listing the shapes with lower bounds last, from SingleOffset on.
        const bool offset = array.shape >= ArrayShape::SingleOffset;
        const bool rectangular =
            array.shape == ArrayShape::Rectangular || array.shape == ArrayShape::RectangularOffset;
        if (rank < 1 || rank > static_cast<std::size_t>(detail::kMaxRank) ||
            (!rectangular && rank != 1)) {
            throw Unwritable("an array's rank does not fit its shape");
        }
        if (array.lowerBounds.size() != (offset ? rank : 0)) {
            throw Unwritable("an array's lower bounds do not fit its shape");
        }
        std::uint64_t count = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0)
                throw Unwritable("an array has a negative length");
            // Dividing instead of multiplying keeps the product from overflowing. For lengths 2
            // and 3 with 5 elements, 1 passes against 5 / 2 = 2, then the count of 2 exceeds 5 / 3
            // = 1 and the array is refused.
            if (length != 0 && count > array.elements.size() / static_cast<std::uint64_t>(length)) {
                throw Unwritable("an array's lengths do not match its elements");
            }
            count *= static_cast<std::uint64_t>(length);
        }
        if (count != array.elements.size())
            throw Unwritable("an array's lengths do not match its elements");

        const BinaryType element = array.elementType.binary;
        // The short records cover only plain one-dimensional arrays of these three element types.
        // Anything else, including an array of a named class, needs BinaryArray to state its shape
        // and element type.
        if (array.shape == ArrayShape::Single &&
            (element == BinaryType::String || element == BinaryType::Object ||
             element == BinaryType::Primitive)) {
            Tag(element == BinaryType::String   ? RecordType::ArraySingleString
                : element == BinaryType::Object ? RecordType::ArraySingleObject
                                                : RecordType::ArraySinglePrimitive);
            I32(id);
            I32(array.lengths[0]);
            if (element == BinaryType::Primitive)
                AdditionalInfo(array.elementType);
        } else {
            Tag(RecordType::BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(array.shape));
            I32(static_cast<std::int32_t>(rank));
            for (const std::int32_t length : array.lengths)
                I32(length);
            for (const std::int32_t bound : array.lowerBounds)
                I32(bound);
            U8(static_cast<std::uint8_t>(element));
            AdditionalInfo(array.elementType);
        }

        // Primitive elements follow each other with no tags, so there is no way to mark a null or
        // a different type among them; either one is refused.
        if (element == BinaryType::Primitive) {
            for (const Value& e : array.elements) {
                const Primitive* p = e.IfPrimitive();
                if (!p || p->Type() != array.elementType.primitive) {
                    throw Unwritable(fmt::format("an array of {} holds another value",
                                                 ToString(array.elementType.primitive)));
                }
                WritePrimitive(*p);
            }
            return;
        }
        // Nulls are counted until a real element or the end comes. For null, null, x this writes
        // one record for two nulls and then x.
        std::size_t nulls = 0;
        for (const Value& e : array.elements) {
            if (e.IsNull()) {
                ++nulls;
                continue;
            }
            WriteNulls(nulls);
            // Elements start again at nesting 0, since the array was queued and is not inside any
            // struct's call. Structs are inline unless the elements are declared as object, when
            // they are boxed and referred to.
            WriteRecordValue(array.elementType, e, 0, false);
        }
        // Writes the nulls at the end of the array, which no later element would flush; an array
        // of nothing but nulls is written entirely here.
        WriteNulls(nulls);
    }

    // Stands in for the declaration of an untyped member: object rules out neither strings nor
    // arrays in WriteRecordValue.
    static inline const MemberType kUntyped = MemberType::Object();

    std::string out_;
    std::int32_t next_ = 1;
    Identity previous_;
    std::unordered_map<const void*, std::int32_t> objectIds_;
    std::unordered_map<std::string, std::int32_t> stringIds_;
    std::unordered_map<std::string, std::int32_t> libraryIds_;
    std::map<std::pair<std::string, std::string>, Layout> layouts_;
    std::deque<Value> queue_;
};

}  // namespace

// A fresh Writer for each call, so ids start from 1 every time. If the graph cannot be written,
// std::invalid_argument is thrown and no partial output reaches the caller.
std::string Write(const Value& root) {
    return Writer().Run(root);
}

}  // namespace engine::nrbf
