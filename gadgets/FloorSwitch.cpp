#include "gadgets/FloorSwitch.h"

#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/TilemapHelper.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/PadBadge.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void FloorSwitch::OnCreate() {
    colorScheme_ = LevelColorScheme(GetScene());
    circuit_ = engine::HandleTo(TilemapHelper::GetTilemapNamed(GetScene(), "Circuit"));
    std::vector<engine::Entity*> pool;
    GetScene().VisitEntities([&](engine::Entity& e) {
        if (e.ActiveInHierarchy() && e.GetComponent<ISwitchable>())
            pool.push_back(&e);
        return true;
    });
    circuitTilePositions_.clear();
    circuitSwitchableObjects_.clear();
    Trace(GetEntity().Position(), pool);
    // Every circuit starts dead.
    DeactivateCircuit();
}

void FloorSwitch::OnStart() {
    // Resting bodies never report overlaps, so a block that a level places on a switch
    // from the start would go unseen until it moved: press the switch now.
    if (Block* block = GridHelper::OccupiedBy<Block>(GetScene(), GetEntity().Position()))
        TriggerWith(*block);
}

void FloorSwitch::RemapReferences(engine::ReferenceRemap& remap) {
    remap(activatingBlock);
    remap(circuit_);
    for (auto& gadget : circuitSwitchableObjects_)
        remap(gadget);
}

void FloorSwitch::Trace(engine::Vec3 p, const std::vector<engine::Entity*>& pool) {
    const engine::Tilemap* circuit = circuit_.Get();
    const Position key{p.x, p.y, p.z};
    if (!circuit || circuitTilePositions_.contains(key) ||
        !TilemapHelper::TilemapOccupied(*circuit, p)) {
        return;
    }
    circuitTilePositions_.insert(key);
    for (engine::Entity* candidate : pool) {
        if (GridHelper::OnSameSquare(candidate->Position(), p))
            circuitSwitchableObjects_.push_back(
                engine::HandleTo(candidate->GetComponent<ISwitchable>()));
    }
    // Edge neighbours only: up, left, down, right.
    Trace(p + engine::Vec3{0, 1, 0}, pool);
    Trace(p + engine::Vec3{-1, 0, 0}, pool);
    Trace(p + engine::Vec3{0, -1, 0}, pool);
    Trace(p + engine::Vec3{1, 0, 0}, pool);
}

void FloorSwitch::SetCircuitColor(engine::Color color, bool live) {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->SetColor(color);
    if (auto* badge = GetComponent<PadBadge>())
        badge->SetSymbolColor(color);
    if (engine::Tilemap* circuit = circuit_.Get()) {
        for (const auto& [x, y, z] : circuitTilePositions_)
            circuit->SetTileColor(TilemapHelper::TilePosition(*circuit, {x, y, z}), color);
        // A live wire glows as well: it looks thicker, not only of another colour.
        const engine::Entity* glowEntity = circuit->GetEntity().FindChild(kGlowChild);
        if (auto* glow = glowEntity ? glowEntity->GetComponent<engine::Tilemap>() : nullptr) {
            engine::Color halo = color;
            halo.a = live ? color.a * kGlowAlpha : 0;
            for (const auto& [x, y, z] : circuitTilePositions_)
                glow->SetTileColor(TilemapHelper::TilePosition(*glow, {x, y, z}), halo);
        }
    }
}

void FloorSwitch::ShowPicture(bool pressed) {
    const std::string& picture = pressed ? pressedPicture : releasedPicture;
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (sprite && !picture.empty())
        sprite->SetPicture(picture);
    if (auto* badge = GetComponent<PadBadge>(); badge && !picture.empty())
        badge->SetSymbolPicture(picture);
}

void FloorSwitch::ActivateCircuit() {
    ShowPicture(true);
    if (colorScheme_)
        SetCircuitColor(colorScheme_->switchOn, true);
    for (const auto& gadget : circuitSwitchableObjects_) {
        if (ISwitchable* g = gadget.Get())
            g->Switch(true);
    }
}

void FloorSwitch::DeactivateCircuit() {
    ShowPicture(false);
    if (colorScheme_)
        SetCircuitColor(colorScheme_->switchOff, false);
    for (const auto& gadget : circuitSwitchableObjects_) {
        if (ISwitchable* g = gadget.Get())
            g->Switch(false);
    }
}

void FloorSwitch::TriggerWith(Block& block) {
    activatingBlock = engine::HandleTo(&block);
    held_ = true;
    ActivateCircuit();
}

void FloorSwitch::OnTriggerEnter(engine::Collider& other) {
    // As a rotation pad: a block that stops against the block holding the switch down never
    // reaches it, and must not take its move's end from the pad it rests on.
    if (GridHelper::OccupiedBy<Block>(GetScene(), GetEntity().Position()))
        return;
    auto* block = other.GetEntity().GetComponent<Block>();
    if (!block || !GridHelper::WillComeOnto(*block, GetEntity()))
        return;
    block->ClaimMoveEnd(
        *this, [this](Block& b) { MovementFinished(b); }, true);
}

void FloorSwitch::MovementFinished(Block& block) {
    // The turn manager tests the goal only at the end of the frame, so the circuit that
    // this press brings to life still counts for this move.
    block.StopFinishedDefault();
    if (GridHelper::OnSameSquare(block.GetEntity(), GetEntity()))
        TriggerWith(block);
}

void FloorSwitch::OnTriggerExit(engine::Collider& other) {
    auto* block = other.GetEntity().GetComponent<Block>();
    if (!block || block != activatingBlock.Get())
        return;
    // The overlap that ends as the pressing block comes to rest and turns static is
    // not a release.
    if (!block->Moving())
        return;
    Leave(block);
}

void FloorSwitch::OnFrameTick() {
    // A pressing block can go without the physics telling: zapped on its way off (its
    // overlap never ends while it is still a block), or gliding into the block it merges
    // with (its body is static then). Let go as its leaving would.
    if (!held_)
        return;
    const Block* block = activatingBlock.Get();
    if (!block || block->GetEntity().IsMarkedForDestruction() ||
        (!block->Moving() && !GridHelper::OnSameSquare(block->GetEntity(), GetEntity())))
        Leave(block);
}

void FloorSwitch::Leave(const Block* leaving) {
    // Another block left resting on the switch (a trail block under the one that
    // slid away) keeps it pressed.
    for (Block* other : GetScene().FindObjectsOfType<Block>()) {
        if (other != leaving && !other->Moving() && !other->IsMarkedForDestruction() &&
            !other->GetEntity().IsMarkedForDestruction() &&
            GridHelper::OnSameSquare(other->GetEntity(), GetEntity())) {
            activatingBlock = engine::HandleTo(other);
            return;
        }
    }
    activatingBlock.Reset();
    held_ = false;
    DeactivateCircuit();
}

}  // namespace glissade
