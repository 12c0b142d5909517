/*
 * Builds the record of a level attempt move by move and turns it into a JSON file or a mail.
 * LevelStart names and empties the record, MoveStart appends an open move, and MoveFinish fills in
 * the end of the last one. An attempt that ends is copied to lastFinished_ and offered to SaveLog
 * before Clear drops its moves. currentBlock_ carries the moved block from MoveStart to
 * MoveFinish.
 */
#include "recording/LevelRecorder.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Block.h"
#include "engine/core/Entity.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "gadgets/Bot.h"
#include "input/DraggableBlock.h"
#include "progress/IReportSender.h"
#include "progress/SceneReference.h"

namespace glissade {

namespace {

// Truncation toward zero, as the recording format asks: 2.99 is 2 and -0.5 is 0.
int Truncated(float value) {
    return static_cast<int>(std::trunc(value));
}

// Level names are lower-case letters, digits and '-' (the level loader checks); anything
// else is kept out of a file name all the same.
std::string FileNamePart(const std::string& name) {
    // A separator would turn the name into a path through another folder: "a/b" becomes "a_b".
    std::string safe;
    for (const char c : name)
        safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    return safe == "." || safe == ".." ? "_" : safe;
}

}  // namespace

LevelRecorder::LevelRecorder(std::shared_ptr<const engine::Clock> clock,
                             std::filesystem::path dataFolder,
                             std::shared_ptr<IReportSender> sender)
    : clock_(clock ? std::move(clock) : std::make_shared<engine::Clock>()),
      dataFolder_(std::move(dataFolder)),
      sender_(std::move(sender)) {
    record_.recordingTime = engine::LocalTicks(clock_->Now());
}

int LevelRecorder::MovementFloatToInt(float input) {
    // Rounds away from zero, so a diagonal's 0.71 gives 1 and -0.71 gives -1, while a stray 0.05
    // gives 0. The result stays within -1 to 1 only for input in that range: 1.5 would give 2.
    if (std::fabs(input) < 0.1f)
        return 0;
    return input > 0 ? static_cast<int>(std::ceil(input)) : static_cast<int>(std::floor(input));
}

RecordedBlockState LevelRecorder::StateOf(const engine::Entity& entity, bool worldRotation) {
    const engine::Vec3 p = entity.LocalPosition();
    const float angle = worldRotation ? entity.Rotation() : entity.LocalRotation();
    // The angle is brought into range before it is truncated, so -90 is recorded as 270.
    return RecordedBlockState::At(Truncated(p.x), Truncated(p.y),
                                  Truncated(engine::Degrees0To360(angle)));
}

int LevelRecorder::DraggableBlockCount(const engine::Scene& scene) {
    return static_cast<int>(scene.FindObjectsOfType<DraggableBlock>().size());
}

std::vector<RecordedBlockState> LevelRecorder::BotState(const engine::Scene& scene) {
    std::vector<RecordedBlockState> bots;
    for (const Bot* bot : scene.FindObjectsOfType<Bot>()) {
        const engine::Vec3 p = bot->GetEntity().LocalPosition();
        // A bot's rotation comes from its Direction, not from the entity's angle as in StateOf.
        bots.push_back(RecordedBlockState::At(Truncated(p.x), Truncated(p.y), bot->Direction));
    }
    return bots;
}

void LevelRecorder::Clear() {
    // The level's name and guid stay, so moves made before the next LevelStart are still filed
    // under the same level.
    record_.levelComplete = false;
    record_.moves.clear();
    record_.recordingTime = engine::LocalTicks(clock_->Now());
}

void LevelRecorder::LevelStart(const SceneReference& sceneReference) {
    if (!record_.moves.empty()) {
        // Must come before the name and guid change below, since the copy and the file take both
        // from record_. The copy is made even when Active is off and SaveLog writes nothing.
        lastFinished_ = record_;
        SaveLog();  // the unfinished attempt, under the previous level's name
    }
    record_.levelName = sceneReference.levelName;
    record_.levelGuid = sceneReference.guid;
    Clear();
}

void LevelRecorder::MoveStart(Block& block, engine::Vec3 movement) {
    auto* draggable = block.GetComponent<DraggableBlock>();
    if (!draggable)
        return;  // a bot's move belongs to the player's move before it
    // Set before the open move is checked, so the end state is that of the draggable block that
    // started last.
    currentBlock_ = engine::HandleTo(draggable);
    // A block sent on while its move runs (by a pad) stays one move.
    if (!record_.moves.empty() && !record_.moves.back().MoveComplete)
        return;
    const float length = movement.Length();
    // A movement of almost no length has no direction and would divide by zero, so it counts as 0,
    // 0. Otherwise (-2, 2) becomes about (-0.71, 0.71) and is recorded as -1, 1.
    const engine::Vec3 unit = length < 0.00001f ? engine::Vec3{} : movement * (1.0f / length);
    LevelMove move;
    move.StartState = StateOf(block.GetEntity(), false);
    move.MoveDirection = {MovementFloatToInt(unit.x), MovementFloatToInt(unit.y)};
    move.BlockCount = DraggableBlockCount(block.GetScene());
    move.StartBots = BotState(block.GetScene());
    record_.moves.push_back(std::move(move));
}

void LevelRecorder::MoveFinish(engine::Scene& scene) {
    // A turn no draggable block started, right after a new record: nothing to complete.
    if (record_.moves.empty())
        return;
    // This move may already be complete: a later turn that no draggable block started overwrites
    // its end, so the bots' last positions count.
    LevelMove& move = record_.moves.back();
    const DraggableBlock* block = currentBlock_.Get();
    // A block marked for destruction may still be reachable through its handle, so the mark is
    // tested as well as null.
    move.EndState = block && !block->GetEntity().IsMarkedForDestruction()
                        ? StateOf(block->GetEntity(), true)
                        : RecordedBlockState::Destroyed();
    move.MoveComplete = true;
    move.EndBots = BotState(scene);
}

void LevelRecorder::LevelComplete() {
    // Set before the copy and the save so that both carry it; Clear then resets it for the next
    // attempt.
    record_.levelComplete = true;
    lastFinished_ = record_;
    SaveLog();
    Clear();
}

std::filesystem::path LevelRecorder::SaveLog() {
    if (!Active || record_.moves.empty())
        return {};
    // The recorder's Active goes into a copy, which leaves record_ as it was.
    LevelRecording written = record_;
    written.Active = Active;
    // The name carries the time of writing, while recordingTime inside the file tells when the
    // record was begun.
    const std::filesystem::path file =
        dataFolder_ / fmt::format("{} - {}.json", engine::LocalDateTimeText(clock_->Now()),
                                  FileNamePart(record_.levelName));
    try {
        engine::WriteFileAtomic(file, RecordingToJson(written));
    } catch (const std::exception& e) {
        engine::log::Warning("Could not write moves to {}: {}", file.string(), e.what());
        return {};
    }
    engine::log::Info("Wrote moves to {}", file.string());
    return file;
}

void LevelRecorder::SendLog() {
    if (!sender_)
        return;
    // Takes the record as it stands, even without moves. Once LevelComplete has cleared it, the
    // finished attempt is only in lastFinished_, which is not mailed.
    LevelRecording sent = record_;
    sent.Active = Active;
    sender_->SendEmail(fmt::format("Level recording - {} - {} - {}", record_.levelName,
                                   record_.levelComplete ? "True" : "False", engine::DeviceModel()),
                       RecordingToJson(sent));
}

}  // namespace glissade
