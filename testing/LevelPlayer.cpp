/*
 * Gives level testers their view of the loaded level: a wait for the running move, lists of its
 * blocks and bots, and two kinds of layout check. The lists and checks search the scene afresh on
 * each call, while the turn manager is cached per scene load. A check collects its findings as
 * lines of text and derives its verdict from whether there are any.
 */
#include "testing/LevelPlayer.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Printable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/ScreenRect.h"
#include "gadgets/Bot.h"
#include "input/DraggableBlock.h"

namespace glissade {

namespace {

// A square centre has a fractional part of one half; a hundredth either way is rounding.
constexpr float kAlignmentTolerance = 0.01f;

// Floor rounds downwards, so negative coordinates work too: 3.5 and -2.5 both leave 0.5 and pass,
// while 3.0 leaves 0 and is half a square off.
bool OffCentre(float coordinate) {
    return std::fabs(coordinate - std::floor(coordinate) - 0.5f) > kAlignmentTolerance;
}

// Touching edges count: block colliders are smaller than a square, so neighbours never touch.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
}

}  // namespace

std::string LevelPlayer::VectorText(engine::Vec3 v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

std::string LevelPlayer::ComponentText(const engine::Component& component) {
    return fmt::format("{} ({})", engine::Printable(component.GetEntity().Name()),
                       engine::ShortTypeName(component));
}

// Works by exclusion: a component type not listed here counts as logic and is reported by
// CheckAligned. A new engine type that may sit off centre has to be added to the list.
bool LevelPlayer::IsBehaviour(const engine::Component& c) {
    return !dynamic_cast<const engine::Collider*>(&c) &&
           !dynamic_cast<const engine::Rigidbody*>(&c) &&
           !dynamic_cast<const engine::SpriteRenderer*>(&c) &&
           !dynamic_cast<const engine::TextRenderer*>(&c) &&
           !dynamic_cast<const engine::TilemapRenderer*>(&c) &&
           !dynamic_cast<const engine::Tilemap*>(&c) &&
           !dynamic_cast<const engine::ParticleSystem*>(&c) &&
           !dynamic_cast<const engine::ScreenRect*>(&c);
}

ItemMoveManager* LevelPlayer::TurnManager() const {
    const engine::Engine& engine = GetEngine();
    // The search runs again when the load count has changed. A search that found nothing is
    // remembered as well, so a manager added later in the same scene is not noticed before the
    // next load.
    if (turnManagerScene_ != engine.SceneLoads()) {
        turnManager_ = engine::HandleTo(GetScene().FindObjectOfType<ItemMoveManager>());
        turnManagerScene_ = engine.SceneLoads();
    }
    return turnManager_.Get();
}

engine::Sequence LevelPlayer::WaitForEndOfMove() {
    // Lets the current frame finish before the first look at the manager.
    co_await engine::EndOfFrame();
    // A handle and not a bare pointer is kept across the waits, and it is asked again at each
    // poll, because the manager may be gone by then; that ends the wait too.
    const engine::Handle<ItemMoveManager> moves = engine::HandleTo(TurnManager());
    for (int poll = 0; poll < kMostPolls; ++poll) {
        const ItemMoveManager* manager = moves.Get();
        if (!manager || !manager->Busy() || manager->IsLevelComplete())
            co_return;
        co_await engine::Seconds(kPollSeconds);
    }
}

std::vector<DraggableBlock*> LevelPlayer::DraggableBlocks() const {
    return GetScene().FindObjectsOfType<DraggableBlock>();
}

std::vector<Bot*> LevelPlayer::Bots() const {
    return GetScene().FindObjectsOfType<Bot>();
}

CheckResult LevelPlayer::CheckNoBlocksOverlap() const {
    struct Placed {
        const Block* block;
        engine::Bounds bounds;
    };
    // A block without a box of its own (a trail block) lies flat and takes no room.
    std::vector<Placed> placed;
    for (const Block* block : GetScene().FindObjectsOfType<Block>()) {
        if (const auto* box = block->GetComponent<engine::BoxCollider>())
            placed.push_back({block, box->GetBounds()});
    }
    CheckResult result;
    for (const Placed& a : placed) {
        for (const Placed& b : placed) {
            // Both orders of a pair are visited, so one overlap yields two lines: A overlaps B,
            // and B overlaps A.
            if (a.block == b.block || !Overlap(a.bounds, b.bounds))
                continue;
            if (!result.text.empty())
                result.text += '\n';
            result.text +=
                fmt::format("Block {} {} overlaps {} {}", ComponentText(*a.block),
                            VectorText(a.block->GetEntity().Position()), ComponentText(*b.block),
                            VectorText(b.block->GetEntity().Position()));
        }
    }
    result.ok = result.text.empty();
    return result;
}

// Looks at active entities that satisfy the predicate and compares x and y alone; z is printed but
// not judged. One coordinate off centre is enough for a finding.
CheckResult LevelPlayer::CheckAligned(
    const std::function<bool(const engine::Entity&)>& carries) const {
    CheckResult result;
    GetScene().VisitEntities([&](engine::Entity& entity) {
        if (!entity.ActiveInHierarchy() || entity.IsMarkedForDestruction() || !carries(entity))
            return true;
        const engine::Vec3 p = entity.Position();
        if (!OffCentre(p.x) && !OffCentre(p.y))
            return true;
        // Each logic component is a finding of its own, as the editor lists them.
        for (const auto& component : entity.Components()) {
            // Engine parts on a misaligned entity are passed over, so an entity that carries no
            // logic component adds no line.
            if (component->IsMarkedForDestruction() || !IsBehaviour(*component))
                continue;
            if (!result.text.empty())
                result.text += '\n';
            result.text += fmt::format("Object {} is misaligned at {}", ComponentText(*component),
                                       VectorText(p));
        }
        return true;
    });
    result.ok = result.text.empty();
    return result;
}

}  // namespace glissade
