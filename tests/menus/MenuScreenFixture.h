#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/screens/ResetScreen.h"
#include "content/screens/SettingsScreen.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "menus/MainMenu.h"
#include "progress/GameSession.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {

// A headless phone screen with the real settings and reset screens at their build indexes,
// a player's session in a temporary data folder, and plain scenes for the others (each
// holds one entity named after it, so a test sees which one is open). Links the game opens
// are recorded.
struct MenuScreens {
    explicit MenuScreens(std::filesystem::path dataFolder = {}) {
        if (dataFolder.empty())
            dataFolder = folder.Path();
        session = std::make_shared<GameSession>(dataFolder);
        GameAssets loaded = LoadGameAssets(DefaultContentFolder());
        loaded.session = session;
        assets = std::make_shared<const GameAssets>(std::move(loaded));

        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.Platform().openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        const auto plain = [](const char* name) {
            return [name](engine::Scene& scene) { scene.CreateEntity(name); };
        };
        engine.RegisterScene(kHomeBuildIndex, "home", plain("Home Marker"));
        engine.RegisterScene(kProgressBuildIndex, "progress", plain("Progress Marker"));
        engine.RegisterScene(kCreditsBuildIndex, "credits", plain("Credits Marker"));
        engine.RegisterScene(kSettingsBuildIndex, "settings", [a = assets](engine::Scene& scene) {
            BuildSettingsScreen(scene, *a);
        });
        engine.RegisterScene(kResetBuildIndex, "reset",
                             [a = assets](engine::Scene& scene) { BuildResetScreen(scene, *a); });
    }

    void Open(int buildIndex) {
        engine.LoadSceneNow(buildIndex);
        pointer.Frame();
    }
    int OpenIndex() { return engine.CurrentScene().BuildIndex(); }

    engine::Entity& Find(const char* name) {
        engine::Entity* entity = engine.CurrentScene().Find(name);
        if (!entity)
            throw std::runtime_error(std::string("no entity ") + name);
        return *entity;
    }
    // A tap in the middle of the named button, pressed and released on it.
    void Tap(const char* name) {
        const auto rect = Find(name).GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(rect.has_value()) << name;
        pointer.PressOnScreen(rect->Center());
        pointer.Release();
    }

    TempFolder folder;
    std::shared_ptr<GameSession> session;
    std::shared_ptr<const GameAssets> assets;
    engine::Engine engine;
    Pointer pointer{engine};
    std::vector<std::string> opened;
};

}  // namespace glissade::testing
