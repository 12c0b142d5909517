// Writes the level file target's dictionary: the format's own words, and every gadget's
// level word, legend keys and unlock name from the gadget table, so that a new gadget's
// words reach the fuzzer with its row.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "core/model/GadgetTable.h"

namespace {

// The words of the format that belong to no gadget.
constexpr std::string_view kFormatWords[] = {
    "guid",   "name",     "title",      "scheme",    "gadgets", "map",  "circuit",
    "legend", "block",    "pad",        "draggable", "up",      "down", "left",
    "right",  "up-right", "down-right", "down-left", "up-left", "true", "false",
};

// Pieces of the syntax, written as they stand in the dictionary.
constexpr std::string_view kSyntax[] = {R"("\"\"\"")", R"("[legend]")", R"(" = { ")",
                                        R"("#")",      R"(".")",        R"("\\u0000")"};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DICTIONARY\n", argv[0]);
        return 2;
    }
    std::set<std::string_view> words(std::begin(kFormatWords), std::end(kFormatWords));
    words.insert(glissade::kTargetWord);
    for (const glissade::GadgetRow& row : glissade::kGadgetTable) {
        words.insert(row.name);
        words.insert(row.word);
        for (std::string_view option : row.options) {
            if (!option.empty())
                words.insert(option);
        }
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("# Words of the level file, for the level loader fuzz target.\n", out);
    for (std::string_view word : words)
        std::fprintf(out, "\"%.*s\"\n", static_cast<int>(word.size()), word.data());
    for (std::string_view piece : kSyntax)
        std::fprintf(out, "%.*s\n", static_cast<int>(piece.size()), piece.data());
    return std::fclose(out) == 0 ? 0 : 1;
}
