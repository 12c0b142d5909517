#include "engine/ui/TextField.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Whether the byte continues a UTF-8 character rather than starting one.
bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

void TextField::RemapReferences(ReferenceRemap& remap) {
    remap(shown);
}

void TextField::Show() {
    if (UIText* label = shown.Get())
        label->text = prompt + text + "|";
}

void TextField::OnFrameTick() {
    const InputState& input = GetEngine().Input();
    bool changed = false;
    if (input.KeyDown(Key::EraseBack) && !text.empty()) {
        std::size_t end = text.size() - 1;
        while (end > 0 && Continues(text[end]))
            --end;
        text.erase(end);
        changed = true;
    }
    for (std::size_t at = 0; at < input.typed.size();) {
        // One whole character at a time, so that the limit never cuts one in two.
        std::size_t next = at + 1;
        while (next < input.typed.size() && Continues(input.typed[next]))
            ++next;
        const std::string character = input.typed.substr(at, next - at);
        at = next;
        if (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F)
            continue;
        if (text.size() + character.size() > maxBytes)
            break;
        text += character;
        changed = true;
    }
    if (changed)
        Show();
}

}  // namespace engine
