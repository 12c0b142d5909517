/*
 * Writes recordings and single moves as compact JSON and reads recordings back. Writing builds an
 * ordered JSON value through small helpers and dumps it. Reading goes over the text twice: Limits
 * counts values, moves and depth without building anything, and only a text it lets through is
 * parsed into a tree. Reader then copies that tree into the structs key by key, carrying a path
 * such as moves[3].EndState so that a message names the spot. Trouble found in the text leaves as
 * a RecordingError with the source in front.
 */
#include "recording/LevelRecording.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Printable.h"
#include "engine/io/Files.h"

namespace glissade {

namespace {

using Json = nlohmann::ordered_json;

// Reader::State looks these four keys up by the same names. It takes a missing key for its
// default, so a key renamed on one side only would be lost without a message.
Json StateJson(const RecordedBlockState& s) {
    return Json{{"x", s.x}, {"y", s.y}, {"rotation", s.rotation}, {"destroyed", s.destroyed}};
}

Json StatesJson(const std::vector<RecordedBlockState>& states) {
    // Json::array() makes an empty list come out as [], where a default Json would be null, which
    // Reader::States refuses.
    Json list = Json::array();
    for (const RecordedBlockState& s : states)
        list.push_back(StateJson(s));
    return list;
}

Json MoveJson(const LevelMove& m) {
    // Each inner pair starts with a string, which makes the library take the braces as an object,
    // not an array.
    return Json{{"StartState", StateJson(m.StartState)},
                {"MoveDirection", {{"x", m.MoveDirection.x}, {"y", m.MoveDirection.y}}},
                {"EndState", StateJson(m.EndState)},
                {"BlockCount", m.BlockCount},
                {"MoveComplete", m.MoveComplete},
                {"StartBots", StatesJson(m.StartBots)},
                {"EndBots", StatesJson(m.EndBots)}};
}

template <class Int>
std::string RangeText() {
    return fmt::format("is out of range: it must be a whole number from {} to {}",
                       std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
}

// A value of the file as a message quotes it: its JSON, cut short when long.
std::string Quoted(const Json& value) {
    constexpr std::size_t kMostShown = 80;
    // The cut counts bytes: a longer text comes out as 80 bytes and three dots, 83 in all.
    std::string text = value.dump();
    if (text.size() > kMostShown)
        text = text.substr(0, kMostShown) + "...";
    return text;
}

// One component of a direction: -1, 0 or 1.
std::optional<int> Step(const Json* value) {
    // A null pointer means the key is absent, so a missing component and one of the wrong type
    // both give nullopt. 1.0 is a float to the parser and is refused too.
    if (!value || !value->is_number_integer())
        return std::nullopt;
    // The parser stores a number without a minus sign as unsigned. It is compared in 64 bits
    // before it is narrowed, so 4294967297 cannot wrap round to 1.
    if (value->is_number_unsigned())
        return value->get<std::uint64_t>() <= 1 ? std::optional<int>(value->get<int>())
                                                : std::nullopt;
    // Numbers written with a minus sign: -1 passes, -2 gives nullopt.
    const std::int64_t step = value->get<std::int64_t>();
    return step >= -1 && step <= 1 ? std::optional<int>(static_cast<int>(step)) : std::nullopt;
}

// Reading: each value is checked for its type, so a wrong one is a message, not a crash.
class Reader {
  public:
    // Copies the name, so the characters behind the view need not outlive the reader.
    explicit Reader(std::string_view source) : source_(source) {}

    // Joins the parts as "source: where what", for example "a.json: moves[2].BlockCount must be a
    // whole number". It never returns, so the code after a failed check may rely on what was
    // checked.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw RecordingError(engine::Printable(fmt::format("{}: {} {}", source_, where, what)));
    }

    // Null means the key is absent, on which the getters below leave `out` as it was. A key
    // holding a JSON null is present and comes back as a pointer. The pointer leads into the tree
    // of `object` and lasts no longer than that.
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
            // A null counts as absent only for strings; the other getters refuse it as the wrong
            // type.
            if (v->is_null())
                return;
            if (!v->is_string())
                Fail(where + "." + key, "must be a string");
            out = v->get<std::string>();
        }
    }

    template <class Int>
    void Integer(const Json& object, const char* key, const std::string& where, Int& out) const {
        if (const Json* v = Member(object, key, where)) {
            // Integers only: a tick count must never pass through a double. A whole number
            // too large even for 64 bits is read as one, and is still a whole number.
            if (v->is_number_float()) {
                // The library reads an integer beyond 64 bits as a double. This block only picks
                // the better message, as a float is refused either way: 100000000000000000000 is
                // out of range, while 2.5 and 5.0 fall through to "must be a whole number".
                const double d = v->get<double>();
                if (std::floor(d) == d &&
                    (d < static_cast<double>(std::numeric_limits<Int>::min()) ||
                     d > static_cast<double>(std::numeric_limits<Int>::max())))
                    Fail(where + "." + key, RangeText<Int>());
            }
            if (!v->is_number_integer())
                Fail(where + "." + key, "must be a whole number");
            if (v->is_number_unsigned()) {
                // Compared as unsigned 64 bits before the cast, so nothing wraps. With a 32-bit
                // Int, 2147483647 passes and 2147483648 is refused.
                const auto u = v->get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                    Fail(where + "." + key, RangeText<Int>());
                out = static_cast<Int>(u);
            } else {
                const auto i = v->get<std::int64_t>();
                if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
                    Fail(where + "." + key, RangeText<Int>());
                out = static_cast<Int>(i);
            }
        }
    }

    // Starts from a default state, so keys the object leaves out keep their defaults.
    RecordedBlockState State(const Json& v, const std::string& where) const {
        RecordedBlockState s;
        if (!v.is_object())
            Fail(where, "must be an object");
        Integer(v, "x", where, s.x);
        Integer(v, "y", where, s.y);
        Integer(v, "rotation", where, s.rotation);
        Bool(v, "destroyed", where, s.destroyed);
        return s;
    }

    // An absent key leaves `out` alone, but a present one replaces it whole: keys missing inside
    // it get the defaults, not what `out` held before.
    void State(const Json& object, const char* key, const std::string& where,
               RecordedBlockState& out) const {
        if (const Json* v = Member(object, key, where))
            out = State(*v, where + "." + key);
    }

    void States(const Json& object, const char* key, const std::string& where,
                std::vector<RecordedBlockState>& out) const {
        const Json* v = Member(object, key, where);
        if (!v)
            return;
        if (!v->is_array())
            Fail(where + "." + key, "must be a list");
        // A list in the file replaces what was there instead of adding to it.
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
            out.push_back(State((*v)[i], fmt::format("{}.{}[{}]", where, key, i)));
    }

    LevelMove Move(const Json& v, const std::string& where) const {
        LevelMove m;
        if (!v.is_object())
            Fail(where, "must be an object");
        State(v, "StartState", where, m.StartState);
        // The move is replayed in this direction, so it must be one of the eight a block
        // is flicked in, as the recorder writes them.
        const Json* d = Member(v, "MoveDirection", where);
        // MoveDirection is the one key a move cannot leave out; the others fall back to the
        // defaults of a new LevelMove.
        if (!d)
            Fail(where, "has no MoveDirection");
        if (!d->is_object())
            Fail(where + ".MoveDirection", "must be an object");
        const std::optional<int> x = Step(Member(*d, "x", where));
        const std::optional<int> y = Step(Member(*d, "y", where));
        // Three values for x times three for y, less (0, 0), leaves the eight directions. (1, -1)
        // passes; (2, 0) fails because Step gives nothing for 2.
        if (!x || !y || (*x == 0 && *y == 0)) {
            Fail(where + ".MoveDirection",
                 fmt::format("{} is no direction a block is flicked in: x and y are each -1, 0 "
                             "or 1, and not both 0",
                             Quoted(*d)));
        }
        m.MoveDirection = {*x, *y};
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

// A first pass over the text that keeps nothing: it finds what is no JSON, or more than a
// recording ever holds, before the text is taken in as a whole.
class Limits final : public nlohmann::json_sax<Json> {
  public:
    // Set by the handler that stops the pass by returning false; RecordingFromJson reads it once
    // sax_parse has failed.
    std::string problem;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // Value must run before Open, so that an object is counted at the depth of the list that holds
    // it. In {"moves":[{}]} the list is at depth 2, and the inner object counts as a move while
    // depth_ is still 2.
    bool start_object(std::size_t) override { return Value() && Open(); }
    bool key(string_t& key) override {
        // At depth 1 a key belongs to the outermost object, so a "moves" key nested deeper changes
        // nothing.
        if (depth_ == 1)
            inMoves_ = key == "moves";
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (!Value() || !Open())
            return false;
        // Marked only after Value has run, so the list is not counted as one of its own moves.
        if (depth_ == 2 && inMoves_)
            movesDepth_ = depth_;
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Not only syntax: a number too large for a double is an out_of_range here.
        problem = fmt::format("not JSON ({})", e.what());
        return false;
    }

  private:
    bool Value() {
        // Scalars, lists and objects each count as one value, keys do not. Exactly
        // kMostRecordingValues pass; the next one ends the pass.
        if (++values_ > kMostRecordingValues) {
            problem = fmt::format("holds more than {} values, more than any recording",
                                  kMostRecordingValues);
            return false;
        }
        // Counts only direct elements of the moves' list, whatever their type. moves_ is not
        // reset, so a second "moves" key in the same text adds to the same count.
        if (movesDepth_ != 0 && depth_ == movesDepth_ && ++moves_ > kMostRecordedMoves) {
            problem = fmt::format("holds more than {} moves, more than any recording",
                                  kMostRecordedMoves);
            return false;
        }
        return true;
    }
    bool Open() {
        // Sixteen open lists and objects pass, the seventeenth ends the pass.
        if (++depth_ > kMostRecordingDepth) {
            problem = fmt::format("nests values more than {} deep, deeper than any recording",
                                  kMostRecordingDepth);
            return false;
        }
        return true;
    }
    bool Close() {
        // Compared before depth_ drops: the list marked at depth 2 closes while depth_ is still 2.
        // Without the reset, values inside a later list or object of the recording would count as
        // moves.
        if (depth_ == movesDepth_)
            movesDepth_ = 0;
        --depth_;
        return true;
    }

    std::size_t values_ = 0;
    std::size_t moves_ = 0;
    std::size_t depth_ = 0;
    std::size_t movesDepth_ = 0;  // the depth of the moves' list while it is read, else 0
    bool inMoves_ = false;
};

}  // namespace

std::string RecordingToJson(const LevelRecording& r) {
    // An explicit array, so a recording without moves holds [] and can be read back.
    Json moves = Json::array();
    for (const LevelMove& m : r.moves)
        moves.push_back(MoveJson(m));
    const Json json{{"Active", r.Active},
                    {"levelComplete", r.levelComplete},
                    {"levelName", r.levelName},
                    {"levelGuid", r.levelGuid},
                    {"recordingTime", r.recordingTime},
                    {"moves", std::move(moves)}};
    // The library's dump throws on a string that is not valid UTF-8, so levelName and levelGuid
    // must be UTF-8.
    return json.dump();
}

std::string MoveToJson(const LevelMove& move) {
    return MoveJson(move).dump();
}

LevelRecording RecordingFromJson(std::string_view text, std::string_view source) {
    Limits limits;
    // False for a syntax error as well as for a limit passed; either way `problem` holds the
    // message.
    if (!Json::sax_parse(text, &limits))
        throw RecordingError(engine::Printable(fmt::format("{}: {}", source, limits.problem)));
    Json json;
    // The tree takes far more memory than the text, so it is built only once the limits have held.
    // The catch turns a library exception into the RecordingError that the header promises.
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        throw RecordingError(engine::Printable(fmt::format("{}: not JSON ({})", source, e.what())));
    }
    const Reader read(source);
    LevelRecording r;
    if (!json.is_object())
        read.Fail("the recording", "must be a JSON object");
    read.Bool(json, "Active", "the recording", r.Active);
    read.Bool(json, "levelComplete", "the recording", r.levelComplete);
    read.String(json, "levelName", "the recording", r.levelName);
    read.String(json, "levelGuid", "the recording", r.levelGuid);
    read.Integer(json, "recordingTime", "the recording", r.recordingTime);
    // No "moves" key gives a recording without moves; a null there is refused as no list.
    if (const Json* moves = read.Member(json, "moves", "the recording")) {
        if (!moves->is_array())
            read.Fail("moves", "must be a list");
        for (std::size_t i = 0; i < moves->size(); ++i)
            r.moves.push_back(read.Move((*moves)[i], fmt::format("moves[{}]", i)));
    }
    return r;
}

LevelRecording ReadRecordingFile(const std::filesystem::path& file) {
    // A failed read and a malformed text both end in a RecordingError that starts with the path,
    // so one handler covers both.
    const engine::FileRead read = engine::ReadFileLimited(file, kMaxRecordingBytes);
    if (!read.Ok())
        throw RecordingError(
            engine::Printable(fmt::format("{} {}", file.string(), read.Describe())));
    return RecordingFromJson(read.bytes, file.string());
}

}  // namespace glissade
