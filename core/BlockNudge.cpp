#include "core/BlockNudge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"

namespace glissade {

void BlockNudge::Bump(engine::Vec2 direction) {
    const float length = direction.Length();
    if (length <= 0)
        return;
    Start(Kind::Bump, direction * (kBumpDistance / length), kBumpSeconds);
}

void BlockNudge::SlideFrom(engine::Vec2 offset) {
    if (offset.Length() <= 0)
        return;
    Start(Kind::Slide, offset, kSlideSeconds);
    Apply(offset);
}

void BlockNudge::Settle() {
    kind_ = Kind::None;
    Apply({});
}

engine::Vec2 BlockNudge::Offset() const {
    return GetEntity().TransformDirection(applied_);
}

void BlockNudge::Start(Kind kind, engine::Vec2 vector, double seconds) {
    Settle();
    kind_ = kind;
    vector_ = vector;
    elapsed_ = 0;
    seconds_ = seconds;
}

engine::Vec2 BlockNudge::OffsetAt(double elapsed) const {
    const double t = std::clamp(elapsed / seconds_, 0.0, 1.0);
    switch (kind_) {
        case Kind::None:
            break;
        case Kind::Bump: {
            // Quickly out, a little slower back: the knock, then the block settling.
            const double lean = t < 0.3 ? std::sin(t / 0.3 * std::numbers::pi / 2)
                                        : std::cos((t - 0.3) / 0.7 * std::numbers::pi / 2);
            return vector_ * static_cast<float>(lean);
        }
        case Kind::Slide: {
            // Eased out: fast from where it stood, gently onto its square.
            const double left = (1 - t) * (1 - t) * (1 - t);
            return vector_ * static_cast<float>(left);
        }
    }
    return {};
}

void BlockNudge::OnFrameTick() {
    if (kind_ == Kind::None)
        return;
    elapsed_ += GetEngine().GetTime().deltaTime;
    if (elapsed_ >= seconds_) {
        Settle();
        return;
    }
    Apply(OffsetAt(elapsed_));
}

void BlockNudge::Apply(engine::Vec2 worldOffset) {
    engine::Entity& entity = GetEntity();
    const engine::Vec2 local = entity.InverseTransformDirection(worldOffset);
    const engine::Vec2 delta = local - applied_;
    if (delta.x == 0 && delta.y == 0)
        return;
    // Moved by the change only, so that whatever else places a picture (the glow beside a
    // turned block) keeps its place under the offset.
    for (const auto& child : entity.Children()) {
        if (child->GetComponent<engine::BoxCollider>())
            continue;
        const engine::Vec3 at = child->LocalPosition();
        child->SetLocalPosition({at.x + delta.x, at.y + delta.y, at.z});
    }
    applied_ = local;
}

}  // namespace glissade
