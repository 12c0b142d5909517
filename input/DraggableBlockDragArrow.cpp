/*
 * Draws the drag arrow from three child sprites, head, tail and ball, and keeps it at its block's
 * position on every tick. SetLength stretches and shows it while the drag lasts; DragComplete then
 * starts a sequence that fades the parts and destroys the entity. The parts are optional, so each
 * use checks its handle.
 */
#include "input/DraggableBlockDragArrow.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "input/DraggableBlock.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

namespace {

constexpr int kFadeFrames = 15;

engine::Handle<engine::SpriteRenderer> ChildSprite(engine::Entity& e, const char* name) {
    engine::Entity* child = e.FindChild(name);
    return engine::HandleTo(child ? child->GetComponent<engine::SpriteRenderer>() : nullptr);
}

}  // namespace

void DraggableBlockDragArrow::OnCreate() {
    headRenderer_ = ChildSprite(GetEntity(), "Head");
    tailRenderer_ = ChildSprite(GetEntity(), "Tail");
    ballRenderer_ = ChildSprite(GetEntity(), "Ball");
    if (const ColorScheme* scheme = LevelColorScheme(GetScene())) {
        for (auto* part : {headRenderer_.Get(), tailRenderer_.Get(), ballRenderer_.Get()}) {
            if (part)
                part->SetColor(scheme->dragArrow);
        }
    }
}

void DraggableBlockDragArrow::RemapReferences(engine::ReferenceRemap& remap) {
    remap(parentBlock_);
}

void DraggableBlockDragArrow::SetParent(DraggableBlock& block) {
    parentBlock_ = engine::HandleTo(&block);
    // Placed at once rather than on the next tick, so the arrow does not wait at the spot where it
    // was created.
    FollowParent();
}

void DraggableBlockDragArrow::FollowParent() {
    // Once the block is gone the arrow stays where it last was.
    if (const DraggableBlock* block = parentBlock_.Get()) {
        GetEntity().SetPosition(block->GetEntity().Position());
    }
}

void DraggableBlockDragArrow::OnFrameTick() {
    FollowParent();
}

void DraggableBlockDragArrow::SetLength(float length) {
    length_ = length;
    if (auto* tail = tailRenderer_.Get())
        tail->GetEntity().SetLocalScale({length, 1, 1});
    // The head sits just inside the tail's end: length 2 scales the tail to 2 and puts the head at
    // 1.99.
    if (auto* head = headRenderer_.Get())
        head->GetEntity().SetLocalPosition({length_ - 0.01f, 0, 0});
    const bool show = length >= minimumLength;
    for (auto* part : {headRenderer_.Get(), tailRenderer_.Get(), ballRenderer_.Get()}) {
        if (part)
            part->SetEnabled(show);
    }
}

bool DraggableBlockDragArrow::Shown() const {
    const auto* head = headRenderer_.Get();
    return head && head->Enabled();
}

void DraggableBlockDragArrow::DragComplete() {
    StartSequence(FadeAwayAndDestroy());
}

// The opacity falls from 15/15 on the first pass to 1/15 on the last, and the entity is destroyed
// one frame later.
engine::Sequence DraggableBlockDragArrow::FadeAwayAndDestroy() {
    for (int f = 0; f < kFadeFrames; ++f) {
        // Handles are resolved again on each pass because a part may disappear while the sequence
        // waits for the next frame.
        const engine::SpriteRenderer* head = headRenderer_.Get();
        const engine::Color base = head ? head->GetColor() : engine::Color{};
        const engine::Color faded{base.r, base.g, base.b,
                                  static_cast<float>(kFadeFrames - f) / kFadeFrames};
        for (auto* part : {headRenderer_.Get(), tailRenderer_.Get(), ballRenderer_.Get()}) {
            if (part)
                part->SetColor(faded);
        }
        co_await engine::NextFrame();
    }
    GetScene().Destroy(GetEntity());
}

}  // namespace glissade
