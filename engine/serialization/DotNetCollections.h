#pragma once

// The shapes .NET gives its generic collections in a binary-formatter stream, for
// collections keyed by strings: building them as a freshly filled .NET collection would
// record itself, and reading their contents back.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serialization/Nrbf.h"

namespace engine::nrbf::dotnet {

inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kSystemCoreLibrary =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A generic type over system types, as a stream names it:
// GenericName("System.Nullable`1", {"System.Single"}) is
// "System.Nullable`1[[System.Single, mscorlib, Version=4.0.0.0, ...]]".
std::string GenericName(std::string_view generic, const std::vector<std::string_view>& arguments);

// The number of hash buckets of a HashSet or Dictionary after `count` distinct insertions
// into a new one: what they record as "Capacity" and "HashSize".
std::int32_t BucketCount(std::size_t count);

// The part of a library's full name before the first comma: "Game" for
// "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string_view SimpleLibraryName(std::string_view fullName);

// Builds the collections of one stream. All of them share one equality comparer, as every
// .NET collection of strings with the default comparer does.
class StringCollections {
  public:
    // The member types a class declares for such collections.
    static MemberType SetType();
    static MemberType DictionaryType(std::string_view valueType);  // "System.String", ...

    // A HashSet<string>; the items must be distinct.
    Value Set(const std::vector<std::string>& items);
    // A Dictionary<string, string> or Dictionary<string, int>; the keys must be distinct.
    Value Dictionary(const std::vector<std::pair<std::string, std::string>>& entries);
    Value Dictionary(const std::vector<std::pair<std::string, int>>& entries);

  private:
    Value Comparer();
    Value MakeDictionary(std::string_view valueType, const MemberType& valueMember,
                         std::vector<std::pair<std::string, Value>> entries);

    Value comparer_;
};

// The items of a HashSet<string> in stream order. FormatError for any other value, and for
// null items.
std::vector<std::string> ReadStringSet(const Value& value, std::string_view what);

// The entries of a Dictionary<string, T> in stream order, the values as stored. FormatError
// for any other value, null or repeated keys.
std::vector<std::pair<std::string, Value>> ReadStringDictionary(const Value& value,
                                                                std::string_view what);

}  // namespace engine::nrbf::dotnet
