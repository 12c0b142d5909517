/*
 * Turns recordings into JSON text and back. Writing nests small builders, from state to move to
 * whole recording; reading goes down the same structure with Reader, which checks each value's
 * type before taking it. A missing key leaves the field's default, while a wrong value throws
 * RecordingError with the source and the path to the value. The key names appear once on each side
 * and must stay the same on both, or a field written would silently come back as its default.
 */
#include "testing/LevelRecording.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/Files.h"

namespace glissade {

namespace {

using Json = nlohmann::ordered_json;

Json StateJson(const BlockState& s) {
    return Json{{"x", s.x}, {"y", s.y}, {"rotation", s.rotation}, {"destroyed", s.destroyed}};
}

// Starts as an explicit array so that no bots gives [], not null, which Reader::States would
// refuse.
Json StatesJson(const std::vector<BlockState>& states) {
    Json list = Json::array();
    for (const BlockState& s : states)
        list.push_back(StateJson(s));
    return list;
}

// The inner braces of MoveDirection become an object, not a list, because each pair starts with a
// string.
Json MoveJson(const LevelMove& m) {
    return Json{{"StartState", StateJson(m.StartState)},
                {"MoveDirection", {{"x", m.MoveDirection.x}, {"y", m.MoveDirection.y}}},
                {"EndState", StateJson(m.EndState)},
                {"BlockCount", m.BlockCount},
                {"MoveComplete", m.MoveComplete},
                {"StartBots", StatesJson(m.StartBots)},
                {"EndBots", StatesJson(m.EndBots)}};
}

// Reading: each value is checked for its type, so a wrong one is a message, not a crash.
class Reader {
  public:
    // Copies the name, so the reader does not depend on the caller's text staying alive.
    explicit Reader(std::string_view source) : source_(source) {}

    // Gives messages such as "a.json: moves[2].EndState.x must be a whole number". Since it never
    // returns, the callers can use the value right after their check.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw RecordingError(fmt::format("{}: {} {}", source_, where, what));
    }

    // Null means that the key is absent, and callers then leave their output alone. A key present
    // with a JSON null is still returned, and only String accepts that. The pointer leads into the
    // parsed document and is valid only as long as it is.
    const Json* Member(const Json& object, const char* key, const std::string& where) const {
        if (!object.is_object())
            Fail(where, "is not an object");
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void Bool(const Json& object, const char* key, const std::string& where, bool& out) const {
        if (const Json* v = Member(object, key, where)) {
            if (!v->is_boolean())
                Fail(where + "." + key, "must be true or false");
            out = v->get<bool>();
        }
    }

    void String(const Json& object, const char* key, const std::string& where,
                std::string& out) const {
        if (const Json* v = Member(object, key, where)) {
            // A null string counts as absent and keeps the default.
            if (v->is_null())
                return;
            if (!v->is_string())
                Fail(where + "." + key, "must be a string");
            out = v->get<std::string>();
        }
    }

    // The library stores parsed non-negative numbers as unsigned and negative ones as signed,
    // hence two branches, each comparing in the wide type before narrowing. For a 32-bit int,
    // 3000000000 is thus reported as out of range instead of wrapping to a negative number. A
    // value written as 8.0 is refused too, being a floating-point number.
    template <class Int>
    void Integer(const Json& object, const char* key, const std::string& where, Int& out) const {
        if (const Json* v = Member(object, key, where)) {
            // Integers only: a tick count must never pass through a double.
            if (!v->is_number_integer())
                Fail(where + "." + key, "must be a whole number");
            if (v->is_number_unsigned()) {
                const auto u = v->get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                    Fail(where + "." + key, "is out of range");
                out = static_cast<Int>(u);
            } else {
                const auto i = v->get<std::int64_t>();
                if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
                    Fail(where + "." + key, "is out of range");
                out = static_cast<Int>(i);
            }
        }
    }

    // Starts from a default state, so {} is accepted and gives exactly that.
    BlockState State(const Json& v, const std::string& where) const {
        BlockState s;
        if (!v.is_object())
            Fail(where, "must be an object");
        Integer(v, "x", where, s.x);
        Integer(v, "y", where, s.y);
        Integer(v, "rotation", where, s.rotation);
        Bool(v, "destroyed", where, s.destroyed);
        return s;
    }

    void State(const Json& object, const char* key, const std::string& where,
               BlockState& out) const {
        if (const Json* v = Member(object, key, where))
            out = State(*v, where + "." + key);
    }

    // The old contents are dropped only once a list is known to be there, so an absent key keeps
    // them. The index goes into the path to point at the faulty entry.
    void States(const Json& object, const char* key, const std::string& where,
                std::vector<BlockState>& out) const {
        const Json* v = Member(object, key, where);
        if (!v)
            return;
        if (!v->is_array())
            Fail(where + "." + key, "must be a list");
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
            out.push_back(State((*v)[i], fmt::format("{}.{}[{}]", where, key, i)));
    }

    // Keys not asked for here are ignored. Only the type and range of numbers are checked: a
    // direction of 5 is read as it stands.
    LevelMove Move(const Json& v, const std::string& where) const {
        LevelMove m;
        if (!v.is_object())
            Fail(where, "must be an object");
        State(v, "StartState", where, m.StartState);
        if (const Json* d = Member(v, "MoveDirection", where)) {
            if (!d->is_object())
                Fail(where + ".MoveDirection", "must be an object");
            Integer(*d, "x", where + ".MoveDirection", m.MoveDirection.x);
            Integer(*d, "y", where + ".MoveDirection", m.MoveDirection.y);
        }
        State(v, "EndState", where, m.EndState);
        Integer(v, "BlockCount", where, m.BlockCount);
        Bool(v, "MoveComplete", where, m.MoveComplete);
        States(v, "StartBots", where, m.StartBots);
        States(v, "EndBots", where, m.EndBots);
        return m;
    }

  private:
    std::string source_;
};

}  // namespace

// Every field is written, defaults included, in the order listed, since the ordered JSON type
// keeps insertion order. dump() without an indent puts it all on one line.
std::string RecordingToJson(const LevelRecording& r) {
    Json moves = Json::array();
    for (const LevelMove& m : r.moves)
        moves.push_back(MoveJson(m));
    const Json json{{"Active", r.Active},
                    {"levelComplete", r.levelComplete},
                    {"levelName", r.levelName},
                    {"levelGuid", r.levelGuid},
                    {"recordingTime", r.recordingTime},
                    {"moves", std::move(moves)}};
    return json.dump();
}

// The same form as an entry of a recording's `moves`, on one line, for use in problem texts.
std::string MoveToJson(const LevelMove& move) {
    return MoveJson(move).dump();
}

// `source` serves only the messages. The parser's own exceptions are turned into RecordingError,
// so a caller handles broken syntax and wrong content alike. An empty object is accepted and gives
// a recording with no moves.
LevelRecording RecordingFromJson(std::string_view text, std::string_view source) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only syntax: a number too large for a double is an out_of_range here.
        throw RecordingError(fmt::format("{}: not JSON ({})", source, e.what()));
    }
    const Reader read(source);
    LevelRecording r;
    // Checked here first so that a top-level list or number gets a clear message of its own.
    if (!json.is_object())
        read.Fail("the recording", "must be a JSON object");
    read.Bool(json, "Active", "the recording", r.Active);
    read.Bool(json, "levelComplete", "the recording", r.levelComplete);
    read.String(json, "levelName", "the recording", r.levelName);
    read.String(json, "levelGuid", "the recording", r.levelGuid);
    read.Integer(json, "recordingTime", "the recording", r.recordingTime);
    if (const Json* moves = read.Member(json, "moves", "the recording")) {
        if (!moves->is_array())
            read.Fail("moves", "must be a list");
        for (std::size_t i = 0; i < moves->size(); ++i)
            r.moves.push_back(read.Move((*moves)[i], fmt::format("moves[{}]", i)));
    }
    return r;
}

// The read is given a size limit, and a failed one is thrown before any parsing, as the same
// RecordingError that bad content gives.
LevelRecording ReadRecordingFile(const std::filesystem::path& file) {
    const engine::FileRead read = engine::ReadFileLimited(file, kMaxRecordingBytes);
    if (!read.Ok())
        throw RecordingError(fmt::format("{} {}", file.string(), read.Describe()));
    return RecordingFromJson(read.bytes, file.string());
}

}  // namespace glissade
