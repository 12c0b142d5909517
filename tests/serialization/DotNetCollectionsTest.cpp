/*
 * Checks the .NET collection layer in both directions: building string sets and string-keyed
 * dictionaries as class objects, and reading them back. The small tests pin bucket counts and type
 * names; the larger ones hand what a StringCollections builds straight to ReadStringSet and
 * ReadStringDictionary, with no bytes in between. Reading has to keep the order given and to
 * refuse a graph of another shape with FormatError, while duplicates given to the building side
 * are std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "engine/serialization/DotNetCollections.h"

namespace engine::nrbf::dotnet {
namespace {

TEST(DotNetCollections, BucketCountsFollowTheCollectionsGrowth) {
    // The pairs sit on both sides of a step: 3 items still fit 3 buckets while 4 need 7, and 1931
    // fit 1931 while 1932 need 4049. A count equal to a size must not move on to the next size.
    const std::vector<std::pair<std::size_t, std::int32_t>> cases = {
        {0, 0},
        {1, 3},
        {3, 3},
        {4, 7},
        {7, 7},
        {8, 17},
        {18, 37},
        {90, 197},
        {1931, 1931},
        {1932, 4049},
        {5999471, 5999471},
        // past the table of sizes, computed
        {5999472, 11998949},
        {11998950, 23997907},
    };
    for (const auto& [count, buckets] : cases) {
        EXPECT_EQ(BucketCount(count), buckets) << count;
    }
}

TEST(DotNetCollections, NamesOfGenericTypes) {
    EXPECT_EQ(GenericName("System.Nullable`1", {"System.Single"}),
              "System.Nullable`1[[System.Single, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
    // Each type argument is qualified with its library inside brackets of its own, so the commas
    // within one argument can't be taken for the comma between two.
    EXPECT_EQ(StringCollections::DictionaryType("System.Int32").className,
              "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, "
              "Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, "
              "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    EXPECT_EQ(StringCollections::SetType().libraryName, kSystemCoreLibrary);
    EXPECT_EQ(SimpleLibraryName("Game, Version=1.0.0.0"), "Game");
    EXPECT_EQ(SimpleLibraryName("NoVersion"), "NoVersion");
}

TEST(DotNetCollections, SetsAndMapsRecordWhatANewCollectionWould) {
    StringCollections collections;
    const Value set = collections.Set({"b", "a", "c", "d"});
    const ClassObject& s = set.GetClass("set");
    // Four items give Version 4, but Capacity is BucketCount(4), which is 7, and not the number of
    // items.
    EXPECT_EQ(s.Get("Version"), Value(Primitive::Int32(4)));
    EXPECT_EQ(s.Get("Capacity"), Value(Primitive::Int32(7)));
    EXPECT_EQ(ReadStringSet(set, "set"), (std::vector<std::string>{"b", "a", "c", "d"}));

    const Value emptySet = collections.Set({});
    // An empty set has no Elements member at all, rather than an empty array, so the reader has to
    // take its absence as no items.
    EXPECT_EQ(emptySet.GetClass("set").Find("Elements"), nullptr);
    EXPECT_EQ(emptySet.GetClass("set").Get("Capacity"), Value(Primitive::Int32(0)));
    EXPECT_TRUE(ReadStringSet(emptySet, "set").empty());

    const Value names = collections.Dictionary(
        std::vector<std::pair<std::string, std::string>>{{"z", "last"}, {"a", "first"}});
    const Value counts =
        collections.Dictionary(std::vector<std::pair<std::string, int>>{{"k", -3}});
    const auto nameEntries = ReadStringDictionary(names, "names");
    ASSERT_EQ(nameEntries.size(), 2u);
    EXPECT_EQ(nameEntries[0].first, "z");  // in the order given, not sorted
    EXPECT_EQ(nameEntries[0].second, Value("last"));
    EXPECT_EQ(nameEntries[1].second, Value("first"));
    const auto countEntries = ReadStringDictionary(counts, "counts");
    ASSERT_EQ(countEntries.size(), 1u);
    EXPECT_EQ(countEntries[0].second.GetPrimitive("count").AsInt32(), -3);

    // Every collection of the stream shares the one comparer.
    EXPECT_EQ(s.Get("Comparer").IfClass()->get(),
              names.GetClass("names").Get("Comparer").IfClass()->get());

    // A repeated item or key is refused rather than merged, even where the two entries carry
    // different values.
    EXPECT_THROW(collections.Set({"a", "a"}), std::invalid_argument);
    EXPECT_THROW(
        collections.Dictionary(std::vector<std::pair<std::string, int>>{{"a", 1}, {"a", 2}}),
        std::invalid_argument);
}

TEST(DotNetCollections, ReadingRefusesOtherShapes) {
    StringCollections collections;
    const Value counts = collections.Dictionary(std::vector<std::pair<std::string, int>>{{"a", 1}});
    const Value set = collections.Set({"a"});

    // A copy is altered because counts itself must stay a valid map for the checks below.
    auto repeated = std::make_shared<ClassObject>(counts.GetClass("counts"));
    const ArrayObject& pairs = repeated->Get("KeyValuePairs").GetArray("pairs");
    auto twice = std::make_shared<ArrayObject>(pairs);
    // The elements and lengths change together, so that the repeated key is the only thing wrong
    // with this map.
    twice->elements.push_back(pairs.elements[0]);
    twice->lengths = {2};
    for (Member& m : repeated->members) {
        if (m.name == "KeyValuePairs")
            m.value = twice;
    }

    auto nullItem = std::make_shared<ClassObject>(set.GetClass("set"));
    for (Member& m : nullItem->members) {
        if (m.name == "Elements")
            m.value = ArrayObject::Single(MemberType::String(), {Value()});
    }

    EXPECT_THROW(ReadStringSet(counts, "a map as a set"), FormatError);
    EXPECT_THROW(ReadStringDictionary(set, "a set as a map"), FormatError);
    EXPECT_THROW(ReadStringDictionary(Value("text"), "a string as a map"), FormatError);
    EXPECT_THROW(ReadStringDictionary(Value(repeated), "a repeated key"), FormatError);
    EXPECT_THROW(ReadStringSet(Value(nullItem), "a null item"), FormatError);
}

}  // namespace
}  // namespace engine::nrbf::dotnet
