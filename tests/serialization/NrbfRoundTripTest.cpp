#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/serialization/Nrbf.h"
#include "tests/serialization/StreamBytes.h"

namespace engine::nrbf::testing {
namespace {

constexpr const char* kLibrary = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::shared_ptr<ClassObject> Class(std::string name, std::string library = kLibrary) {
    return std::make_shared<ClassObject>(std::move(name), std::move(library));
}

Value RoundTrip(const Value& root) {
    return Read(Write(root));
}

TEST(NrbfRoundTrip, EveryPrimitiveTypeComesBackBitForBit) {
    const std::vector<Primitive> values = {
        Primitive::Boolean(true),
        Primitive::Boolean(false),
        Primitive::Byte(0xFE),
        Primitive::Char(u'A'),
        Primitive::Char(u'\u00e9'),  // two bytes of UTF-8
        Primitive::Char(u'\u20ac'),  // three
        Primitive::Decimal("-1234.5600"),
        Primitive::Decimal("7"),
        Primitive::Double(-0.0),
        Primitive::Double(std::numeric_limits<double>::quiet_NaN()),
        Primitive::Int16(-12345),
        Primitive::Int32(std::numeric_limits<std::int32_t>::min()),
        Primitive::Int64(std::numeric_limits<std::int64_t>::max()),
        Primitive::SByte(-128),
        Primitive::Single(0.25f),
        Primitive::Single(std::numeric_limits<float>::infinity()),
        Primitive::TimeSpan(-36000000000),
        Primitive::DateTime(0x48D1C3B2A1F0E0D0ull),
        Primitive::UInt16(0xFFFF),
        Primitive::UInt32(0xDEADBEEF),
        Primitive::UInt64(0xFFFFFFFFFFFFFFFFull),
    };
    auto root = Class("AllTypes");
    auto boxes = Class("Boxes");
    std::vector<Value> asElements;
    for (std::size_t i = 0; i < values.size(); ++i) {
        root->Add("m" + std::to_string(i), MemberType::OfPrimitive(values[i].Type()), values[i]);
        // The same values held where an object is declared go as typed primitives.
        boxes->Add("b" + std::to_string(i), MemberType::Object(), values[i]);
        asElements.emplace_back(values[i]);
    }
    root->Add("boxes", MemberType::Class("Boxes", kLibrary), boxes);
    root->Add("objects", MemberType::ObjectArray(),
              ArrayObject::Single(MemberType::Object(), asElements));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Primitive& p = values[i];
        root->Add("array" + std::to_string(i), MemberType::PrimitiveArray(p.Type()),
                  ArrayObject::Single(MemberType::OfPrimitive(p.Type()), {p, p}));
    }
    EXPECT_EQ(RoundTrip(root), Value(root));
}

TEST(NrbfRoundTrip, StringsNullsStructsAndSharedObjects) {
    auto shared = Class("Shared");
    shared->Add("n", MemberType::OfPrimitive(PrimitiveType::Int32), Primitive::Int32(7));
    auto point = Class("Point");
    point->valueType = true;
    point->Add("x", MemberType::OfPrimitive(PrimitiveType::Single), Primitive::Single(1.5f));
    point->Add("label", MemberType::String(), "corner");

    auto root = Class("Root");
    root->Add("empty", MemberType::String(), "");
    root->Add("long", MemberType::String(), std::string(300, 'x'));  // a two-byte length
    root->Add("unicode", MemberType::String(), "caf\xc3\xa9 \xe2\x9c\x93");
    root->Add("again", MemberType::String(), "corner");
    root->Add("nothing", MemberType::String(), Value());
    root->Add("noObject", MemberType::Class("Shared", kLibrary), Value());
    root->Add("first", MemberType::Class("Shared", kLibrary), shared);
    root->Add("second", MemberType::Class("Shared", kLibrary), shared);
    root->Add("where", MemberType::Class("Point", kLibrary), point);

    const Value back = RoundTrip(root);
    EXPECT_EQ(back, Value(root));
    const ClassObject& r = back.GetClass("root");
    EXPECT_TRUE(r.Get("where").GetClass("where").valueType);
    EXPECT_FALSE(r.Get("first").GetClass("first").valueType);
    // One object, referred to twice, is still one object.
    EXPECT_EQ(r.Get("first").IfClass()->get(), r.Get("second").IfClass()->get());
}

TEST(NrbfRoundTrip, ArraysOfEveryShape) {
    auto root = Class("Arrays");
    std::vector<Value> withNulls;
    // Runs of nulls of every encoded length: one, up to 255, and longer.
    for (std::size_t run : {1, 2, 255, 256, 300}) {
        withNulls.insert(withNulls.end(), run, Value());
        withNulls.emplace_back("after " + std::to_string(run));
    }
    withNulls.insert(withNulls.end(), 3, Value());  // and a run at the end
    root->Add("strings", MemberType::StringArray(),
              ArrayObject::Single(MemberType::String(), withNulls));

    auto grid = std::make_shared<ArrayObject>();
    grid->shape = ArrayShape::RectangularOffset;
    grid->lengths = {2, 3};
    grid->lowerBounds = {1, -1};
    grid->elementType = MemberType::OfPrimitive(PrimitiveType::Int32);
    for (int i = 0; i < 6; ++i)
        grid->elements.emplace_back(Primitive::Int32(i * i));
    root->Add("grid", MemberType::SystemClass("System.Int32[,]"), grid);

    auto jagged = std::make_shared<ArrayObject>();
    jagged->shape = ArrayShape::Jagged;
    jagged->lengths = {2};
    jagged->elementType = MemberType::PrimitiveArray(PrimitiveType::Byte);
    jagged->elements = {
        ArrayObject::Single(MemberType::OfPrimitive(PrimitiveType::Byte), {Primitive::Byte(1)}),
        Value()};
    root->Add("jagged", MemberType::SystemClass("System.Byte[][]"), jagged);

    auto item = Class("Item");
    item->valueType = true;
    item->Add("id", MemberType::OfPrimitive(PrimitiveType::Int16), Primitive::Int16(3));
    root->Add("items", MemberType::Class("Item[]", kLibrary),
              ArrayObject::Single(MemberType::Class("Item", kLibrary), {item, item, Value()}));

    auto empty = ArrayObject::Single(MemberType::Object(), {});
    root->Add("empty", MemberType::ObjectArray(), empty);

    EXPECT_EQ(RoundTrip(root), Value(root));
}

TEST(NrbfRoundTrip, ClassesWithoutMemberTypesAndStringOrArrayRoots) {
    auto untyped = Class("Loose");
    untyped->typed = false;
    untyped->Add("count", MemberType::Object(), Primitive::Int32(4));
    untyped->Add("name", MemberType::Object(), "loose");
    untyped->Add("none", MemberType::Object(), Value());
    EXPECT_EQ(RoundTrip(untyped), Value(untyped));

    EXPECT_EQ(RoundTrip(Value("just a string")), Value("just a string"));

    const Value array = ArrayObject::Single(MemberType::String(), {"a", "b", "a"});
    EXPECT_EQ(RoundTrip(array), array);
}

// The layout rules, pinned on a small graph: the header, then the root's library and its
// members' libraries, the root's record with its strings inline, a repeated string by
// reference, objects after the root in the order referred to, structs inline with negative
// ids, a second instance of a class by its layout's id.
TEST(NrbfRoundTrip, WritesRecordsAndIdsInTheFormattersOrder) {
    auto other = Class("Other", "Lib2");
    auto pair = Class("Pair", "Lib1");
    pair->valueType = true;
    pair->Add("v", MemberType::OfPrimitive(PrimitiveType::Byte), Primitive::Byte(9));
    auto pair2 = std::make_shared<ClassObject>(*pair);

    auto root = Class("Root", "Lib1");
    root->Add("s", MemberType::String(), "x");
    root->Add("t", MemberType::String(), "x");
    root->Add("o", MemberType::Class("Other", "Lib2"), other);
    root->Add("p", MemberType::Class("Pair", "Lib1"), pair);
    root->Add("q", MemberType::Class("Pair", "Lib1"), pair2);
    root->Add("o2", MemberType::Class("Other", "Lib2"), other);
    root->Add("u", MemberType::String(), "y");
    root->Add("o3", MemberType::Class("Other", "Lib2"), other);
    root->Add("w", MemberType::String(), "z");

    StreamBytes expected;
    expected.Header(1).Library(2, "Lib1").Library(3, "Lib2").ClassStart(
        5, 1, "Root", {"s", "t", "o", "p", "q", "o2", "u", "o3", "w"});
    for (std::uint8_t type : {1, 1, 4, 4, 4, 4, 1, 4, 1})
        expected.U8(type);
    expected.Str("Other").I32(3).Str("Pair").I32(2).Str("Pair").I32(2).Str("Other").I32(3);
    expected.Str("Other").I32(3).I32(2);
    expected.String(4, "x");
    expected.Ref(4);  // the same string
    expected.Ref(5);  // "Other", written after the root
    // The struct takes the next id, negated; the second reuses the first's layout.
    expected.ClassStart(5, -6, "Pair", {"v"}).U8(0).U8(2).I32(2).U8(9);
    expected.U8(1).I32(-7).I32(-6).U8(9);
    // Structs are not looked up, so "Other" is still the object looked up last: no id is
    // used up.
    expected.Ref(5);
    expected.String(8, "y");
    // Looking up "Other" again now uses up an id (9), though it has one already.
    expected.Ref(5);
    expected.String(10, "z");
    expected.ClassStart(5, 5, "Other", {}).I32(3);
    expected.End();

    EXPECT_EQ(Write(root), expected.str());
}

TEST(NrbfRoundTrip, GraphsThatCannotBeWrittenAreRefused) {
    auto wrongPrimitive = Class("Root");
    wrongPrimitive->Add("n", MemberType::OfPrimitive(PrimitiveType::Int32), Primitive::Int64(1));
    auto stringForArray = Class("Root");
    stringForArray->Add("a", MemberType::StringArray(), "text");
    auto badLengths = std::make_shared<ArrayObject>();
    badLengths->lengths = {3};
    badLengths->elementType = MemberType::Object();
    badLengths->elements = {Value()};
    auto classWithoutLibrary = Class("Root");
    classWithoutLibrary->Add("c", MemberType::Class("C", ""), Value());
    auto deep = Class("Node");
    deep->valueType = true;
    for (int i = 0; i < 100; ++i) {
        auto parent = Class("Node");
        parent->valueType = true;
        parent->Add("child", MemberType::Class("Node", kLibrary), deep);
        deep = parent;
    }
    const std::vector<std::pair<std::string, Value>> cases = {
        {"a primitive of another type", wrongPrimitive},
        {"a string where an array is declared", stringForArray},
        {"lengths that disagree with the elements", badLengths},
        {"a class type without a library", classWithoutLibrary},
        {"structs nested a hundred deep", deep},
        {"a null root", Value()},
        {"a primitive root", Primitive::Int32(1)},
    };
    for (const auto& [name, graph] : cases) {
        EXPECT_THROW(Write(graph), std::invalid_argument) << name;
    }
}

TEST(NrbfRoundTrip, ReferenceCyclesAreWrittenButNotReadBack) {
    // The writer follows references by id, so a loop is harmless to it; the reader
    // keeps graphs acyclic and refuses it.
    auto node = Class("Node");
    node->Add("next", MemberType::Class("Node", kLibrary), Value());
    node->members[0].value = node;
    const std::string bytes = Write(node);
    node->members[0].value = Value();  // break the loop so the test does not leak it
    EXPECT_THROW(Read(bytes), FormatError);
}

}  // namespace
}  // namespace engine::nrbf::testing
