// The game's two persistent classes as its .NET build declares them, and a small program
// that writes and reads them with the .NET binary formatter. Compiled as
// "Assembly-CSharp.exe", so that the classes belong to the library our files name.
//
// Older releases of the save game class are compiled in with OLDER_SAVE (before
// totalSecondsOnLevel) or FIRST_RELEASE (completed levels and starts only).
//
// A save game is described as UTF-8 text, one tab-separated line per field or entry:
//   userID <id> | completedLevels <level> | levelNames <level> <name> |
//   startsForLevel / movesToCompleteLevel / secondsToCompleteLevel / totalSecondsOnLevel
//   <level> <count> | levelMenuScrollPosition <bits of the float, as a signed int> or null
//
//   write-save <file> <description>   builds the save described and writes it
//   read-save <file> <description>    reads the save and describes it
//   write-settings <file> <soundOn> <reviewRequested>   (True or False)
//   read-settings <file> <output>     writes "SoundOn <value>" and "ReviewRequested <value>"
//   write-foreign <file>              writes a class of another name

using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class SaveGameFile {
#if !FIRST_RELEASE
    public string userID;
#endif
    public HashSet<string> completedLevels = new HashSet<string>();
#if !FIRST_RELEASE
    public Dictionary<string, string> levelNames = new Dictionary<string, string>();
#endif
    public Dictionary<string, int> startsForLevel = new Dictionary<string, int>();
#if !FIRST_RELEASE
    public Dictionary<string, int> movesToCompleteLevel = new Dictionary<string, int>();
    public Dictionary<string, int> secondsToCompleteLevel = new Dictionary<string, int>();
#endif
#if !FIRST_RELEASE && !OLDER_SAVE
    public Dictionary<string, int> totalSecondsOnLevel = new Dictionary<string, int>();
#endif
#if !FIRST_RELEASE
    public float? levelMenuScrollPosition;
#endif
}

[Serializable]
public class UserSettings {
    public bool SoundOn = true;
    public bool ReviewRequested = false;
}

[Serializable]
public class HighScores {
    public int best = 12;
}

public static class SavePeer {
    static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);

    static object Load(string file) {
        using (var stream = File.OpenRead(file)) return new BinaryFormatter().Deserialize(stream);
    }

    static void Store(string file, object graph) {
        using (var stream = File.Create(file)) new BinaryFormatter().Serialize(stream, graph);
    }

    static Dictionary<string, int> CountMap(SaveGameFile save, string name) {
        switch (name) {
            case "startsForLevel": return save.startsForLevel;
#if !FIRST_RELEASE
            case "movesToCompleteLevel": return save.movesToCompleteLevel;
            case "secondsToCompleteLevel": return save.secondsToCompleteLevel;
#endif
#if !FIRST_RELEASE && !OLDER_SAVE
            case "totalSecondsOnLevel": return save.totalSecondsOnLevel;
#endif
            default: return null;
        }
    }

    // Equal strings are one string, as in the game, where every mention of a level is the
    // same string.
    static string Text(string s) { return string.Intern(s); }

    static void WriteSave(string file, string description) {
        var save = new SaveGameFile();
        foreach (string line in File.ReadAllLines(description, Utf8)) {
            string[] f = line.Split('\t');
            switch (f[0]) {
                case "completedLevels": save.completedLevels.Add(Text(f[1])); break;
                case "startsForLevel":
                case "movesToCompleteLevel":
                case "secondsToCompleteLevel":
                case "totalSecondsOnLevel": {
                    Dictionary<string, int> map = CountMap(save, f[0]);
                    if (map != null) map[Text(f[1])] = int.Parse(f[2], CultureInfo.InvariantCulture);
                    break;
                }
#if !FIRST_RELEASE
                case "userID": save.userID = Text(f[1]); break;
                case "levelNames": save.levelNames[Text(f[1])] = Text(f[2]); break;
                case "levelMenuScrollPosition":
                    if (f[1] == "null") {
                        save.levelMenuScrollPosition = null;
                    } else {
                        int bits = int.Parse(f[1], CultureInfo.InvariantCulture);
                        save.levelMenuScrollPosition = BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
                    }
                    break;
#endif
                default: break;
            }
        }
        Store(file, save);
    }

    static void Describe(StringBuilder text, string name, Dictionary<string, int> map) {
        if (map == null) { text.Append(name).Append("\tnull\n"); return; }
        foreach (var entry in map) {
            text.Append(name).Append('\t').Append(entry.Key).Append('\t')
                .Append(entry.Value.ToString(CultureInfo.InvariantCulture)).Append('\n');
        }
    }

    static void ReadSave(string file, string description) {
        var save = (SaveGameFile)Load(file);
        var text = new StringBuilder();
#if !FIRST_RELEASE
        text.Append("userID\t").Append(save.userID ?? "null").Append('\n');
#endif
        if (save.completedLevels == null) text.Append("completedLevels\tnull\n");
        else foreach (string level in save.completedLevels) text.Append("completedLevels\t").Append(level).Append('\n');
#if !FIRST_RELEASE
        if (save.levelNames == null) text.Append("levelNames\tnull\n");
        else foreach (var entry in save.levelNames) text.Append("levelNames\t").Append(entry.Key).Append('\t').Append(entry.Value).Append('\n');
#endif
        foreach (string name in new[] { "startsForLevel", "movesToCompleteLevel", "secondsToCompleteLevel", "totalSecondsOnLevel" }) {
            Describe(text, name, CountMap(save, name));
        }
#if !FIRST_RELEASE
        text.Append("levelMenuScrollPosition\t");
        if (save.levelMenuScrollPosition.HasValue) {
            text.Append(BitConverter.ToInt32(BitConverter.GetBytes(save.levelMenuScrollPosition.Value), 0).ToString(CultureInfo.InvariantCulture));
        } else {
            text.Append("null");
        }
        text.Append('\n');
#endif
        File.WriteAllText(description, text.ToString(), Utf8);
    }

    public static int Main(string[] args) {
        try {
            switch (args[0]) {
                case "write-save": WriteSave(args[1], args[2]); break;
                case "read-save": ReadSave(args[1], args[2]); break;
                case "write-settings": {
                    var settings = new UserSettings();
                    settings.SoundOn = bool.Parse(args[2]);
                    settings.ReviewRequested = bool.Parse(args[3]);
                    Store(args[1], settings);
                    break;
                }
                case "read-settings": {
                    var settings = (UserSettings)Load(args[1]);
                    File.WriteAllText(args[2], "SoundOn\t" + settings.SoundOn + "\nReviewRequested\t" + settings.ReviewRequested + "\n", Utf8);
                    break;
                }
                case "write-foreign": Store(args[1], new HighScores()); break;
                default: Console.Error.WriteLine("unknown command " + args[0]); return 2;
            }
            return 0;
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 1;
        }
    }
}
