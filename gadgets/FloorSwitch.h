#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tilemap/Tilemap.h"
#include "gadgets/IFloorPad.h"
#include "gadgets/ISwitchable.h"

namespace glissade {

class Block;
struct ColorScheme;

// A switch, pressed while a block rests on it. It is wired through the cells of the
// level's "Circuit" layer that connect to it edge to edge; while it is pressed the
// gadgets on those cells are switched on, otherwise off.
class FloorSwitch : public engine::ComponentBase<FloorSwitch>, public IFloorPad {
  public:
    // The circuit layer's child that draws the glow round a live wire, and how strongly.
    static constexpr const char* kGlowChild = "Circuit Glow";
    static constexpr float kGlowAlpha = 0.4f;

    engine::Handle<Block> activatingBlock;
    // The sprite's picture while released and while pressed (left as it is when empty):
    // the two states differ by shape as well as by colour.
    std::string releasedPicture;
    std::string pressedPicture;

    // Presses the switch with the block (also for a block put down on it).
    void TriggerWith(Block& block);
    void MovementFinished(Block& block);
    bool Pressed() const { return static_cast<bool>(activatingBlock); }
    const std::vector<engine::Handle<ISwitchable>>& CircuitSwitchableObjects() const {
        return circuitSwitchableObjects_;
    }
    std::size_t CircuitSize() const { return circuitTilePositions_.size(); }

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    // The pressing block has gone off the switch: another block resting here (a trail
    // block) holds it down, or it lets go.
    void Leave(const Block* leaving);
    bool held_ = false;  // a block has pressed it and not yet let go
    using Position = std::tuple<float, float, float>;

    void Trace(engine::Vec3 p, const std::vector<engine::Entity*>& pool);
    void ActivateCircuit();
    void DeactivateCircuit();
    void SetCircuitColor(engine::Color color, bool live);
    void ShowPicture(bool pressed);

    const ColorScheme* colorScheme_ = nullptr;
    engine::Handle<engine::Tilemap> circuit_;
    std::set<Position> circuitTilePositions_;
    std::vector<engine::Handle<ISwitchable>> circuitSwitchableObjects_;
};

}  // namespace glissade
