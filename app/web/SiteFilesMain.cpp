// The page's files that come from the game's data rather than from its code, written when
// the browser build is built: the icons (painted by the game's own picture code), the web
// app manifest and the page itself, in the colours of the menus' scheme.
//
//   glissade_site_files DATA-FOLDER PAGE-TEMPLATE SITE-FOLDER
//
// Run by node; it reads and writes the machine's files directly.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/GameAssets.h"
#include "content/pictures/AppIconPicture.h"
#include "engine/io/Files.h"
#include "platform/web/NodeFiles.h"
#include "theme/ColorSchemeManager.h"

namespace glissade {

namespace {

std::string Hex(engine::Color colour) {
    const auto byte = [](float c) {
        return static_cast<int>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255));
    };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(colour.r), byte(colour.g), byte(colour.b));
}

// Every occurrence of `name` in `text` replaced by `value`.
std::string Fill(std::string text, const std::string& name, const std::string& value) {
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
}

struct Icon {
    const char* file;
    int side;
    bool maskable;
};

// The manifest's icons, and the touch icon the page links (opaque: the phone rounds it).
constexpr Icon kIcons[] = {
    {"icon-192.png", 192, false},
    {"icon-512.png", 512, false},
    {"icon-maskable-512.png", 512, true},
    {"apple-touch-icon.png", 180, true},
};

void WriteSiteFiles(const std::filesystem::path& data, const std::filesystem::path& pageTemplate,
                    const std::filesystem::path& site) {
    const ColorSchemeManager schemes = LoadColorSchemes(data / "schemes.toml");
    if (schemes.colorSchemes.empty())
        throw std::runtime_error((data / "schemes.toml").string() + " has no scheme");
    // The menus are drawn in the first scheme (MenuColorTheme).
    const ColorScheme& menu = schemes.colorSchemes.front();
    const AppIconColours colours{menu.floor, menu.block, menu.blockArrow, menu.target};
    std::filesystem::create_directories(site);

    nlohmann::ordered_json icons = nlohmann::ordered_json::array();
    for (const Icon& icon : kIcons) {
        platform::web::WritePng((site / icon.file).string(),
                                *AppIconPicture(icon.side, colours, icon.maskable));
        if (std::string(icon.file).starts_with("icon-")) {
            icons.push_back({{"src", icon.file},
                             {"sizes", fmt::format("{0}x{0}", icon.side)},
                             {"type", "image/png"},
                             {"purpose", icon.maskable ? "maskable" : "any"}});
        }
    }
    const nlohmann::ordered_json manifest = {
        {"id", "./"},
        {"name", "Glissade"},
        {"short_name", "Glissade"},
        {"description", "Slide the blocks onto their targets: a puzzle game."},
        {"lang", "en"},
        {"start_url", "./"},
        {"scope", "./"},
        {"display", "standalone"},
        {"orientation", "any"},
        {"theme_color", Hex(menu.floor)},
        {"background_color", Hex(menu.floor)},
        {"icons", icons},
    };
    engine::WriteFileAtomic(site / "manifest.webmanifest", manifest.dump(2) + "\n");

    const std::optional<std::string> page = engine::ReadFile(pageTemplate);
    if (!page)
        throw std::runtime_error("cannot read " + pageTemplate.string());
    std::string filled = Fill(*page, "@THEME_COLOUR@", Hex(menu.floor));
    filled = Fill(filled, "@BACKGROUND_COLOUR@", Hex(menu.floor));
    engine::WriteFileAtomic(site / "index.html", filled);
}

}  // namespace

}  // namespace glissade

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: glissade_site_files DATA-FOLDER PAGE-TEMPLATE SITE-FOLDER\n");
        return 2;
    }
    try {
        glissade::WriteSiteFiles(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glissade_site_files: %s\n", e.what());
        return 1;
    }
    return 0;
}
