/*
 * Decides what a level teaches at its start and builds the entities that show it. AddTeaching gets
 * the level's cards from TeachingCardsFor and makes one canvas for the whole list, then adds the
 * hand if this is the catalogue's first level, so a level can have both. The choice of cards rests
 * on the level and the catalogue alone, not on what the player has seen; each card carries a mark
 * for that. The components that run the card and the hand both receive the session and the
 * services' moves.
 */
#include "content/templates/TeachingTemplates.h"

#include <algorithm>

#include "content/pictures/BadgePictures.h"
#include "content/pictures/HandPicture.h"
#include "content/templates/UiPanel.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/FirstFlickHand.h"
#include "progress/GameSession.h"
#include "progress/PuzzleGadget.h"
#include "progress/TeachingMarks.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"

namespace glissade {

namespace {

// Over the level's controls, under the completion dialog and the scene transition.
constexpr int kCardOrder = 450;
constexpr float kPanelWidth = 900;
// The card's parts are placed at fixed distances down this height. The lowest, centred 810 below
// the top and 70 tall, ends at 845, so a shorter panel needs a new layout.
constexpr float kPanelHeight = 900;
constexpr float kDimAlpha = 0.45f;
// Over the blocks and their drag arrow, so that the hand is never hidden.
constexpr int kHandOrder = 45;
constexpr int kTrailOrder = 44;
constexpr float kTrailWidth = 0.14f;
constexpr float kTrailHeadSize = 0.36f;

// The challenge card belongs to no gadget, so its mark is written out here; the gadget cards get
// theirs from TeachingMarks::CardMark.
constexpr const char* kChallengeMark = "card:challenge";

bool Uses(const SceneReference& level, PuzzleGadget gadget) {
    return std::find(level.puzzleGadgets.begin(), level.puzzleGadgets.end(), gadget) !=
           level.puzzleGadgets.end();
}

// Adds the RectTransform itself, so call it once for an entity. The pivot is the centre:
// `position` leads from the anchor to the middle of the rectangle.
engine::RectTransform& Place(engine::Entity& e, engine::Vec2 anchor, engine::Vec2 position,
                             engine::Vec2 size) {
    auto& rect = e.AddComponent<engine::RectTransform>();
    rect.Place(anchor, {0.5f, 0.5f}, position, size);
    return rect;
}

// Hangs from the parent's top centre, so a negative y moves it down. Text too long for its box
// even when wrapped shrinks to 0.6 of `size` at the least, as from 52 to 31.2.
engine::UIText& Label(engine::Scene& scene, engine::Entity& parent, const char* name, float size,
                      engine::Vec2 position, engine::Vec2 box) {
    engine::Entity& e = scene.CreateEntity(name, &parent);
    Place(e, {0.5f, 1}, position, box);
    auto& label = e.AddComponent<engine::UIText>("", size);
    label.wrap = true;
    label.autoSize = true;
    label.minFontSize = size * 0.6f;
    label.maxFontSize = size;
    e.AddComponent<UIColorSetter>();
    return label;
}

void AddCard(engine::Scene& scene, std::vector<TeachingCard::Card> cards, const GameAssets& assets,
             const LevelServices& services) {
    engine::Entity& root = scene.CreateEntity("Teaching Card Canvas");
    root.AddComponent<engine::Canvas>().sortingOrder = kCardOrder;

    // A tap anywhere on the screen dismisses the card; nothing reaches the board meanwhile.
    engine::Entity& view = scene.CreateEntity("Teaching Card", &root);
    view.AddComponent<engine::RectTransform>().Stretch();
    auto& dim = view.AddComponent<engine::UIImage>("", engine::Color{0, 0, 0, kDimAlpha});
    auto& button = view.AddComponent<engine::UIButton>();
    button.targetGraphic = engine::HandleTo(&dim);
    // White and a pressed scale of 1 keep the backdrop steady under a press; the card is a child
    // of this view, so shrinking the view would shrink the card too.
    button.highlightedColor = button.pressedColor = engine::Color::White();
    button.pressedScale = 1;
    button.isDefault = true;  // Enter or Space too

    engine::Entity& panel = scene.CreateEntity("Card", &view);
    Place(panel, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, kPanelHeight});
    auto& panelImage = AddUiPanel(panel, engine::Color::White());
    panelImage.raycastTarget = false;
    panel.AddComponent<UIFloorColorSetter>();

    engine::Entity& iconEntity = scene.CreateEntity("Icon", &panel);
    // Positions are centres measured from the panel's top: the icon covers 50 to 250, the title
    // 275 to 385, the text 390 to 580 and the legend 605 to 695. Making one taller means moving
    // those below it.
    Place(iconEntity, {0.5f, 1}, {0, -150}, {200, 200});
    auto& icon = iconEntity.AddComponent<engine::UIImage>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    iconEntity.AddComponent<UIColorSetter>();

    auto& title = Label(scene, panel, "Title", 84, {0, -330}, {820, 110});
    title.bold = true;
    auto& text = Label(scene, panel, "Text", 52, {0, -485}, {800, 190});

    // The badge the level's tile wears, explained in one line.
    engine::Entity& legend = scene.CreateEntity("Legend", &panel);
    Place(legend, {0.5f, 1}, {0, -650}, {800, 90});
    engine::Entity& badgeEntity = scene.CreateEntity("Badge", &legend);
    badgeEntity.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
    auto& badge = badgeEntity.AddComponent<engine::UIImage>();
    badge.preserveAspect = true;
    badge.raycastTarget = false;
    engine::Entity& legendLine = scene.CreateEntity("Legend Text", &legend);
    // The badge is 80 wide, so an inset of 100 leaves a gap of 20 before the text.
    legendLine.AddComponent<engine::RectTransform>().Stretch(100, 0, 0, 0);
    auto& legendText = legendLine.AddComponent<engine::UIText>("", 40);
    legendText.alignment = engine::TextAlignment::Left;
    legendText.wrap = true;
    legendText.autoSize = true;
    legendText.minFontSize = 28;
    legendText.maxFontSize = 40;
    legendLine.AddComponent<UIColorSetter>();

    auto& tap = Label(scene, panel, "Tap", 44, {0, -810}, {800, 70});
    tap.text = "Tap to play";
    tap.bold = true;

    // The component sits on the root, not on the view, because the view is switched off below and
    // the component has to be able to show it.
    auto& card = root.AddComponent<TeachingCard>();
    card.session = assets.session;
    card.cards = std::move(cards);
    card.moves = services.moves;
    card.view = engine::HandleTo(&view);
    card.dismissButton = engine::HandleTo(&button);
    card.icon = engine::HandleTo(&icon);
    card.title = engine::HandleTo(&title);
    card.text = engine::HandleTo(&text);
    card.legend = engine::HandleTo(&legend);
    card.legendIcon = engine::HandleTo(&badge);
    card.legendText = engine::HandleTo(&legendText);
    // Hidden until it starts: a player who has seen every card never sees it flash.
    view.SetActive(false);
}

void AddHand(engine::Scene& scene, const ColorScheme& scheme, const GameAssets& assets,
             const LevelServices& services, Block& block) {
    engine::Entity& root = scene.CreateEntity("First Flick Hand");
    engine::Entity& handEntity = scene.CreateEntity("Hand", &root);
    auto& hand = handEntity.AddComponent<engine::SpriteRenderer>(
        kHandPicture, engine::Color::White(), kHandOrder, kHandSize);
    // With the pivot on the fingertip, moving the hand to a point puts the finger there, not the
    // picture's middle.
    hand.SetPivot(kHandFingertip);
    // The arrow a real drag draws, in the same colour, growing behind the fingertip.
    engine::Entity& trailEntity = scene.CreateEntity("Trail", &root);
    // Starts with no length. The pivot at the middle of its left end keeps the tail's start in
    // place while its width grows.
    auto& trail = trailEntity.AddComponent<engine::SpriteRenderer>(
        "drag-arrow-tail", scheme.dragArrow, kTrailOrder, engine::Vec2{0, kTrailWidth});
    trail.SetPivot({0, 0.5f});
    engine::Entity& headEntity = scene.CreateEntity("Trail Head", &root);
    auto& head = headEntity.AddComponent<engine::SpriteRenderer>(
        "drag-arrow-head", scheme.dragArrow, kTrailOrder,
        engine::Vec2{kTrailHeadSize, kTrailHeadSize});
    head.SetPivot({0, 0.5f});

    auto& teacher = root.AddComponent<FirstFlickHand>();
    teacher.session = assets.session;
    teacher.block = engine::HandleTo(&block);
    teacher.moves = services.moves;
    teacher.hand = engine::HandleTo(&hand);
    teacher.trail = engine::HandleTo(&trail);
    teacher.trailHead = engine::HandleTo(&head);
}

}  // namespace

std::vector<TeachingCard::Card> TeachingCardsFor(const LevelData& level, const GameAssets& assets) {
    std::vector<TeachingCard::Card> cards;
    // Without a catalogue there is no telling which level comes first, so there are no cards.
    if (!assets.session || !assets.session->HasCatalogue())
        return cards;
    const LevelManager& catalogue = assets.session->Catalogue();
    const SceneReference& self = level.reference;
    const bool isNew = self.menuBadge == MenuBadgePicture("new");
    // With no achievement manager the gadget cards are skipped, but the challenge card below can
    // still be added.
    if (catalogue.achievementManager) {
        for (const Achievement& achievement : catalogue.achievementManager->Achievements) {
            if (achievement.about.empty() || !Uses(self, achievement.gadget))
                continue;
            // Only the first user of a gadget in catalogue order gets its card. If the third and
            // seventh levels use it, the search made for the seventh stops at the third, the guids
            // differ and no card is added.
            const auto first =
                std::find_if(catalogue.levels.begin(), catalogue.levels.end(),
                             [&](const SceneReference& l) { return Uses(l, achievement.gadget); });
            if (first == catalogue.levels.end() || first->guid != self.guid)
                continue;
            TeachingCard::Card card{TeachingMarks::CardMark(NameOf(achievement.gadget)),
                                    achievement.sprite,
                                    achievement.title,
                                    achievement.about,
                                    "",
                                    ""};
            // The legend explains the badge on this level's tile, so it stays empty when the tile
            // wears another badge or none.
            if (isNew) {
                card.legendIcon = self.menuBadge;
                card.legendText = "This badge on a tile marks a new gadget.";
            }
            cards.push_back(std::move(card));
        }
    }
    const std::string challenge = MenuBadgePicture("challenge");
    if (self.menuBadge == challenge) {
        const auto first =
            std::find_if(catalogue.levels.begin(), catalogue.levels.end(),
                         [&](const SceneReference& l) { return l.menuBadge == challenge; });
        if (first != catalogue.levels.end() && first->guid == self.guid) {
            // The legend's icon is left empty, as the badge is already the card's main picture.
            cards.push_back({kChallengeMark, challenge, "Challenge",
                             "The last level of every stage is its hardest. Take your time: "
                             "Undo and Hint are there to help.",
                             "", "This badge on a tile marks a challenge."});
        }
    }
    return cards;
}

void AddTeaching(engine::Scene& scene, const LevelData& level, const ColorScheme& scheme,
                 const GameAssets& assets, const LevelServices& services, Block* playerBlock) {
    std::vector<TeachingCard::Card> cards = TeachingCardsFor(level, assets);
    if (!cards.empty())
        AddCard(scene, std::move(cards), assets, services);
    // The order of the tests matters: the session must exist before it is asked for a catalogue,
    // and front() is undefined on an empty list.
    const bool firstLevel = assets.session && assets.session->HasCatalogue() &&
                            !assets.session->Catalogue().levels.empty() &&
                            assets.session->Catalogue().levels.front().guid == level.reference.guid;
    // A level without a player block gets no hand, since AddHand needs a block to refer to.
    if (firstLevel && playerBlock)
        AddHand(scene, scheme, assets, services, *playerBlock);
}

}  // namespace glissade
