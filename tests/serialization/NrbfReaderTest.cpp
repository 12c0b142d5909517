/*
 * Hands byte streams in .NET's binary serialization format to Read and checks either the object
 * model that comes back or that a FormatError is thrown. Streams are mainly put together byte by
 * byte with StreamBytes, so they can use unusual record orders or break a chosen rule; a few come
 * from Write. The first tests cover legal streams, the next damaged ones and the caller's limits,
 * and the last the text of the error messages. Helper functions build the larger and deeper
 * streams.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Printable.h"
#include "engine/serialization/DotNetCollections.h"
#include "engine/serialization/Nrbf.h"
#include "tests/serialization/StreamBytes.h"

namespace engine::nrbf::testing {
namespace {

constexpr const char* kLibrary = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// --- Streams in orders and forms our writer does not produce ----------------------------

TEST(NrbfReader, AnObjectMayBeDefinedBeforeTheRecordThatRefersToIt) {
    StreamBytes s;
    // The header names object 1 as the root, and the first object in the stream has id 2, so the
    // reader has to find the root by id, not by position.
    s.Header(1);
    s.U8(17).I32(2).I32(2).String(3, "a").Ref(3);  // a string array, before the root
    s.Library(4, kLibrary);
    s.ClassStart(5, 1, "Root", {"items"}).U8(6).I32(4).Ref(2);
    s.End();
    // The result is kept in a local because r refers to an object it holds; with a temporary the
    // reference would dangle.
    const Value root = Read(s.str());
    const ClassObject& r = root.GetClass("root");
    EXPECT_EQ(r.className, "Root");
    EXPECT_EQ(r.libraryName, kLibrary);
    EXPECT_EQ(r.Get("items"), Value(ArrayObject::Single(MemberType::String(), {"a", "a"})));
}

TEST(NrbfReader, AnObjectWrittenInlineMayBeReferredToLater) {
    StreamBytes s;
    s.Header(1).Library(2, kLibrary);
    // Two members that may hold any object, then library id 2. The values follow in member order,
    // first an inline class and then a reference.
    s.ClassStart(5, 1, "Root", {"a", "b"}).U8(2).U8(2).I32(2);
    s.ClassStart(5, 3, "Thing", {"n"}).U8(0).U8(8).I32(2).I32(42);  // inline, id 3
    s.Ref(3);
    s.End();
    const Value root = Read(s.str());
    const ClassObject& r = root.GetClass("root");
    const auto& a = *r.Get("a").IfClass();
    // Compares addresses, since two equal copies would lose the sharing in the stream.
    EXPECT_EQ(a.get(), r.Get("b").IfClass()->get());
    EXPECT_FALSE(a->valueType);  // a positive id: an object, not a struct
    EXPECT_EQ(a->Get("n").GetPrimitive("n").AsInt32(), 42);
}

TEST(NrbfReader, LaterInstancesMayReuseAnEarlierLayout) {
    StreamBytes s;
    s.Header(1);
    s.U8(16).I32(1).I32(3);  // an object array of three
    // The library record stands between the array's header and its first element, and takes no
    // place among the three.
    s.Library(2, kLibrary);
    // Spells out the layout once: x is an Int32 and name a string. The values 10 and "one" follow,
    // and the string gets id 6.
    s.ClassStart(5, 3, "P", {"x", "name"}).U8(0).U8(1).U8(8).I32(2).I32(10).String(6, "one");
    // Carries no names or types: new id 4, layout taken from object 3, then the values 20 and
    // string 6.
    s.U8(1).I32(4).I32(3).I32(20).Ref(6);              // ClassWithId, sharing the string
    // Object 5 names object 4, which has no layout of its own in the stream, so the reader must
    // also record a layout for instances that borrowed one.
    s.U8(1).I32(5).I32(4).I32(30).String(7, "three");  // the layout of an instance that reused it
    s.End();
    const Value root = Read(s.str());
    const ArrayObject& array = root.GetArray("root");
    ASSERT_EQ(array.elements.size(), 3u);
    const int expectedX[] = {10, 20, 30};
    const char* expectedName[] = {"one", "one", "three"};
    for (std::size_t i = 0; i < 3; ++i) {
        const ClassObject& p = array.elements[i].GetClass("element");
        EXPECT_EQ(p.className, "P");
        EXPECT_EQ(p.Get("x").GetPrimitive("x").AsInt32(), expectedX[i]);
        EXPECT_EQ(p.Get("name").GetString("name"), expectedName[i]);
    }
}

TEST(NrbfReader, ClassesWithoutMemberTypesHoldEveryValueAsARecord) {
    StreamBytes s;
    s.Header(1).Library(2, kLibrary);
    s.ClassStart(3, 1, "Loose", {"n", "s", "none"}).I32(2);  // ClassWithMembers
    // With no types in the class record, each value has to say what it is: a record byte 8, then
    // the type, then the number.
    s.U8(8).U8(8).I32(-5);                                   // MemberPrimitiveTyped Int32
    s.String(3, "text").Null();
    s.End();
    const Value looseRoot = Read(s.str());
    const ClassObject& loose = looseRoot.GetClass("root");
    EXPECT_FALSE(loose.typed);
    EXPECT_EQ(loose.Get("n").GetPrimitive("n").AsInt32(), -5);
    EXPECT_EQ(loose.Get("s").GetString("s"), "text");
    EXPECT_TRUE(loose.Get("none").IsNull());

    StreamBytes system;
    system.Header(1).ClassStart(2, 1, "System.Thing", {"flag"}).U8(8).U8(1).U8(1).End();
    const Value thingRoot = Read(system.str());
    const ClassObject& thing = thingRoot.GetClass("root");
    EXPECT_TRUE(thing.libraryName.empty());
    EXPECT_TRUE(thing.Get("flag").GetPrimitive("flag").AsBoolean());
}

TEST(NrbfReader, RunsOfNullsAndBoxedPrimitivesInObjectArrays) {
    StreamBytes s;
    // Nine elements are declared, and the records below add up to them: 3 nulls, a Single, 2
    // nulls, 1 null, a string and a run of 1 null.
    s.Header(1).U8(16).I32(1).I32(9);
    s.U8(13).U8(3);                                          // ObjectNullMultiple256: three nulls
    // The length 4 is given because the text starts with zero bytes, which would end a plain C
    // string at once. Read little-endian, the bytes make 0x3E800000, which is 0.25.
    s.U8(8).U8(11).Raw(std::string("\x00\x00\x80\x3e", 4));  // Single 0.25
    s.U8(14).I32(2);                                         // ObjectNullMultiple: two nulls
    s.Null();
    s.Library(2, kLibrary);  // a library may precede any record
    s.String(2, "last");
    s.U8(13).U8(1);
    s.End();
    const Value root = Read(s.str());
    const ArrayObject& array = root.GetArray("root");
    ASSERT_EQ(array.elements.size(), 9u);
    for (std::size_t i : {0, 1, 2, 4, 5, 6, 8})
        EXPECT_TRUE(array.elements[i].IsNull()) << i;
    EXPECT_EQ(array.elements[3].GetPrimitive("boxed").AsSingle(), 0.25f);
    EXPECT_EQ(array.elements[7].GetString("last"), "last");
}

TEST(NrbfReader, BinaryArraysOfEveryShape) {
    StreamBytes s;
    s.Header(1).Library(2, kLibrary);
    // Each member is declared as a system class, so four type names follow in the same order, and
    // the library id comes after them.
    s.ClassStart(5, 1, "Root", {"grid", "offset", "jagged", "structs"}).U8(3).U8(3).U8(3).U8(3);
    s.Str("System.Int16[,]").Str("System.String[]").Str("System.Int32[][]").Str("S[]").I32(2);
    // All four arrays are defined after the root, so these references stay open until the later
    // records are read.
    s.Ref(3).Ref(4).Ref(5).Ref(6);
    // 2 x 2 rectangular, primitives stored raw
    s.U8(7).I32(3).U8(2).I32(2).I32(2).I32(2).U8(0).U8(7);
    // Each Int16 is two bytes with the low one first and no record byte in front, so the elements
    // must be read by the array's declared type.
    for (std::int16_t v : {1, 2, 3, 4})
        s.U8(static_cast<std::uint8_t>(v)).U8(0);
    // one dimension with a lower bound of 5
    s.U8(7).I32(4).U8(3).I32(1).I32(2).I32(5).U8(1).String(7, "p").String(8, "q");
    // jagged: an array of Int32 arrays
    s.U8(7).I32(5).U8(1).I32(1).I32(2).U8(7).U8(8).Ref(9).Null();
    // single, of structs of a named library
    s.U8(7).I32(6).U8(0).I32(1).I32(1).U8(4).Str("S").I32(2);
    // The negative id -10 marks a struct. Its one member is an unsigned byte, so 200 must come
    // back as 200.
    s.ClassStart(5, -10, "S", {"b"}).U8(0).U8(2).I32(2).U8(200);
    s.U8(15).I32(9).I32(1).U8(8).I32(77);  // the jagged array's row, defined last
    s.End();

    const Value read = Read(s.str());
    const ClassObject& root = read.GetClass("root");
    const ArrayObject& grid = root.Get("grid").GetArray("grid");
    EXPECT_EQ(grid.shape, ArrayShape::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 2}));
    // 2 x 2 gives four elements in one flat list, so the last value written, 4, is at index 3.
    ASSERT_EQ(grid.elements.size(), 4u);
    EXPECT_EQ(grid.elements[3], Value(Primitive::Int16(4)));

    const ArrayObject& offset = root.Get("offset").GetArray("offset");
    EXPECT_EQ(offset.shape, ArrayShape::SingleOffset);
    // The lower bound is kept beside the elements and does not shift them: "p" is at 0 in the
    // list, though its index in .NET is 5.
    EXPECT_EQ(offset.lowerBounds, std::vector<std::int32_t>{5});
    EXPECT_EQ(offset.elements, (std::vector<Value>{"p", "q"}));

    const ArrayObject& jagged = root.Get("jagged").GetArray("jagged");
    EXPECT_EQ(jagged.elements[0],
              Value(ArrayObject::Single(MemberType::OfPrimitive(PrimitiveType::Int32),
                                        {Primitive::Int32(77)})));
    EXPECT_TRUE(jagged.elements[1].IsNull());

    const ArrayObject& structs = root.Get("structs").GetArray("structs");
    EXPECT_EQ(structs.elementType, MemberType::Class("S", kLibrary));
    const ClassObject& element = structs.elements[0].GetClass("element");
    EXPECT_TRUE(element.valueType);
    EXPECT_EQ(element.Get("b"), Value(Primitive::Byte(200)));
}

// --- Damaged and hostile streams ---------------------------------------------------------

// A stream with most kinds of record in it, from our writer.
std::string ValidStream() {
    // Besides strings and primitives it has a set, a dictionary, text beyond ASCII and nulls, so
    // cutting it at different lengths stops the reader inside many kinds of value.
    dotnet::StringCollections collections;
    auto root = std::make_shared<ClassObject>("Root", kLibrary);
    root->Add("name", MemberType::String(), "n\xc3\xa9");
    root->Add("set", dotnet::StringCollections::SetType(), collections.Set({"a", "b"}));
    root->Add("map", dotnet::StringCollections::DictionaryType("System.Int32"),
              collections.Dictionary(std::vector<std::pair<std::string, int>>{{"a", 1}, {"c", 2}}));
    root->Add("boxed", MemberType::SystemClass("System.Single"), Primitive::Single(2.5f));
    root->Add("chars", MemberType::PrimitiveArray(PrimitiveType::Char),
              ArrayObject::Single(MemberType::OfPrimitive(PrimitiveType::Char),
                                  {Primitive::Char(u'\u20ac')}));
    root->Add("money", MemberType::OfPrimitive(PrimitiveType::Decimal), Primitive::Decimal("1.25"));
    root->Add("nulls", MemberType::ObjectArray(),
              ArrayObject::Single(MemberType::Object(), {Value(), Value(), "x"}));
    return Write(root);
}

TEST(NrbfReader, EveryTruncationOfAValidStreamIsAFormatError) {
    const std::string valid = ValidStream();
    // The whole stream must read first; if it did not, the truncated ones could fail for a reason
    // unrelated to their length.
    ASSERT_NO_THROW(Read(valid));
    // Runs from the empty stream to the one short of a single byte, so missing even the last byte
    // is an error.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        EXPECT_THROW(Read(std::string_view(valid).substr(0, length)), FormatError) << length;
    }
}

// A root class "R" of kLibrary with the given members' names, types and value bytes.
std::string Root(std::initializer_list<std::string_view> members,
                 const std::function<void(StreamBytes&)>& typesAndValues) {
    // The callback takes over after the member names: it writes the type bytes, any extra type
    // information, library id 2 and then the values. For a Boolean member holding 2, that is type
    // byte 0, primitive type 1, the library id 2 and the value byte 2.
    StreamBytes s;
    s.Header(1).Library(2, kLibrary).ClassStart(5, 1, "R", members);
    typesAndValues(s);
    return s.End().str();
}

// Puts each object inside the one before it, so the reader is still in the middle of depth records
// when it meets the null. This strains the depth of parsing.
std::string Nested(int depth) {
    StreamBytes s;
    s.Header(1).Library(2, kLibrary);
    for (int i = 0; i < depth; ++i)
        s.ClassStart(5, i + 1, "N", {"child"}).U8(2).I32(2);
    s.Null();
    return s.End().str();
}

// Makes the same graph as Nested, but every object ends before the next begins and is joined to it
// only by a reference. Depth therefore shows up when references are followed, not while records
// are parsed, and a limit on one does not cover the other.
std::string Chain(int length) {
    StreamBytes s;
    s.Header(1).Library(2, kLibrary);
    for (int i = 1; i <= length; ++i) {
        s.ClassStart(5, i, "N", {"next"}).U8(2).I32(2);
        // The last object has no successor to refer to; a reference to length + 1 would dangle,
        // and the stream would fail for that instead.
        if (i < length) {
            s.Ref(i + 1);
        } else {
            s.Null();
        }
    }
    return s.End().str();
}

// A megabyte of text, copied into the model a hundred times: once for each of a hundred
// references to a string, or once for each instance of a class whose member has that name.
std::string Amplified(bool throughAString) {
    const std::string megabyte(1u << 20, 'm');
    StreamBytes s;
    // The root is an array of a hundred places. The stream stays little over 1 MiB, while the
    // model built from it would need about 100 MiB of text.
    s.Header(1).U8(16).I32(1).I32(100);
    if (throughAString) {
        s.String(2, megabyte);
        for (int i = 1; i < 100; ++i)
            s.Ref(2);
    } else {
        s.ClassStart(4, 2, "C", {megabyte}).U8(2).Null();
        // Ids run from 2 + 1 = 3 to 2 + 99 = 101, clear of the array's 1 and the first instance's
        // 2, since a duplicate id would be an error in itself.
        for (int i = 1; i < 100; ++i)
            s.U8(1).I32(2 + i).I32(2).Null();
    }
    return s.End().str();
}

// Each stream breaks a rule of the format or passes a limit, and the reader must answer with a
// FormatError and not with another exception. Many streams are closed with End(), so that running
// out of bytes is not what stops the reader.
TEST(NrbfReader, HostileStreamsAreFormatErrors) {
    // The cases for size and depth are computed from the default limits, so they stay just past
    // them when the defaults change.
    const ReadLimits limits;
    // String lengths are written in 7-bit groups, low group first: four bytes of 0xFF and a 0x07
    // give 28 + 3 set bits, or 2^31-1, while 0x0F in the last place needs a 32nd bit. Sizes need
    // care too: 65536 times 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty
    // array. A lower bound of 2^31-1 with two elements puts the second index out of range.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"no header", StreamBytes().Null().End().str()},
        {"another version", StreamBytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().str()},
        {"no records", StreamBytes().Header(1).End().str()},
        {"a root id that is negative", StreamBytes().Header(-1).String(-1, "x").End().str()},
        {"a root id that is 0", StreamBytes().Header(0).String(0, "x").End().str()},
        {"a root that is not defined", StreamBytes().Header(1).String(2, "x").End().str()},
        {"an unknown record type", StreamBytes().Header(1).U8(0x13).End().str()},
        {"record type 255", StreamBytes().Header(1).U8(0xFF).End().str()},
        {"a remoting message", StreamBytes().Header(1).U8(21).I32(0).End().str()},
        {"a second header", StreamBytes().Header(1).Header(1).End().str()},
        {"a reference on its own", StreamBytes().Header(1).Ref(1).End().str()},
        {"a typed primitive on its own", StreamBytes().Header(1).U8(8).U8(8).I32(1).End().str()},
        {"bytes after the end", StreamBytes().Header(1).String(1, "x").End().U8(0).str()},
        {"a string longer than the stream", StreamBytes()
                                                .Header(1)
                                                .U8(6)
                                                .I32(1)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0x07)
                                                .End()
                                                .str()},
        {"a string length over 31 bits", StreamBytes()
                                             .Header(1)
                                             .U8(6)
                                             .I32(1)
                                             .U8(0xFF)
                                             .U8(0xFF)
                                             .U8(0xFF)
                                             .U8(0xFF)
                                             .U8(0x0F)
                                             .End()
                                             .str()},
        {"a string length that never ends", StreamBytes()
                                                .Header(1)
                                                .U8(6)
                                                .I32(1)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0xFF)
                                                .U8(0x01)
                                                .str()},
        {"object id 0", StreamBytes().Header(1).U8(17).I32(1).I32(1).String(0, "x").End().str()},
        {"a duplicate object id",
         StreamBytes().Header(1).U8(17).I32(1).I32(1).String(1, "x").End().str()},
        {"a duplicate library id",
         StreamBytes().Header(1).Library(2, "A").Library(2, "B").String(1, "x").End().str()},
        {"library id 0", StreamBytes().Header(1).Library(0, "A").String(1, "x").End().str()},
        {"an undefined library",
         StreamBytes().Header(1).ClassStart(5, 1, "R", {}).I32(9).End().str()},
        {"a reference to a negative id",
         StreamBytes().Header(1).U8(16).I32(1).I32(1).Ref(-3).End().str()},
        {"a dangling reference", StreamBytes().Header(1).U8(16).I32(1).I32(1).Ref(99).End().str()},
        {"a dangling reference in an object the root does not reach",
         StreamBytes().Header(1).String(1, "x").U8(16).I32(2).I32(1).Ref(99).End().str()},
        {"an object that contains itself",
         Root({"self"}, [](StreamBytes& s) { s.U8(2).I32(2).Ref(1); })},
        {"two objects that contain each other", StreamBytes()
                                                    .Header(1)
                                                    .U8(16)
                                                    .I32(1)
                                                    .I32(1)
                                                    .Ref(2)
                                                    .U8(16)
                                                    .I32(2)
                                                    .I32(1)
                                                    .Ref(1)
                                                    .End()
                                                    .str()},
        {"a layout reused before it is defined",
         StreamBytes().Header(1).U8(1).I32(1).I32(7).End().str()},
        {"a layout reused from a string",
         StreamBytes().Header(1).String(2, "x").U8(1).I32(1).I32(2).End().str()},
        {"two members of one name",
         Root({"a", "a"}, [](StreamBytes& s) { s.U8(0).U8(0).U8(8).U8(8).I32(2).I32(1).I32(2); })},
        {"a member count of 2^31-1",
         StreamBytes().Header(1).U8(4).I32(1).Str("R").I32(0x7FFFFFFF).End().str()},
        {"a negative member count",
         StreamBytes().Header(1).U8(4).I32(1).Str("R").I32(-1).End().str()},
        {"an unknown member type", Root({"a"}, [](StreamBytes& s) { s.U8(8).I32(2).Null(); })},
        {"primitive type 4", Root({"a"}, [](StreamBytes& s) { s.U8(0).U8(4).I32(2).I32(0); })},
        {"a primitive member of type String",
         Root({"a"}, [](StreamBytes& s) { s.U8(0).U8(18).I32(2).Str("x"); })},
        {"a Boolean that is 2", Root({"a"}, [](StreamBytes& s) { s.U8(0).U8(1).I32(2).U8(2); })},
        {"a Char that is not UTF-8",
         Root({"a"}, [](StreamBytes& s) { s.U8(0).U8(3).I32(2).U8(0xC0).U8(0x41); })},
        {"a Char beyond 16 bits",
         Root({"a"}, [](StreamBytes& s) { s.U8(0).U8(3).I32(2).Raw("\xF0\x9F\x98\x80"); })},
        {"a Decimal that is not a number",
         Root({"a"}, [](StreamBytes& s) { s.U8(0).U8(5).I32(2).Str("1e5"); })},
        {"a typed primitive of type Null",
         Root({"a"}, [](StreamBytes& s) { s.U8(2).I32(2).U8(8).U8(17); })},
        {"a string member holding a class",
         Root({"a"}, [](StreamBytes& s) { s.U8(1).I32(2).ClassStart(4, 3, "X", {}); })},
        {"a string member referring to an array",
         Root({"a"}, [](StreamBytes& s) { s.U8(1).I32(2).Ref(3).U8(16).I32(3).I32(0); })},
        {"a string array member holding a primitive array",
         Root({"a"}, [](StreamBytes& s) { s.U8(6).I32(2).U8(15).I32(3).I32(0).U8(8); })},
        {"a string array member holding a string",
         Root({"a"}, [](StreamBytes& s) { s.U8(6).I32(2).String(3, "x"); })},
        {"a run of nulls in a class",
         Root({"a"}, [](StreamBytes& s) { s.U8(2).I32(2).U8(13).U8(2); })},
        {"a run of nulls longer than the array",
         StreamBytes().Header(1).U8(16).I32(1).I32(3).U8(14).I32(0x7FFFFFFF).End().str()},
        {"a run of no nulls",
         StreamBytes().Header(1).U8(16).I32(1).I32(1).U8(13).U8(0).End().str()},
        {"an array length of 2^31",
         StreamBytes().Header(1).U8(16).I32(1).I32(INT32_MIN).End().str()},
        {"an array length of 2^31-1",
         StreamBytes().Header(1).U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().str()},
        {"a primitive array longer than the stream",
         StreamBytes().Header(1).U8(15).I32(1).I32(100000).U8(9).End().str()},
        {"a rectangular array of 2^16 by 2^16", StreamBytes()
                                                    .Header(1)
                                                    .U8(7)
                                                    .I32(1)
                                                    .U8(2)
                                                    .I32(2)
                                                    .I32(65536)
                                                    .I32(65536)
                                                    .U8(0)
                                                    .U8(2)
                                                    .End()
                                                    .str()},
        {"an array of rank 0",
         StreamBytes().Header(1).U8(7).I32(1).U8(2).I32(0).U8(0).U8(2).End().str()},
        {"an array of rank 33", StreamBytes().Header(1).U8(7).I32(1).U8(2).I32(33).End().str()},
        {"a single array of rank 2", StreamBytes()
                                         .Header(1)
                                         .U8(7)
                                         .I32(1)
                                         .U8(0)
                                         .I32(2)
                                         .I32(1)
                                         .I32(1)
                                         .U8(0)
                                         .U8(2)
                                         .U8(1)
                                         .End()
                                         .str()},
        {"an unknown array shape",
         StreamBytes().Header(1).U8(7).I32(1).U8(6).I32(1).I32(0).U8(0).U8(2).End().str()},
        {"bounds past the largest index", StreamBytes()
                                              .Header(1)
                                              .U8(7)
                                              .I32(1)
                                              .U8(3)
                                              .I32(1)
                                              .I32(2)
                                              .I32(0x7FFFFFFF)
                                              .U8(0)
                                              .U8(2)
                                              .U8(1)
                                              .U8(1)
                                              .End()
                                              .str()},
        {"records nested deeper than allowed", Nested(limits.maxDepth + 2)},
        {"references chained deeper than allowed", Chain(limits.maxDepth + 2)},
        {"a stream over the size limit", std::string(limits.maxBytes + 1, '\0')},
        {"a long string referred to many times", Amplified(true)},
        {"a long member name in many instances", Amplified(false)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(Read(bytes), FormatError) << name;
    }
}

TEST(NrbfReader, TheLimitsAreTheCallers) {
    ReadLimits tight;
    tight.maxDepth = 3;
    // Under the default limits a small nest reads well, so the failures below are due to depth and
    // not to the way the streams are built.
    EXPECT_NO_THROW(Read(Nested(3)));
    EXPECT_THROW(Read(Nested(5), tight), FormatError);
    EXPECT_THROW(Read(Chain(5), tight), FormatError);
    // Starts again from the defaults, so that each limit is tested on its own.
    tight = ReadLimits{};
    tight.maxItems = 10;
    // Eleven bytes against a limit of ten items: one too many.
    const Value big = ArrayObject::Single(MemberType::OfPrimitive(PrimitiveType::Byte),
                                          std::vector<Value>(11, Primitive::Byte(0)));
    EXPECT_NO_THROW(Read(Write(big)));
    EXPECT_THROW(Read(Write(big), tight), FormatError);
    tight = ReadLimits{};
    // Raised instead of lowered: the hundred copies of 1 MiB fit under 1000 MiB. The same stream
    // is refused with the defaults above, so the text limit is what refuses it.
    tight.maxText = 1000u << 20;
    EXPECT_NO_THROW(Read(Amplified(true), tight));
    tight = ReadLimits{};
    tight.maxBytes = 10;
    EXPECT_THROW(Read(Write(Value("a string of some length")), tight), FormatError);
}

// A damaged file's names end up in the log: none may reach it as control characters or
// bytes that are not text.
TEST(NrbfReader, NamesFromTheStreamAreQuotedPrintably) {
    // Holds terminal escape sequences, a bell, a line break and 0xFF, a byte that never occurs in
    // UTF-8.
    const std::string hostile = "Evil\x1b[2J\x1b]0;owned\x07\nName\xff";
    // Returns the text of the FormatError. If nothing is thrown it records a failure and returns
    // an empty string, so the remaining cases still run; an exception of another type is not
    // caught.
    const auto message = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const FormatError& e) {
            return std::string(e.what());
        }
        ADD_FAILURE() << "no FormatError";
        return std::string();
    };
    // A class with no members whose name and library are both the bad text, for the errors raised
    // after reading, when the model is queried or converted.
    const auto stranger = std::make_shared<ClassObject>(hostile, hostile);
    // The messages are collected while the list is built. The first two streams have no end
    // record, as the reader must give up before it gets that far.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"two members of one name", message([&] {
             Read(StreamBytes().Header(1).ClassStart(4, 1, hostile, {hostile, hostile}).str());
         })},
        {"more members than bytes",
         message([&] { Read(StreamBytes().Header(1).U8(4).I32(1).Str(hostile).I32(1000).str()); })},
        {"a string member referring to an array", message([&] {
             Read(Root({hostile},
                       [](StreamBytes& s) { s.U8(1).I32(2).Ref(3).U8(16).I32(3).I32(0); }));
         })},
        {"a member the class lacks", message([&] { stranger->Get("userID"); })},
        {"a class that is no set", message([&] { dotnet::ReadStringSet(Value(stranger), "x"); })},
        {"a class that is no map",
         message([&] { dotnet::ReadStringDictionary(Value(stranger), "x"); })},
    };
    for (const auto& [name, what] : cases) {
        SCOPED_TRACE(name);
        // Printable leaves text alone that has nothing to escape, so equality shows that the
        // message holds no raw control characters or invalid bytes.
        EXPECT_EQ(engine::Printable(what), what);
        // The doubled backslashes make this the escaped spelling, so the name must appear in the
        // message in readable form and not just be left out.
        EXPECT_NE(what.find("Evil\\x1B[2J\\x1B]0;owned\\x07\\nName\\xFF"), std::string::npos)
            << what;
    }
}

}  // namespace
}  // namespace engine::nrbf::testing
