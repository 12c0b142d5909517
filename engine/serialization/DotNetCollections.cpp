/*
 * Converts between C++ containers of strings and the object graphs that stand for .NET sets and
 * dictionaries. On the way out, both Dictionary overloads wrap their values and meet in
 * MakeDictionary, while Set builds its object directly; both paths reject duplicates before
 * building and take their recorded size from BucketCount. On the way in, the readers check the
 * class name by prefix and then take only the stored elements, ignoring version, comparer and
 * size. One StringCollections object has to serve a whole stream, because the shared comparer
 * lives in it.
 */
#include "engine/serialization/DotNetCollections.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/Printable.h"

namespace engine::nrbf::dotnet {
namespace {

constexpr std::string_view kSetName = "System.Collections.Generic.HashSet`1";
constexpr std::string_view kDictionaryName = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kPairName = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view kComparerName = "System.Collections.Generic.GenericEqualityComparer`1";

// The bucket counts a collection passes through as it grows from empty: it starts at 3
// and, whenever it is full, moves to the first of its sizes that is at least twice as big.
constexpr std::array<std::int32_t, 20> kGrowth = {
    3,    7,     17,    37,    89,     197,    431,    919,     1931,    4049,
    8419, 17519, 36353, 75431, 156437, 324449, 672827, 1395263, 2893249, 5999471};

bool IsPrime(std::int64_t n) {
    if (n < 2)
        return false;
    if (n % 2 == 0)
        return n == 2;
    // Trial division by odd numbers up to the square root: 25 fails at d = 5. The 64-bit d keeps d
    // * d from overflowing for sizes near the 32-bit limit.
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0)
            return false;
    }
    return true;
}

// Past its table of sizes a collection takes the first prime at least twice as big that is
// not one more than a multiple of 101.
std::int64_t GrowBeyondTable(std::int64_t size) {
    constexpr std::int64_t kLargest = 0x7FEFFFFD;
    // Doubling in 64 bits cannot overflow here, and setting the low bit makes the candidate odd,
    // so steps of 2 skip the even numbers. From 5999471 the search starts at 11998943.
    std::int64_t candidate = (2 * size) | 1;
    if (candidate > kLargest)
        return kLargest;
    while (!IsPrime(candidate) || (candidate - 1) % 101 == 0)
        candidate += 2;
    return candidate;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the length of the text, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

std::string OfStrings(std::string_view generic) {
    // The closing comma ends the type name, so a longer name that merely begins with System.String
    // does not match. What follows is left open: any library version, and for dictionaries and
    // pairs any value type.
    return fmt::format("{}[[System.String,", generic);
}

}  // namespace

std::string GenericName(std::string_view generic, const std::vector<std::string_view>& arguments) {
    std::string name(generic);
    name += '[';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            name += ',';
        // Each argument gets its own brackets and the system library, so two arguments A and B
        // give [[A, mscorlib, ...],[B, mscorlib, ...]]. Types from other libraries cannot be named
        // this way.
        name += fmt::format("[{}, {}]", arguments[i], kSystemLibrary);
    }
    name += ']';
    return name;
}

std::int32_t BucketCount(std::size_t count) {
    if (count == 0)
        return 0;
    std::size_t i = 0;
    // Finds the first table size that holds the count: 3 entries give 3, 4 give 7 and 18 give 37.
    while (i < kGrowth.size() && static_cast<std::size_t>(kGrowth[i]) < count)
        ++i;
    if (i < kGrowth.size())
        return kGrowth[i];
    std::int64_t size = kGrowth.back();
    while (static_cast<std::uint64_t>(size) < count) {
        const std::int64_t grown = GrowBeyondTable(size);
        // Growth returns the same size only once it is at its cap, so without this check a count
        // above the cap would loop forever.
        if (grown == size)
            throw std::length_error("too many entries for a .NET collection");
        size = grown;
    }
    return static_cast<std::int32_t>(size);
}

std::string_view SimpleLibraryName(std::string_view fullName) {
    // Without a comma, find returns npos and the whole name comes back. The result is a view into
    // the argument, which must outlive it.
    return fullName.substr(0, fullName.find(','));
}

MemberType StringCollections::SetType() {
    // The set is declared as a class of System.Core, unlike the dictionary, which belongs to the
    // system library and needs no library name.
    return MemberType::Class(GenericName(kSetName, {"System.String"}),
                             std::string(kSystemCoreLibrary));
}

MemberType StringCollections::DictionaryType(std::string_view valueType) {
    return MemberType::SystemClass(GenericName(kDictionaryName, {"System.String", valueType}));
}

Value StringCollections::Comparer() {
    // Created on first use and then handed out again. Copying the Value copies only the pointer,
    // so each collection refers to the same object.
    if (comparer_.IsNull()) {
        comparer_ =
            Value(std::make_shared<ClassObject>(GenericName(kComparerName, {"System.String"}), ""));
    }
    return comparer_;
}

Value StringCollections::Set(const std::vector<std::string>& items) {
    // Holds views into the caller's strings, which stay unchanged throughout the check.
    std::unordered_set<std::string_view> seen;
    for (const std::string& item : items) {
        if (!seen.insert(item).second) {
            throw std::invalid_argument(fmt::format("\"{}\" is in the set twice", item));
        }
    }
    // Guards the cast of the item count to Int32 for the version below.
    if (items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("too many items for a .NET collection");
    }
    const MemberType type = SetType();
    auto set = std::make_shared<ClassObject>(type.className, type.libraryName);
    // A new set counts one version per item added.
    set->Add("Version", MemberType::OfPrimitive(PrimitiveType::Int32),
             Primitive::Int32(static_cast<std::int32_t>(items.size())));
    set->Add("Comparer", MemberType::SystemClass(GenericName(kComparerName, {"System.String"})),
             Comparer());
    // Four items record version 4 but capacity 7; an empty set records 0 for both.
    set->Add("Capacity", MemberType::OfPrimitive(PrimitiveType::Int32),
             Primitive::Int32(BucketCount(items.size())));
    // A set that never held anything has no table, and records no elements.
    if (!items.empty()) {
        std::vector<Value> elements(items.begin(), items.end());
        set->Add("Elements", MemberType::StringArray(),
                 ArrayObject::Single(MemberType::String(), std::move(elements)));
    }
    return Value(std::move(set));
}

Value StringCollections::Dictionary(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::pair<std::string, Value>> values;
    values.reserve(entries.size());
    for (const auto& [key, value] : entries)
        values.emplace_back(key, Value(value));
    return MakeDictionary("System.String", MemberType::String(), std::move(values));
}

Value StringCollections::Dictionary(const std::vector<std::pair<std::string, int>>& entries) {
    std::vector<std::pair<std::string, Value>> values;
    values.reserve(entries.size());
    for (const auto& [key, value] : entries)
        values.emplace_back(key, Primitive::Int32(value));
    return MakeDictionary("System.Int32", MemberType::OfPrimitive(PrimitiveType::Int32),
                          std::move(values));
}

Value StringCollections::MakeDictionary(std::string_view valueType, const MemberType& valueMember,
                                        std::vector<std::pair<std::string, Value>> entries) {
    // These views point into the keys that the loop below moves from, so the set must not be
    // searched or added to after that point.
    std::unordered_set<std::string_view> seen;
    for (const auto& entry : entries) {
        if (!seen.insert(entry.first).second) {
            throw std::invalid_argument(fmt::format("key \"{}\" is in the map twice", entry.first));
        }
    }
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("too many entries for a .NET collection");
    }
    // The pair type must carry the same value type as the dictionary, as its name is used for each
    // pair, for the array's elements and, with [] appended, for the array member itself.
    const std::string pairName = GenericName(kPairName, {"System.String", valueType});
    auto dictionary = std::make_shared<ClassObject>(DictionaryType(valueType).className, "");
    dictionary->Add("Version", MemberType::OfPrimitive(PrimitiveType::Int32),
                    Primitive::Int32(static_cast<std::int32_t>(entries.size())));
    dictionary->Add("Comparer",
                    MemberType::SystemClass(GenericName(kComparerName, {"System.String"})),
                    Comparer());
    dictionary->Add("HashSize", MemberType::OfPrimitive(PrimitiveType::Int32),
                    Primitive::Int32(BucketCount(entries.size())));
    if (!entries.empty()) {
        std::vector<Value> pairs;
        pairs.reserve(entries.size());
        for (auto& [key, value] : entries) {
            auto pair = std::make_shared<ClassObject>(pairName, "");
            pair->valueType = true;
            pair->Add("key", MemberType::String(), Value(std::move(key)));
            pair->Add("value", valueMember, std::move(value));
            pairs.emplace_back(std::move(pair));
        }
        dictionary->Add("KeyValuePairs", MemberType::SystemClass(pairName + "[]"),
                        ArrayObject::Single(MemberType::SystemClass(pairName), std::move(pairs)));
    }
    return Value(std::move(dictionary));
}

std::vector<std::string> ReadStringSet(const Value& value, std::string_view what) {
    const ClassObject& set = value.GetClass(what);
    if (!StartsWith(set.className, OfStrings(kSetName))) {
        throw FormatError(
            fmt::format("{} is a {}, not a set of strings", what, Printable(set.className)));
    }
    std::vector<std::string> items;
    const Member* elements = set.Find("Elements");
    // A missing or null member means an empty set, matching what Set writes for no items.
    if (!elements || elements->value.IsNull())
        return items;
    const ArrayObject& array = elements->value.GetArray(what);
    items.reserve(array.elements.size());
    // GetString throws for a null or non-string element. Repeated items are not looked for here
    // and come back as stored.
    for (const Value& element : array.elements)
        items.push_back(element.GetString(what));
    return items;
}

std::vector<std::pair<std::string, Value>> ReadStringDictionary(const Value& value,
                                                                std::string_view what) {
    const ClassObject& dictionary = value.GetClass(what);
    if (!StartsWith(dictionary.className, OfStrings(kDictionaryName))) {
        throw FormatError(fmt::format("{} is a {}, not a map keyed by strings", what,
                                      Printable(dictionary.className)));
    }
    std::vector<std::pair<std::string, Value>> entries;
    const Member* pairs = dictionary.Find("KeyValuePairs");
    if (!pairs || pairs->value.IsNull())
        return entries;
    const ArrayObject& array = pairs->value.GetArray(what);
    // Owns copies of the keys, unlike the views used when building.
    std::unordered_set<std::string> seen;
    entries.reserve(array.elements.size());
    for (const Value& element : array.elements) {
        const ClassObject& pair = element.GetClass(what);
        // Checked for each element, because the dictionary's own name says nothing about what its
        // array really holds.
        if (!StartsWith(pair.className, OfStrings(kPairName))) {
            throw FormatError(
                fmt::format("{} holds a {}, not a key and value", what, Printable(pair.className)));
        }
        const std::string& key = pair.Get("key").GetString(what);
        if (!seen.insert(key).second) {
            throw FormatError(fmt::format("{} has key \"{}\" twice", what, Printable(key)));
        }
        // Copies the Value, so a class instance or array stays shared with the graph that was
        // read. Its type is left for the caller to check.
        entries.emplace_back(key, pair.Get("value"));
    }
    return entries;
}

}  // namespace engine::nrbf::dotnet
