/*
 * Fetches the scene's scheme, gets one colour from it and writes that to whichever of image and
 * text the entity has.
 */
#include "theme/UIColorSetter.h"

#include "engine/core/Entity.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void UIColorSetter::OnCreate() {
    const ColorScheme* scheme = SceneColorScheme(GetScene());
    if (!scheme)
        return;
    // The call is virtual, so a derived setter replaces only the choice of colour.
    const engine::Color colour = GetColor(*scheme);
    if (auto* image = GetComponent<engine::UIImage>())
        image->color = colour;
    if (auto* text = GetComponent<engine::UIText>())
        text->color = colour;
}

}  // namespace glissade
