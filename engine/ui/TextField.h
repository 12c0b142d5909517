#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIText.h"

namespace engine {

// A line the player types into: each frame the text typed (InputState::typed) is added and
// Backspace (Key::EraseBack) takes the last character back, whole UTF-8 characters, up to
// maxBytes; control characters are left out. `shown` shows `prompt`, the text and a caret.
// Only an enabled field takes what is typed.
class TextField : public ComponentBase<TextField> {
  public:
    Handle<UIText> shown;
    std::string prompt;
    std::string text;
    std::size_t maxBytes = 60;

    void Show();
    void OnEnable() override { Show(); }
    void OnFrameTick() override;
    void RemapReferences(ReferenceRemap& remap) override;
};

}  // namespace engine
