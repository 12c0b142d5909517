#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/MoveRecorder.h"
#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "recording/LevelRecording.h"

namespace engine {
class Entity;
}

namespace glissade {

class DraggableBlock;
class IReportSender;

// The record of every player move in the level being played, one for the whole run and
// shared by every level's turn manager, so that it outlives scene loads. With `Active` on,
// each finished attempt (completed, restarted or left) is written to the data folder as
// "yyyy-MM-dd HH:mm:ss - name.json"; the testers read those files back.
class LevelRecorder : public MoveRecorder {
  public:
    // `clock` stamps records and names files; `dataFolder` receives them; `sender` mails
    // a record (SendLog) and may be empty.
    LevelRecorder(std::shared_ptr<const engine::Clock> clock, std::filesystem::path dataFolder,
                  std::shared_ptr<IReportSender> sender = nullptr);

    bool Active = false;
    const LevelRecording& Recording() const { return record_; }
    LevelRecording& Recording() { return record_; }
    // The record as it was when the last attempt ended (completed, or left for another
    // start): what a tool writes after the level is over. Empty before any attempt ended.
    const LevelRecording& LastFinished() const { return lastFinished_; }
    // The current record when it holds moves, else the last finished one.
    const LevelRecording& LatestWithMoves() const {
        return record_.moves.empty() ? lastFinished_ : record_;
    }

    void LevelStart(const SceneReference& sceneReference) override;
    void MoveStart(Block& block, engine::Vec3 movement) override;
    void MoveFinish(engine::Scene& scene) override;
    void LevelComplete() override;

    // Mails the record, whatever `Active` says.
    void SendLog();
    // Writes the record when `Active` and it holds a move; a file that cannot be written
    // costs one log line and nothing else: the level goes on. Gives the file written.
    std::filesystem::path SaveLog();
    void Clear();

    // One component of a unit direction as -1, 0 or 1.
    static int MovementFloatToInt(float input);
    // The state of a block's entity: local square truncated toward zero, rotation in
    // [0, 360) truncated; `worldRotation` takes the world angle instead of the local one.
    static RecordedBlockState StateOf(const engine::Entity& entity, bool worldRotation);
    static int DraggableBlockCount(const engine::Scene& scene);
    static std::vector<RecordedBlockState> BotState(const engine::Scene& scene);

  private:
    std::shared_ptr<const engine::Clock> clock_;
    std::filesystem::path dataFolder_;
    std::shared_ptr<IReportSender> sender_;
    LevelRecording record_;
    LevelRecording lastFinished_;
    engine::Handle<DraggableBlock> currentBlock_;
};

}  // namespace glissade
