#include "flow/LevelHints.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <system_error>
#include <thread>
#include <utility>

#include "core/GameSounds.h"
#include "core/ItemMoveManager.h"
#include "core/model/WorkCrew.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "flow/LevelControls.h"
#include "flow/SceneManager.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

namespace {

// Over the blocks and their marks, and over the drag arrow's place.
constexpr int kArrowOrder = 44;
constexpr float kTailStart = 0.12f;
constexpr float kHeadStart = 0.78f;
constexpr float kTailWidth = 0.2f;
constexpr float kHeadSize = 0.5f;
constexpr float kRim = 0.07f;    // the dark edge that keeps the arrow clear on any block
constexpr float kNudge = 0.14f;  // how far the arrow leans out along its way at each pulse

engine::SpriteRenderer& Part(engine::Entity& arrow, const char* name, const char* picture,
                             engine::Color colour, int order, engine::Vec2 size, float x) {
    engine::Scene& scene = arrow.GetScene();
    engine::Entity& part = scene.CreateEntity(name, &arrow);
    part.SetLocalPosition({x, 0, 0});
    auto& sprite = part.AddComponent<engine::SpriteRenderer>(picture, colour, order, size);
    sprite.SetPivot({0, 0.5f});
    return sprite;
}

}  // namespace

void LevelHints::OnCreate() {
    if (engine::UIButton* button = hintButton.Get()) {
        hintToken_ = button->Click.Subscribe([this] {
            sounds::Play(*this, sounds::kButtonTap);
            RequestHint();
        });
    }
}

void LevelHints::OnDestroy() {
    if (engine::UIButton* button = hintButton.Get())
        button->Click.Unsubscribe(hintToken_);
    // A search under way finishes on its own and its answer goes nowhere: nothing waits.
    search_.reset();
    queued_.reset();
}

void LevelHints::RemapReferences(engine::ReferenceRemap& remap) {
    remap(hintButton);
    remap(sceneManager);
    remap(itemMoveManager);
    remap(levelControls);
    remap(arrow_);
    remap(hintedBlock_);
}

std::optional<LevelHints::Position> LevelHints::CurrentPosition() const {
    const ItemMoveManager* moves = itemMoveManager.Get();
    if (!layout || !readPosition || !moves || moves->Busy() || moves->IsLevelComplete())
        return std::nullopt;
    try {
        return readPosition(GetScene());
    } catch (const std::exception&) {
        return std::nullopt;  // more than the model holds (many copies)
    }
}

void LevelHints::RequestHint() {
    if (const SceneManager* controller = sceneManager.Get(); controller && controller->Completed())
        return;
    Ask(true);
}

std::uint64_t LevelHints::RequestJudgement() {
    return Ask(false);
}

std::uint64_t LevelHints::Ask(bool showHint) {
    std::optional<Position> position = CurrentPosition();
    if (!position)
        return 0;
    // The same position asked again: the search under way answers both.
    auto same = [&](const Request& r) {
        return r.position.board == position->board && r.position.blocks == position->blocks;
    };
    if (search_ && same(search_->request)) {
        search_->request.showHint |= showHint;
        return search_->request.ticket;
    }
    if (queued_ && same(*queued_)) {
        queued_->showHint |= showHint;
        return queued_->ticket;
    }
    Request request{nextTicket_++, std::move(*position), showHint};
    const std::uint64_t ticket = request.ticket;
    if (search_) {
        // One search at a time: this one waits for it, and takes the place of any other that
        // was waiting, whose position is past.
        queued_ = std::move(request);
    } else {
        Launch(std::move(request));
    }
    return ticket;
}

void LevelHints::Launch(Request request) {
    std::promise<model::Solution> promise;
    std::future<model::Solution> answer = promise.get_future();
    // The worker owns what it reads: the shared layout, which nobody changes, a copy of the
    // board and the solver, which no other search uses while this one runs.
    auto search = [solver = solver_, shape = layout, start = request.position.board](
                      model::SolveLimits cap, std::promise<model::Solution>& done) {
        try {
            done.set_value(solver->Solve(*shape, start, cap));
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    };
    // No thread to be had (a browser page has only its own): the search runs here, within
    // what a frame can spare, and its answer is taken up in the next update.
    const auto searchHere = [&] {
        std::promise<model::Solution> here;
        answer = here.get_future();
        model::SolveLimits cap = limits;
        cap.maxStates = std::min(cap.maxStates, kMostStatesInFrame);
        search(cap, here);
    };
    if (!model::kThreadsCanStart) {
        searchHere();
    } else {
        try {
            std::thread([search, cap = limits, done = std::move(promise)]() mutable {
                search(cap, done);
            }).detach();
        } catch (const std::system_error&) {
            searchHere();
        }
    }
    search_ = Search{std::move(request), std::move(answer)};
}

LevelHints::Verdict LevelHints::VerdictFor(std::uint64_t ticket) const {
    if (ticket == 0)
        return Verdict::Solvable;  // nothing was searched, so nothing is proven
    return verdictTicket_ >= ticket ? verdict_ : Verdict::Pending;
}

std::optional<int> LevelHints::HintedDirection() const {
    if (!arrow_.Get())
        return std::nullopt;
    return hintedDirection_;
}

bool LevelHints::StillCurrent(const Position& position) const {
    const ItemMoveManager* moves = itemMoveManager.Get();
    return moves && !moves->Busy() && !moves->IsLevelComplete() &&
           moves->MoveCount() == position.board.moveCount;
}

void LevelHints::TakeUp(const Request& request, const model::Solution& solution) {
    verdictTicket_ = request.ticket;
    const bool lost = !solution.solved && !solution.exhausted;
    verdict_ = lost ? Verdict::Lost : Verdict::Solvable;
    if (!request.showHint)
        return;
    LevelControls* controls = levelControls.Get();
    if (lost) {
        // A lost position stays lost whatever is played after it, so this holds even when
        // the player has moved on since.
        if (controls)
            controls->ShowLevelLost(LevelControls::kNoMovesNoticeText);
        return;
    }
    if (!StillCurrent(request.position))
        return;  // the player has moved on: the hint is of a position that has gone
    if (solution.exhausted) {
        if (controls)
            controls->ShowNote(kNoHintText);
        return;
    }
    if (solution.moves.empty())
        return;  // already solved
    const model::Move move = solution.moves.front();
    if (move.block < request.position.blocks.size()) {
        if (Block* block = request.position.blocks[move.block].Get())
            ShowArrow(*block, move.direction);
    }
}

void LevelHints::ShowArrow(Block& block, int direction) {
    RemoveArrow();
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    const engine::Color glow = scheme ? scheme->UIHighlight : engine::Color{1, 0.6f, 0, 1};
    // The interface colour, the darkest of a scheme's, round the highlight.
    engine::Color rim = scheme ? scheme->UI : engine::Color{0, 0, 0, 1};
    engine::Entity& arrow = GetScene().CreateEntity("Hint Arrow");
    arrow.SetPosition(block.GetEntity().Position());
    arrow.SetRotation(static_cast<float>(direction * 45));
    const float tail = kHeadStart - kTailStart + 0.02f;
    Part(arrow, "Rim Tail", "drag-arrow-tail", rim, kArrowOrder,
         {tail + kRim, kTailWidth + 2 * kRim}, kTailStart - kRim / 2);
    Part(arrow, "Rim Head", "drag-arrow-head", rim, kArrowOrder + 1,
         {kHeadSize + 2.2f * kRim, kHeadSize + 2.2f * kRim}, kHeadStart - 1.3f * kRim);
    Part(arrow, "Tail", "drag-arrow-tail", glow, kArrowOrder + 2, {tail, kTailWidth}, kTailStart);
    Part(arrow, "Head", "drag-arrow-head", glow, kArrowOrder + 3, {kHeadSize, kHeadSize},
         kHeadStart);
    arrow_ = engine::HandleTo(&arrow);
    hintedBlock_ = engine::HandleTo(&block);
    hintedDirection_ = direction;
    const ItemMoveManager* moves = itemMoveManager.Get();
    hintMoveCount_ = moves ? moves->MoveCount() : 0;
    arrowFrame_ = 0;
    Animate();
}

void LevelHints::RemoveArrow() {
    if (engine::Entity* arrow = arrow_.Get())
        GetScene().Destroy(*arrow);
    arrow_ = {};
    hintedBlock_ = {};
}

// A slow beat: the arrow leans out along its way and back, its glow brightening as it goes.
void LevelHints::Animate() {
    engine::Entity* arrow = arrow_.Get();
    const Block* block = hintedBlock_.Get();
    if (!arrow || !block)
        return;
    const float phase = 2 * std::numbers::pi_v<float> * static_cast<float>(arrowFrame_) /
                        static_cast<float>(kPulseFrames);
    const float beat = 0.5f - 0.5f * std::cos(phase);
    const float angle = static_cast<float>(hintedDirection_ * 45) * std::numbers::pi_v<float> / 180;
    const engine::Vec3 at = block->GetEntity().Position();
    arrow->SetPosition(
        {at.x + kNudge * beat * std::cos(angle), at.y + kNudge * beat * std::sin(angle), at.z});
    // Fades out over the last half second.
    const int left = kArrowFrames - arrowFrame_;
    const float fade = left < 30 ? static_cast<float>(left) / 30 : 1.0f;
    for (const char* name : {"Tail", "Head", "Rim Tail", "Rim Head"}) {
        engine::Entity* part = arrow->FindChild(name);
        auto* sprite = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!sprite)
            continue;
        engine::Color c = sprite->GetColor();
        const bool rimPart = name[0] == 'R';
        // Never so faint that the rim or the glow stops standing out from the block and
        // the floor (3:1 in every scheme, for every colour vision).
        c.a = fade * (rimPart ? 0.9f + 0.1f * beat : 0.85f + 0.15f * beat);
        sprite->SetColor(c);
    }
}

void LevelHints::FinishSearches() {
    while (search_) {
        search_->answer.wait();
        TakeUpAnswer();
    }
}

void LevelHints::WaitForAnswer() const {
    if (search_)
        search_->answer.wait();
}

void LevelHints::TakeUpAnswer() {
    if (!search_ || search_->answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Search done = std::move(*search_);
    search_.reset();
    model::Solution solution;
    try {
        solution = done.answer.get();
    } catch (const std::exception&) {
        solution.exhausted = true;  // nothing proven
    }
    if (queued_) {
        Launch(std::move(*queued_));
        queued_.reset();
    }
    TakeUp(done.request, solution);
}

void LevelHints::OnFrameTick() {
    if (GetEngine().Input().KeyDown(engine::Key::Hint))
        RequestHint();
    TakeUpAnswer();

    if (arrow_.Get()) {
        const ItemMoveManager* moves = itemMoveManager.Get();
        // Gone once the player moves (or the level is solved), or after a few seconds.
        if (!hintedBlock_.Get() || !moves || moves->Busy() || moves->IsLevelComplete() ||
            moves->MoveCount() != hintMoveCount_ || ++arrowFrame_ >= kArrowFrames) {
            RemoveArrow();
        } else {
            Animate();
        }
    }
    if (engine::UIButton* button = hintButton.Get()) {
        const ItemMoveManager* moves = itemMoveManager.Get();
        const LevelControls* controls = levelControls.Get();
        button->SetInteractable(layout && moves && !moves->IsLevelComplete() &&
                                !(controls && controls->LevelLost()));
    }
}

}  // namespace glissade
