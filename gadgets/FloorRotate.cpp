#include "gadgets/FloorRotate.h"

#include <cmath>
#include <cstdlib>

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/PadBadge.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

const ColorScheme* FloorRotate::ColorScheme() const {
    return LevelColorScheme(GetScene());
}

void FloorRotate::OnCreate() {
    ShowSwitchState();
}

void FloorRotate::RemapReferences(engine::ReferenceRemap& remap) {
    remap(padAnimation);
}

void FloorRotate::ShowSwitchState() {
    const glissade::ColorScheme* scheme = ColorScheme();
    auto* visual = GetEntity().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (scheme && visual) {
        // The scheme's "clockwise" colour goes with positive amounts.
        const engine::Color live =
            rotateAmount > 0 ? scheme->rotateClockwise : scheme->rotateAntiClockwise;
        const engine::Color shown = switchedOn ? live : scheme->switchOff;
        visual->SetColor(shown);
        if (const engine::Entity* ring = visual->GetEntity().FindChild(kPassRingChild)) {
            if (auto* sprite = ring->GetComponent<engine::SpriteRenderer>())
                sprite->SetColor(shown);
        }
        // The amount written under the arrow, and the badge, go with the arrow.
        if (const engine::Entity* amount = GetEntity().FindChild(kAmountChild)) {
            for (auto* digit : amount->GetComponentsInChildren<engine::SpriteRenderer>(true))
                digit->SetColor(shown);
        }
        if (auto* badge = GetComponent<PadBadge>())
            badge->SetSymbolColor(shown);
    }
    if (auto* animation = padAnimation.Get()) {
        if (switchedOn)
            animation->Play();
        else
            animation->Stop();
    }
}

void FloorRotate::Switch(bool state) {
    switchedOn = state;
    ShowSwitchState();
}

void FloorRotate::OnTriggerEnter(engine::Collider& other) {
    // Another block standing here keeps the square: a block that comes to rest against it
    // only grazes this pad's edge, and the pad it does rest on finishes its move.
    if (GridHelper::OccupiedBy<Block>(GetScene(), GetEntity().Position()))
        return;
    auto* block = other.GetEntity().GetComponent<Block>();
    // Nor does a diagonal block that bumps at the corner before this square: the pad it
    // rests on (a vortex, a switch) keeps its move's end.
    if (!block || !GridHelper::WillComeOnto(*block, GetEntity()))
        return;
    // The block keeps one such handler: the last pad whose centre it crosses finishes it.
    block->ClaimMoveEnd(
        *this, [this](Block& b) { MovementFinished(b); }, true);
}

void FloorRotate::MovementFinished(Block& block) {
    if (switchedOn && GridHelper::OnSameSquare(block.GetEntity(), GetEntity())) {
        // The turn takes several frames; its last one ends the move.
        block.EndMoveLater(StartSequence(Rotation(engine::HandleTo(&block))));
        return;
    }
    block.StopFinishedDefault();
}

engine::Sequence FloorRotate::Rotation(engine::Handle<Block> handle) {
    rotating_ = true;
    Block* block = handle.Get();
    const float start = engine::Degrees0To360(block->GetEntity().LocalRotation());
    const float final = start + rotateAmount;
    engine::Handle<engine::SpriteRenderer> body = engine::HandleTo(block->BlockBody());
    const std::string picture = body ? body->Picture() : std::string();

    for (int f = 0; f < kAnimationSteps; ++f) {
        block = handle.Get();
        if (!block)
            break;
        engine::Entity& entity = block->GetEntity();
        const float angle = start + rotateAmount * static_cast<float>(f) / kAnimationSteps;
        entity.SetLocalRotation(angle);
        block->NotifyBlockRotated();
        const float t = static_cast<float>(std::abs(3 - f)) / 3.0f;
        const float s = kMinimumScale + (1 - kMinimumScale) * t;
        entity.SetLocalScale({s, s, 1});
        if (auto* b = body.Get()) {
            if (static_cast<std::size_t>(f) < RotateBlockAnimation.size())
                b->SetPicture(RotateBlockAnimation[static_cast<std::size_t>(f)]);
            // The body stays upright and keeps its size while the arrows turn and shrink.
            b->GetEntity().SetLocalRotation(-angle);
            b->GetEntity().SetLocalScale({1 / s, 1 / s, 1});
        }
        co_await engine::NextFrame();
    }

    rotating_ = false;
    block = handle.Get();
    if (!block)
        co_return;
    engine::Entity& entity = block->GetEntity();
    entity.SetLocalRotation(final);
    block->NotifyBlockRotated();
    entity.SetLocalScale({1, 1, 1});
    if (auto* b = body.Get()) {
        b->SetPicture(picture);
        b->GetEntity().SetLocalRotation(-final);
        b->GetEntity().SetLocalScale({1, 1, 1});
    }
    block->StopFinished(true);
}

}  // namespace glissade
