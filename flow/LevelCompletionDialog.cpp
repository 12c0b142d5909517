/*
 * Fills in and starts the dialog shown after a solved level, then reacts as its animation moves
 * along. Show must come first: it writes the texts and pictures, remembers whether a star was won
 * and sets the triggers. The state behaviours later call DialogPreActive and then DialogActive,
 * which use that remembered star to decide what to animate and when. Widgets are reached through
 * handles that are tested before use, so a dialog built without some of them still works with the
 * rest.
 */
#include "flow/LevelCompletionDialog.h"

#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "flow/IGeneratedPlay.h"
#include "flow/LevelControls.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"
#include "theme/ColorContrast.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void LevelCompletionDialog::RemapReferences(engine::ReferenceRemap& remap) {
    remap(DialogBackground);
    remap(ControlsShade);
    remap(CongratulationsAnimator);
    remap(SceneManager);
    remap(UnlockProgress);
    remap(Message);
    remap(MovesLine);
    remap(BestLine);
    remap(RestartPreview);
    remap(NextPreview);
    remap(NextPreviewAnimator);
    remap(NextIconImage);
}

// Null stands for no next level, and both callers test for it. It is the answer without a session
// or a catalogue, and also when the lookup throws for an unlisted level, so the exception does not
// reach the dialog.
const SceneReference* LevelCompletionDialog::NextLevel(const SceneReference& level) const {
    if (!session || !session->HasCatalogue())
        return nullptr;
    try {
        return session->NextUnlockedLevel(level);
    } catch (const std::out_of_range&) {
        return nullptr;  // a level file the catalogue does not list
    }
}

std::string LevelCompletionDialog::MovesText(int moves, int par) {
    std::string text = "Solved in " + LevelControls::MoveText(moves);
    if (par > 0)
        text += " (par " + std::to_string(par) + ")";
    return text;
}

std::string LevelCompletionDialog::BestText(int best, int par) {
    std::string text = "Best " + std::to_string(best);
    if (par > 0)
        text += " - par " + std::to_string(par);
    return text;
}

void LevelCompletionDialog::Show(bool newStarAwarded, const SceneReference& level) {
    // The dialog may be hidden by any entity above it, so the whole chain up to the root is
    // switched on before triggers are set.
    for (engine::Entity* e = &GetEntity(); e; e = e->Parent())
        e->SetActive(true);
    // Kept because the two animation callbacks run after Show has returned and have no other way
    // to know.
    newStarAwarded_ = newStarAwarded;
    if (IUnlockProgressDisplay* progress = UnlockProgress.Get())
        progress->ShowValue(newStarAwarded);
    if (session && session->HasCatalogue()) {
        const auto& messages = session->Catalogue().LevelCompletionMessages();
        // A level with no entry leaves the message text as it was. For a generated level the text
        // is replaced again further down.
        if (auto it = messages.find(level.guid); it != messages.end())
            if (engine::UIText* message = Message.Get())
                message->text = it->second;
    }
    if (engine::UIText* line = MovesLine.Get()) {
        if (const ItemMoveManager* moves = itemMoveManager.Get())
            line->text = MovesText(moves->MoveCount(), Par);
    }
    // The class name is qualified because the member called SceneManager hides it inside this
    // class.
    const glissade::SceneManager* controller = SceneManager.Get();
    if (const IGeneratedPlay* generated = controller ? controller->generatedPlay.get() : nullptr) {
        // A daily puzzle or a level of a run: its own lines, and no level of the catalogue
        // next.
        if (engine::UIText* message = Message.Get())
            message->text = generated->CompletionMessage();
        if (engine::UIText* line = BestLine.Get())
            line->text = generated->CompletionBest();
    } else if (engine::UIText* line = BestLine.Get()) {
        // The best is read once, here, so a result that should count in this line must be recorded
        // before Show is called. With no best the line is emptied, which also clears any earlier
        // text.
        const std::optional<int> best =
            session ? session->Bests().Best(level.guid) : std::optional<int>{};
        line->text = best ? BestText(*best, Par) : "";
    }
    // A level made for this session has no picture of its own: its buttons show none.
    const bool generatedLevel = controller && controller->generatedPlay;
    if (engine::UIImage* restart = RestartPreview.Get()) {
        restart->picture = level.levelPreview;
        if (generatedLevel)
            restart->SetEnabled(false);
    }
    if (engine::UIImage* preview = NextPreview.Get(); preview && generatedLevel)
        preview->SetEnabled(false);
    // A generated level is given no next level here, so the catalogue is not asked about a level
    // outside it. Without a controller the catalogue is still asked.
    if (const SceneReference* next =
            controller && controller->generatedPlay ? nullptr : NextLevel(level)) {
        if (engine::UIImage* preview = NextPreview.Get())
            preview->picture = next->levelPreview;
        if (engine::UIImage* icon = NextIconImage.Get(); icon && ColorSchemeManager) {
            // The cast to an unsigned type lets the single bounds test below refuse a negative
            // index too, as that would turn into a huge number.
            const auto index = static_cast<std::size_t>(ColorSchemeManager->ShownScheme(
                next->colorSchemeIndex, session ? session->Preferences().colourScheme : ""));
            if (index < ColorSchemeManager->colorSchemes.size()) {
                // The next level's colour, on this level's button: taken towards this
                // level's interface colour as far as it needs to stand out there.
                icon->color = ColorSchemeManager->colorSchemes[index].UI;
                // If the scene has no colour scheme of its own to compare with, the icon keeps the
                // next level's colour unchanged.
                if (const ColorScheme* here = LevelColorScheme(GetScene()))
                    icon->color = contrast::Legible(icon->color, here->UIHighlight, here->UI, 3.0f);
            }
        }
    }
    if (engine::Animator* backdrop = DialogBackground.Get()) {
        // The loop at the top of Show wakes only this entity and its parents, so a backdrop
        // standing elsewhere has to be woken separately.
        backdrop->GetEntity().SetActive(true);
        backdrop->SetTrigger(fadeInTrigger);
    }
    if (engine::Animator* shade = ControlsShade.Get())
        shade->SetTrigger(fadeInTrigger);
    MakeCongratulationsBackground();
    if (auto* animator = GetComponent<engine::Animator>()) {
        const std::vector<std::string> entrances = animator->TriggerNames();
        if (!entrances.empty()) {
            const int turn = session ? session->NextEntranceAnimation() : 0;
            // The remainder makes the entrances go round: with two of them, turns 0, 1 and 2 give
            // the first, the second and the first again. Without a session the turn is 0, so the
            // first one is used each time.
            entranceTrigger_ = entrances[static_cast<std::size_t>(turn) % entrances.size()];
            animator->SetTrigger(entranceTrigger_);
        }
    }
}

// Places one randomly chosen effect at the middle of the screen, scaled to the camera's view. The
// size comes from turning screen points into world points, so it follows the camera's zoom and the
// screen's shape. The effect covers the view exactly when its template is one unit square.
void LevelCompletionDialog::MakeCongratulationsBackground() {
    if (CongratulationsBackgroundObjects.empty())
        return;
    const engine::Camera* view = camera.Get();
    if (!view)
        return;
    const engine::InputState& input = GetEngine().Input();
    const engine::Vec2 screen{static_cast<float>(input.screenWidth),
                              static_cast<float>(input.screenHeight)};
    const int w = input.screenWidth;
    const int h = input.screenHeight;
    auto world = [&](int x, int y) {
        return view->ScreenToWorld({static_cast<float>(x), static_cast<float>(y)}, screen);
    };
    // Screen y runs upwards, so h is the top edge and 0 the bottom.
    const engine::Vec2 topCentre = world(w / 2, h);
    const engine::Vec2 topRight = world(w, h);
    const engine::Vec2 bottomCentre = world(w / 2, 0);
    const engine::Vec2 centre = world(w / 2, h / 2);
    // The return on an empty list above is what guarantees at least one entry to pick from.
    const engine::Template& effect = CongratulationsBackgroundObjects[GetEngine().GetRandom().Index(
        CongratulationsBackgroundObjects.size())];
    // The effect gets no parent, so the dialog's own transform and entrance animation do not move
    // it.
    engine::Entity& made =
        GetScene().Instantiate(effect, "Congratulations", nullptr, {centre.x, centre.y, 0});
    // Half the width is measured and doubled. In a view 9 units wide and 16 high the half is 4.5,
    // which gives a scale of 9 by 16. With an odd pixel width the halving rounds down, so the
    // measured half is the larger one and the effect still reaches both sides.
    made.SetLocalScale({2 * (topRight.x - topCentre.x), topCentre.y - bottomCentre.y, 1});
}

// Runs when the entrance ends. A star won earlier is shown at this point, while a new one is held
// back for DialogActive; the Next preview comes in either way.
void LevelCompletionDialog::DialogPreActive() {
    if (!newStarAwarded_) {
        if (engine::Animator* star = CongratulationsAnimator.Get())
            star->SetTrigger(starAwardedAlreadyTrigger);
    }
    if (engine::Animator* next = NextPreviewAnimator.Get())
        next->SetTrigger(completeTrigger);
}

// Runs once the dialog is ready, so the new star and the progress move together after the entrance
// is over. Without a new star the progress stays as ShowValue left it.
void LevelCompletionDialog::DialogActive() {
    if (!newStarAwarded_)
        return;
    if (engine::Animator* star = CongratulationsAnimator.Get())
        star->SetTrigger(starAwardTrigger);
    if (IUnlockProgressDisplay* progress = UnlockProgress.Get())
        progress->AnimateToNewValue();
}

void LevelCompletionDialog::NextButtonTapped() {
    glissade::SceneManager* controller = SceneManager.Get();
    if (controller && controller->generatedPlay) {
        controller->GoToNextUnlockedLevel();
        return;
    }
    // The next level is looked up again before leaving, so a tap does nothing when there is none
    // or when the controller has no scene reference.
    if (controller && controller->sceneReference && NextLevel(*controller->sceneReference))
        controller->GoToNextUnlockedLevel();
}

}  // namespace glissade
