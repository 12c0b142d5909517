// Our save game and settings files against the .NET binary formatter itself, run by Mono:
// Mono reads what we write, we read what Mono writes, and for the same values the bytes
// are the same.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <bit>
#include <memory>
#include <regex>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "progress/GameSession.h"
#include "progress/SaveGameFileFormat.h"
#include "progress/SavedSettings.h"
#include "tests/support/MonoPeer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

const std::filesystem::path kPeerSource = GLISSADE_MONO_PEER_SOURCE;

// The save game as the peer describes one: a tab-separated line per field or entry.
std::string Describe(const SaveGameFile& save) {
    // MonoPeerTest hands this text to the peer to build a save from and also compares it with what
    // the peer prints, so the field names, their order and the tabs must match the peer's exactly.
    // Entries come in the order the collections hold them, which makes a lost order show up as a
    // difference.
    std::string text = fmt::format("userID\t{}\n", save.userID);
    for (const std::string& level : save.completedLevels.Items()) {
        text += fmt::format("completedLevels\t{}\n", level);
    }
    for (const auto& [level, name] : save.levelNames.Entries()) {
        text += fmt::format("levelNames\t{}\t{}\n", level, name);
    }
    // The four maps from level to number share one line format, such as "startsForLevel",
    // "9c1e-level" and 1 with tabs between.
    const std::pair<const char*, const OrderedMap<int>*> maps[] = {
        {"startsForLevel", &save.startsForLevel},
        {"movesToCompleteLevel", &save.movesToCompleteLevel},
        {"secondsToCompleteLevel", &save.secondsToCompleteLevel},
        {"totalSecondsOnLevel", &save.totalSecondsOnLevel},
    };
    for (const auto& [name, map] : maps) {
        for (const auto& [level, count] : map->Entries()) {
            text += fmt::format("{}\t{}\t{}\n", name, level, count);
        }
    }
    if (save.levelMenuScrollPosition) {
        // The float travels as the integer with the same bits, so no decimal rounding can hide or
        // cause a difference: 0.25 is written as 1048576000.
        text += fmt::format("levelMenuScrollPosition\t{}\n",
                            std::bit_cast<std::int32_t>(*save.levelMenuScrollPosition));
    } else {
        text += "levelMenuScrollPosition\tnull\n";
    }
    return text;
}

std::string SettingsText(const UserSettings& s) {
    // "True" and "False" are how .NET spells its booleans as text.
    return fmt::format("SoundOn\t{}\nReviewRequested\t{}\n", s.SoundOn ? "True" : "False",
                       s.ReviewRequested ? "True" : "False");
}

// Where the first difference is, for a readable failure.
std::string FirstDifference(const std::string& ours, const std::string& theirs) {
    // Stops at the first unequal byte or at the end of the shorter string. For "abc" against
    // "abcd" it stops at 3, where our side shows as "end" and Mono's as 64.
    std::size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i])
        ++i;
    if (i == ours.size() && i == theirs.size())
        return "the same bytes";
    auto byteAt = [](const std::string& s, std::size_t at) {
        // The cast keeps bytes from 0x80 up positive where char is signed, so they print as two
        // hex digits.
        return at < s.size() ? fmt::format("{:02x}", static_cast<unsigned char>(s[at])) : "end";
    };
    return fmt::format("first difference at byte {} of {} (ours) and {} (Mono's): {} against {}", i,
                       ours.size(), theirs.size(), byteAt(ours, i), byteAt(theirs, i));
}

class MonoPeerTest : public ::testing::Test {
  protected:
    struct Peers {
        // Declared before the peers so that it is destroyed after them: they were built inside it.
        TempFolder folder;
        std::unique_ptr<MonoPeer> current, older, first;
        std::string error;
    };
    // Shared by the whole suite. Null means that Mono is not installed, which SetUp turns into a
    // skip; a filled `error` means that building a peer failed, which it turns into a failure.
    static inline std::unique_ptr<Peers> peers_;

    // mcs takes a while: the peers are compiled once for the suite, in each release of
    // the save game class.
    static void SetUpTestSuite() {
        if (!MonoPeer::Available())
            return;
        peers_ = std::make_unique<Peers>();
        // The message is kept rather than thrown on, so that each test can report it from SetUp.
        try {
            const auto& root = peers_->folder.Path();
            // All three assemblies bear the same name, as the binary formatter writes the name of
            // a class's assembly into the file; hence a folder for each.
            peers_->current =
                std::make_unique<MonoPeer>(root / "current", "Assembly-CSharp", kPeerSource);
            peers_->older =
                std::make_unique<MonoPeer>(root / "older", "Assembly-CSharp", kPeerSource,
                                           std::vector<std::string>{"OLDER_SAVE"});
            peers_->first =
                std::make_unique<MonoPeer>(root / "first", "Assembly-CSharp", kPeerSource,
                                           std::vector<std::string>{"FIRST_RELEASE"});
        } catch (const std::exception& e) {
            peers_->error = e.what();
        }
    }
    static void TearDownTestSuite() { peers_.reset(); }

    void SetUp() override {
        if (!peers_) {
            GTEST_SKIP() << "mcs and mono are not installed (Debian packages mono-mcs and "
                            "mono-runtime; scripts/install-deps installs them)";
        }
        ASSERT_TRUE(peers_->error.empty()) << peers_->error;
    }

    // Paths lie in the test's own folder, not in the suite's folder with the compiled peers, so no
    // test sees files left by another.
    std::filesystem::path File(const std::string& name) const { return folder.Path() / name; }

    // Runs the peer and returns what it wrote to `output`.
    std::string Peer(const MonoPeer& peer, std::vector<std::string> args,
                     const std::filesystem::path& output) {
        const ProcessResult run = peer.Run(args);
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The run
        // goes on, and a missing output becomes an empty string for the caller to compare.
        EXPECT_EQ(run.exitCode, 0) << fmt::format("{}", fmt::join(args, " ")) << ":\n"
                                   << run.output;
        return engine::ReadFile(output).value_or("");
    }

    std::string MonoReadsSave(const std::string& bytes) {
        engine::WriteFileAtomic(File("gameSave.save"), bytes);
        return Peer(*peers_->current, {"read-save", File("gameSave.save"), File("read.txt")},
                    File("read.txt"));
    }
    std::string MonoWritesSave(const MonoPeer& peer, const SaveGameFile& save) {
        // The save reaches the peer as text, never as our own encoding, so the bytes that come
        // back owe nothing to EncodeSaveGameFile.
        engine::WriteFileAtomic(File("save.txt"), Describe(save));
        return Peer(peer, {"write-save", File("gameSave.save"), File("save.txt")},
                    File("gameSave.save"));
    }
    std::string MonoReadsSettings(const std::string& bytes) {
        engine::WriteFileAtomic(File("settings.save"), bytes);
        return Peer(*peers_->current, {"read-settings", File("settings.save"), File("read.txt")},
                    File("read.txt"));
    }
    std::string MonoWritesSettings(const UserSettings& s) {
        return Peer(*peers_->current,
                    {"write-settings", File("settings.save"), s.SoundOn ? "True" : "False",
                     s.ReviewRequested ? "True" : "False"},
                    File("settings.save"));
    }

    SaveGameFile NewGame() const { return SaveGameFile(File("gameSave.save")); }

    // Three levels met in an order that is not sorted, two of them completed, two sharing
    // a name, one name beyond ASCII.
    SaveGameFile Played(std::optional<float> scroll) const {
        SaveGameFile save = NewGame();
        save.userID = "6f1d3a2e-0b7c-4d5e-9f80-1a2b3c4d5e6f";
        for (const char* level : {"9c1e-level", "07aa-level", "5b3d-level"}) {
            // The size is read before the entry is added, so the levels get 1, 2 and 3 starts in
            // turn, and 0, 40 and 80 seconds in the next statement.
            save.startsForLevel.Set(level, 1 + static_cast<int>(save.startsForLevel.Size()));
            save.totalSecondsOnLevel.Set(level,
                                         40 * static_cast<int>(save.totalSecondsOnLevel.Size()));
        }
        // The accented letter takes two bytes in UTF-8, so the name has 11 characters but 12
        // bytes; a length counted in characters would come out wrong. The space also ends the hex
        // escape, which would otherwise take in a following hex digit.
        save.levelNames.Set("9c1e-level", "Caf\xc3\xa9 Corner");
        save.levelNames.Set("07aa-level", "Twins");
        save.levelNames.Set("5b3d-level", "Twins");
        for (const char* level : {"9c1e-level", "5b3d-level"}) {
            save.completedLevels.Add(level);
            save.movesToCompleteLevel.Set(level, 14);
            save.secondsToCompleteLevel.Set(level, 300000);
        }
        save.levelMenuScrollPosition = scroll;
        return save;
    }

    // `count` levels, all played and completed: the collections pass the sizes where
    // .NET's grow.
    SaveGameFile Many(int count) const {
        SaveGameFile save = NewGame();
        for (int i = 0; i < count; ++i) {
            // Names count down while they are added, from level-018 to level-001 for 18, so code
            // that sorted the entries would change their order and be caught.
            const std::string level = fmt::format("level-{:03}", count - i);
            save.completedLevels.Add(level);
            save.levelNames.Set(level, fmt::format("Level {}", i));
            save.startsForLevel.Set(level, i);
            // Negative on purpose, to cover the sign of the stored integers; the first level gets
            // 0.
            save.movesToCompleteLevel.Set(level, -i);
            save.secondsToCompleteLevel.Set(level, i * 1000);
            save.totalSecondsOnLevel.Set(level, i * 1001);
        }
        // A third has no exact binary form, so the position is a test of all its bits, and its
        // sign one of how reading treats a position below zero.
        save.levelMenuScrollPosition = -1.0f / 3.0f;
        return save;
    }

    std::vector<std::pair<std::string, SaveGameFile>> Saves() const {
        // Four and eighteen lie just past 3 and 17, sizes at which a .NET dictionary has to grow;
        // eighteen is also past the 16 of a list.
        return {{"a new game", NewGame()},
                {"a played game", Played(0.25f)},
                {"a played game without a scroll position", Played(std::nullopt)},
                {"four levels", Many(4)},
                {"eighteen levels", Many(18)}};
    }

    static std::vector<UserSettings> AllSettings() {
        return {{true, false}, {false, false}, {true, true}, {false, true}};
    }

    TempFolder folder;
};

TEST_F(MonoPeerTest, MonoReadsTheFilesWeWrite) {
    for (const auto& [name, save] : Saves()) {
        // The negative scroll position is expected back here, unlike in the test below: encoding
        // keeps it, and only our own reading drops it.
        EXPECT_EQ(MonoReadsSave(EncodeSaveGameFile(save)), Describe(save)) << name;
    }
    for (const UserSettings& s : AllSettings()) {
        EXPECT_EQ(MonoReadsSettings(SavedSettings::Encode(s)), SettingsText(s));
    }
}

TEST_F(MonoPeerTest, WeReadTheFilesMonoWrites) {
    for (const auto& [name, save] : Saves()) {
        // File("x") is never written. Decoding works on the bytes alone and merely remembers the
        // path as the save's location, which is checked below.
        const SaveGameFile read =
            DecodeSaveGameFile(MonoWritesSave(*peers_->current, save), File("x"));
        // A scroll position the level grid cannot show (the negative one of the many-level
        // saves) is dropped on reading, whoever wrote it.
        SaveGameFile expected = save;
        if (expected.levelMenuScrollPosition && *expected.levelMenuScrollPosition < 0)
            expected.levelMenuScrollPosition.reset();
        EXPECT_EQ(read, expected) << name << "\n" << Describe(read);
        EXPECT_EQ(read.SaveLocation(), File("x"));
    }
    for (const UserSettings& s : AllSettings()) {
        EXPECT_EQ(SavedSettings::Decode(MonoWritesSettings(s)), s) << SettingsText(s);
    }
}

TEST_F(MonoPeerTest, OurBytesAreTheBytesMonoWrites) {
    for (const auto& [name, save] : Saves()) {
        const std::string ours = EncodeSaveGameFile(save);
        const std::string theirs = MonoWritesSave(*peers_->current, save);
        // Compared inside EXPECT_TRUE so that a failure names the first differing byte instead of
        // printing two binary files.
        EXPECT_TRUE(ours == theirs) << name << ": " << FirstDifference(ours, theirs);
    }
    for (const UserSettings& s : AllSettings()) {
        const std::string ours = SavedSettings::Encode(s);
        const std::string theirs = MonoWritesSettings(s);
        EXPECT_TRUE(ours == theirs) << SettingsText(s) << FirstDifference(ours, theirs);
    }
}

TEST_F(MonoPeerTest, AnOlderSaveGameGainsTheMembersItLacks) {
    const SaveGameFile played = Played(0.5f);

    SaveGameFile expected = played;
    // The one member the older release lacks: it must come out empty, while everything else, the
    // scroll position included, survives.
    expected.totalSecondsOnLevel.Clear();
    EXPECT_EQ(DecodeSaveGameFile(MonoWritesSave(*peers_->older, played), File("x")), expected);

    // The first release kept only the completed levels and the starts.
    const SaveGameFile first =
        DecodeSaveGameFile(MonoWritesSave(*peers_->first, played), File("x"));
    // That release wrote no user ID, so decoding makes up a new one. It differs from run to run,
    // so only its form can be checked: a random (version 4) UUID, with a 4 opening the third group
    // and 8, 9, a or b the fourth.
    EXPECT_TRUE(std::regex_match(
        first.userID,
        std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first.userID;
    EXPECT_EQ(first.completedLevels, played.completedLevels);
    EXPECT_EQ(first.startsForLevel, played.startsForLevel);
    EXPECT_EQ(first.levelNames.Size(), 0u);
    EXPECT_EQ(first.movesToCompleteLevel.Size(), 0u);
    EXPECT_EQ(first.secondsToCompleteLevel.Size(), 0u);
    EXPECT_EQ(first.totalSecondsOnLevel.Size(), 0u);
    EXPECT_FALSE(first.levelMenuScrollPosition);
}

TEST_F(MonoPeerTest, ForeignAndDamagedFilesAreRefused) {
    const std::string save = MonoWritesSave(*peers_->current, Played(0.25f));
    const std::string settings = MonoWritesSettings({false, true});
    const std::string foreign =
        Peer(*peers_->current, {"write-foreign", File("foreign.save")}, File("foreign.save"));
    // Peer gives an empty string when the run leaves no output. That would be refused as well, and
    // the cases below would pass without a foreign class ever being tried.
    ASSERT_FALSE(foreign.empty());

    // The formatter's header record takes the first 17 bytes, so offset 17 holds the type of the
    // record after it, and 0x7f is no known type. The copy is needed because replace changes the
    // string it is called on.
    const std::vector<std::pair<std::string, std::string>> notSaves = {
        {"another class", foreign},
        {"the settings", settings},
        {"half a save game", save.substr(0, save.size() / 2)},
        {"a save game whose first record is unknown", std::string(save).replace(17, 1, "\x7f")},
    };
    for (const auto& [name, bytes] : notSaves) {
        EXPECT_THROW(DecodeSaveGameFile(bytes, File("x")), std::runtime_error) << name;
    }
    // The save game is a sound file from the same formatter, so it must be refused for its class
    // alone. The cut settings lose just their last three bytes, so the refusal rests on noticing
    // the missing end.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"another class", foreign},
             {"a save game", save},
             {"half the settings", settings.substr(0, settings.size() - 3)}}) {
        EXPECT_THROW(SavedSettings::Decode(bytes), std::runtime_error) << name;
    }

    // Loading such a file gives the defaults, keeps the file aside, and says why and where
    // in the log.
    engine::WriteFileAtomic(File("settings.save"), foreign);
    std::vector<std::string> lines;
    {
        // Each line is copied into a string, as the view need not outlive the call. The block ends
        // the capture before the lines are examined.
        engine::log::Capture capture(
            [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(GameSession(folder.Path()).Settings(), UserSettings{});
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("settings.save"), std::string::npos) << lines[0];
    const std::size_t kept = lines[0].find("kept as ");
    ASSERT_NE(kept, std::string::npos) << lines[0];
    // "kept as " is 8 characters long and the path runs up to the next semicolon. With `kept` at
    // 20 and the semicolon at 32, the path starts at 28 and is 32 - 20 - 8 = 4 characters long.
    const std::string aside = lines[0].substr(kept + 8, lines[0].find(';', kept) - kept - 8);
    EXPECT_EQ(engine::ReadFile(aside), foreign);
}

}  // namespace
}  // namespace glissade::testing
