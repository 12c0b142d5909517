/*
 * Builds the list of the player's own levels from the files in the session's data folder, and the
 * dialogs that rename, share, delete or keep one. The rows share one set of dialogs: a row copies
 * its level into a common slot before it opens a dialog, and the dialog's buttons act on that
 * slot. A change goes to the files and then loads this screen again, so the list is not patched in
 * place. The editor desk outlives the reload and carries the notice and any code waiting to be
 * kept from one build to the next.
 */
#include "content/screens/MyLevelsScreen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentError.h"
#include "content/EditorLevel.h"
#include "content/LevelCode.h"
#include "content/MyLevels.h"
#include "content/OwnLevelScene.h"
#include "content/templates/MenuScreenTemplate.h"
#include "content/templates/UiPanel.h"
#include "editor/EditorDesk.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "menus/TurnedLayout.h"
#include "progress/GameSession.h"
#include "progress/MyLevelResults.h"
#include "theme/UIColorSetter.h"

namespace glissade {

namespace {

constexpr float kTopHeight = 300;  // the buttons and the notice over the list
// The step from one row to the next. The row's panel is 16 less, 234 high, which leaves the gap
// between rows.
constexpr float kRowHeight = 250;
// Leaves 12 above and below inside the 234 high panel; the title and the buttons start to the
// right of it.
constexpr float kPictureSide = 210;
constexpr float kListWidth = 1040;
// Five of these with gaps of 10 take 5 * 144 + 4 * 10 = 760 of the 780 that a row has beside its
// picture.
constexpr engine::Vec2 kRowButton{144, kMenuButtonMinHeight};
constexpr engine::Color kWarningFill{0.72f, 0.15f, 0.13f, 1};

// The number of schemes that codes and files are read against, and the bound for a level's own
// scheme index.
int SchemeCount(const GameAssets& assets) {
    return static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
}

// The level's board as a small picture: a square of its colour for every wall, floor,
// pad and block, in the level's own scheme.
void AddBoardPicture(engine::Scene& scene, engine::Entity& parent, const LevelData& level,
                     const ColorScheme& scheme, float side) {
    engine::Entity& holder = scene.CreateEntity("Picture", &parent);
    holder.AddComponent<engine::RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {20, 0}, {side, side});
    // The longer side of the board fills the picture and the shorter one is centred. A board 7
    // wide and 5 high in a side of 210 has cells of 30, left 0 and top (210 - 150) / 2 = 30.
    const float cell = side / static_cast<float>(std::max(level.width, level.height));
    const float left = (side - cell * static_cast<float>(level.width)) / 2;
    const float top = (side - cell * static_cast<float>(level.height)) / 2;
    // Rows count downwards while y grows upwards from the top left anchor, hence the minus signs:
    // row 2 of the 7 by 5 board starts at -30 - 60 = -90. The inset moves the corner in and comes
    // off the size twice, so the square stays centred in its cell.
    auto square = [&](Square s, engine::Color colour, float inset) {
        engine::Entity& e = scene.CreateEntity("Square", &holder);
        e.AddComponent<engine::RectTransform>().Place(
            {0, 1}, {0, 1},
            {left + cell * static_cast<float>(s.column) + inset,
             -top - cell * static_cast<float>(s.row) - inset},
            {cell - 2 * inset, cell - 2 * inset});
        e.AddComponent<engine::UIImage>("", colour).raycastTarget = false;
    };
    // The order matters where squares share a cell: floor first, blocks last. A block is 0.84 of a
    // cell wide and so covers a pad of 0.6 under it.
    for (const Square& s : level.floor)
        square(s, scheme.floor, 0);
    for (const Square& s : level.walls)
        square(s, scheme.wall, 0);
    // A pad of whatever kind other than Target gets the vortex colour.
    for (const LevelPadEntry& pad : level.pads)
        square(pad.square, pad.kind == PadKind::Target ? scheme.target : scheme.vortex,
               cell * 0.2f);
    for (const LevelBlockEntry& block : level.blocks)
        square(block.square, scheme.block, cell * 0.08f);
}

// A panel over the whole screen that takes every press: a question with its buttons.
struct Dialog {
    // Plain pointers into the scene, for use while the screen is being built. Handlers that run
    // later take engine handles made from them instead.
    engine::Entity* root = nullptr;
    engine::UIText* text = nullptr;
    engine::Entity* buttons = nullptr;
};
// The dialog comes back hidden and without words or buttons. The caller adds the buttons, and
// whoever opens it sets the text before making the root active.
Dialog AddDialog(engine::Scene& scene, engine::Entity& parent, const char* name,
                 const ColorScheme& scheme) {
    Dialog dialog;
    engine::Entity& root = scene.CreateEntity(name, &parent);
    root.AddComponent<engine::RectTransform>().Stretch();
    root.AddComponent<engine::UIImage>("", engine::Color{0, 0, 0, 0.45f});  // the shield
    engine::Entity& panel = scene.CreateEntity("Panel", &root);
    panel.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                      {940, 720});
    AddUiPanel(panel, engine::Lerp(scheme.floor, engine::Color::White(), 0.7f));
    engine::Entity& words = scene.CreateEntity("Text", &panel);
    // The words end 220 above the bottom of the 720 high panel, at 500 from its top; the band of
    // buttons runs from 520 to 680, clear of them.
    words.AddComponent<engine::RectTransform>().Stretch(50, 220, 50, 50);
    auto& text = words.AddComponent<engine::UIText>("", 46);
    text.color = scheme.UI;
    text.wrap = true;
    text.autoSize = true;
    text.minFontSize = 24;
    text.maxFontSize = 46;
    engine::Entity& buttons = scene.CreateEntity("Buttons", &panel);
    buttons.AddComponent<engine::RectTransform>().BandAlongTop(160, 720 - 200);
    root.SetActive(false);
    dialog.root = &root;
    dialog.text = &text;
    dialog.buttons = &buttons;
    return dialog;
}

// A code is one long word: shown in lines of a few dozen characters, so that it stays
// large enough to read (and to copy by hand) whatever its length.
std::string CodeInLines(const std::string& code) {
    constexpr std::size_t kLine = 36;
    std::string lines;
    // A code of 80 characters gives lines of 36, 36 and 8. The break goes before each line but the
    // first, so none trails at the end, and an empty code gives an empty string. The breaks are
    // for display only: sharing and copying use the unbroken code.
    for (std::size_t at = 0; at < code.size(); at += kLine) {
        if (at > 0)
            lines += '\n';
        lines += code.substr(at, kLine);
    }
    return lines;
}

// Reads the level of a code; the fault as a line for the player.
std::optional<LevelData> ReadCode(const std::string& code, int schemes, std::string& fault) {
    // Only a ContentError becomes a fault for the player; other exceptions pass on to the caller.
    // The fault string is left alone when the code can be read.
    try {
        return DecodeLevelCode(code, schemes);
    } catch (const ContentError& e) {
        fault = e.what();
    }
    return std::nullopt;
}

}  // namespace

// Returns the fault, or an empty string on success. The code is read before anything is changed,
// so a bad one leaves the desk and the registered level as they were.
std::string RegisterLevelCode(engine::Engine& engine, const GameAssets& assets,
                              const std::string& code) {
    std::string fault;
    std::optional<LevelData> level = ReadCode(code, SchemeCount(assets), fault);
    if (!level)
        return fault;
    if (assets.editorDesk) {
        // The code waits here until this screen is next built, which then offers to keep the
        // level. The old notice is dropped so that it does not show up beside that offer.
        assets.editorDesk->offeredCode = code;
        assets.editorDesk->notice.clear();
    }
    RegisterMyLevel(engine, assets, std::move(*level), kMyLevelsBuildIndex);
    return "";
}

// Loads the level's scene only after the code has been registered; on a fault the player stays on
// the current screen and the caller shows the words returned.
std::string OpenLevelCode(engine::Engine& engine, const GameAssets& assets,
                          const std::string& code) {
    std::string fault = RegisterLevelCode(engine, assets, code);
    if (fault.empty())
        engine.LoadScene(kOwnLevelBuildIndex);
    return fault;
}

// Works without a desk or a session, with less to offer: no desk means no notice carried over a
// reload and no editing of a saved level, and no session means an empty list and no changes to
// files.
void BuildMyLevelsScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    MenuScreen screen = AddMenuScreen(scene, assets, "My Levels");
    const ColorScheme& scheme = *screen.scheme;
    std::shared_ptr<EditorDesk> desk = assets.editorDesk;
    std::shared_ptr<GameSession> session = assets.session;
    // The handlers below run long after this function has returned, so they hold this copy rather
    // than the caller's reference.
    auto shared = std::make_shared<GameAssets>(assets);
    const int schemes = SchemeCount(assets);
    engine::Entity& content = *screen.content;
    engine::Entity& canvas = *screen.canvas;
    engine::Engine& engine = scene.GetEngine();

    // What happened last: a save, a deletion, a code that was no level.
    engine::Entity& noticeEntity = scene.CreateEntity("Notice", &content);
    noticeEntity.AddComponent<engine::RectTransform>().BandAlongTop(130, kTopHeight - 140);
    // The words left on the desk by whatever led here. They are copied into the text now, and the
    // desk's own are cleared at the end of this function.
    auto& notice = noticeEntity.AddComponent<engine::UIText>(desk ? desk->notice : "", 40);
    notice.color = scheme.UI;
    notice.wrap = true;
    notice.autoSize = true;
    notice.minFontSize = 26;
    notice.maxFontSize = 40;
    // Changes the notice in place, for news that needs no reload. The handle yields null once the
    // text is gone, and the words are then dropped.
    auto tell = [n = engine::HandleTo(&notice)](const std::string& words) {
        if (engine::UIText* live = n.Get())
            live->text = words;
    };
    // A change to the list shows again from the files, with its notice.
    auto reload = [desk, &engine](const std::string& words) {
        // The notice has to go by way of the desk, because the text on this screen is replaced
        // when the scene is built again.
        if (desk)
            desk->notice = words;
        engine.LoadScene(kMyLevelsBuildIndex);
    };

    engine::Entity& top = scene.CreateEntity("Top", &content);
    top.AddComponent<engine::RectTransform>().BandAlongTop(kMenuButtonMinHeight + 20, 10);
    engine::UIButton& create = AddMenuButton(scene, top, "New Button", "New level", {-230, 0},
                                             {420, kMenuButtonMinHeight});
    // The empty string stands where Edit passes a level's guid: the new 7 by 7 room belongs to no
    // saved level.
    create.Click.Subscribe([desk, &engine] {
        if (desk)
            desk->Open(EditorDraft::Room(7, 7), "");
        engine.LoadScene(kEditorBuildIndex);
    });
    engine::UIButton& importButton =
        AddMenuButton(scene, top, "Import Button", "Import", {230, 0}, {420, kMenuButtonMinHeight});
    importButton.Click.Subscribe([shared, &engine, tell] {
        const std::string code = engine.Platform().ClipboardText();
        // An empty clipboard gets its own advice, since reading it as a code would only produce a
        // puzzling fault.
        if (code.empty()) {
            tell("Copy a level's code or link first, then tap Import to paste it");
            return;
        }
        // On success the level's scene is already loading, so only a fault has anything to tell
        // here.
        if (std::string fault = OpenLevelCode(engine, *shared, code); !fault.empty())
            tell("That is no level: " + fault);
    });

    // The list, from the files.
    std::vector<LevelData> levels;
    std::vector<std::string> refused;
    // Without a session both lists stay empty, and the screen shows the same invitation as for a
    // player who has made no levels.
    if (session) {
        MyLevels::Listing listing = MyLevels(session->DataFolder(), schemes).List();
        levels = std::move(listing.levels);
        refused = std::move(listing.refused);
    }
    // News of the last action comes first: files that could not be read are mentioned only when
    // the notice is free. The count covers them all, but the reason shown is that of the first.
    if (!refused.empty() && notice.text.empty())
        notice.text = std::to_string(refused.size()) + " file" + (refused.size() == 1 ? "" : "s") +
                      " in your levels folder could not be read: " + refused.front();

    engine::Entity& list = scene.CreateEntity("Level List", &content);
    list.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, kTopHeight);
    auto& view = list.AddComponent<engine::ScrollRect>();
    view.barColor = engine::Color{scheme.UI.r, scheme.UI.g, scheme.UI.b, 0.6f};
    view.cullMargin = 20;
    engine::Entity& rows = scene.CreateEntity("Content", &list);
    auto& rowsRect = rows.AddComponent<engine::RectTransform>();
    // The height of 100 is only a start; SetContentHeight below sets the real one. With the pivot
    // at the top, the content grows downwards from a fixed upper edge.
    rowsRect.BandAlongTop(100);
    rowsRect.pivot = {0, 1};
    view.content = engine::HandleTo(&rowsRect);
    // Four levels give 4 * 250 + 20 = 1020; an empty list gives 20.
    view.SetContentHeight(std::max(1.0f, kRowHeight * static_cast<float>(levels.size()) + 20));
    if (levels.empty()) {
        engine::Entity& none = scene.CreateEntity("Empty", &rows);
        none.AddComponent<engine::RectTransform>().BandAlongTop(200, 20);
        auto& words = none.AddComponent<engine::UIText>(
            "No levels of your own yet: make one with New level, or Import a friend's", 44);
        words.color = scheme.UI;
        words.wrap = true;
    }

    // The dialogs hang on the canvas, not on the scrolling content, so they cover the whole
    // screen. They are made before the rows because the rows' handlers take handles to them.
    Dialog confirm = AddDialog(scene, canvas, "Delete Dialog", scheme);
    Dialog share = AddDialog(scene, canvas, "Share Dialog", scheme);
    // A new title, typed on the keyboard into the field under the question.
    Dialog rename = AddDialog(scene, canvas, "Rename Dialog", scheme);
    // The parent of the dialog's text is its panel, so the field becomes a neighbour of the words
    // and the buttons.
    engine::Entity& fieldEntity = scene.CreateEntity("Field", rename.text->GetEntity().Parent());
    fieldEntity.AddComponent<engine::RectTransform>().BandAlongTop(110, 250);
    auto& fieldText = fieldEntity.AddComponent<engine::UIText>("", 52);
    fieldText.bold = true;
    fieldText.color = scheme.UI;
    fieldText.autoSize = true;
    fieldText.minFontSize = 28;
    fieldText.maxFontSize = 52;
    auto& field = fieldEntity.AddComponent<engine::TextField>();
    field.shown = engine::HandleTo(&fieldText);
    field.maxBytes = kMaxLevelCodeTextBytes;
    // Narrows the words to the stretch from 40 to 240, above the field, which runs from 250 to
    // 360.
    rename.text->GetEntity().GetComponent<engine::RectTransform>()->BandAlongTop(200, 40);
    // Makes a click handler that hides one dialog. It holds a handle, so a click after the entity
    // has gone does nothing.
    auto hide = [](engine::Entity* root) {
        return [h = engine::HandleTo(root)] {
            if (engine::Entity* live = h.Get())
                live->SetActive(false);
        };
    };
    AddMenuButton(scene, *confirm.buttons, "Cancel Button", "Cancel", {220, 0},
                  {380, kMenuButtonMinHeight})
        .Click.Subscribe(hide(confirm.root));
    engine::UIButton& confirmDelete =
        AddMenuButton(scene, *confirm.buttons, "Confirm Delete Button", "Delete", {-220, 0},
                      {380, kMenuButtonMinHeight}, kWarningFill, engine::Color::White());
    AddMenuButton(scene, *share.buttons, "Done Button", "Done", {220, 0},
                  {380, kMenuButtonMinHeight})
        .Click.Subscribe(hide(share.root));
    engine::UIButton& copy = AddMenuButton(scene, *share.buttons, "Copy Button", "Copy", {-220, 0},
                                           {380, kMenuButtonMinHeight});
    // What the dialogs act on.
    auto chosen = std::make_shared<LevelData>();
    // Renames the chosen level; an empty title is refused.
    auto retitle = [chosen, session, schemes, reload](const std::string& typed) {
        // False means only that the title was empty or all spaces, so that the caller can ask
        // again. A rename that fails still returns true, as the reload brings its own notice.
        const auto first = typed.find_first_not_of(' ');
        if (first == std::string::npos)
            return false;
        // Cuts the spaces at both ends and keeps those inside. For two spaces, "Two Moons" and one
        // space, first is 2 and the last letter is at 10, so 10 - 2 + 1 = 9 characters are taken.
        const std::string title = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
        if (!session)
            return true;
        try {
            const LevelData renamed =
                MyLevels(session->DataFolder(), schemes).Rename(chosen->reference.guid, title);
            reload("Renamed " + renamed.reference.levelTitle);
        } catch (const std::exception& e) {
            reload(std::string("Not renamed: ") + e.what());
        }
        return true;
    };
    AddMenuButton(scene, *rename.buttons, "Cancel Rename Button", "Cancel", {220, 0},
                  {380, kMenuButtonMinHeight})
        .Click.Subscribe(hide(rename.root));
    AddMenuButton(scene, *rename.buttons, "Confirm Rename Button", "Rename", {-220, 0},
                  {380, kMenuButtonMinHeight})
        .Click.Subscribe(
            [retitle, f = engine::HandleTo(&field), t = engine::HandleTo(rename.text)] {
                engine::TextField* live = f.Get();
                // A refused title leaves the dialog open with new words over the field. After an
                // accepted one the reload replaces the whole screen, so nothing needs hiding.
                if (live && !retitle(live->text)) {
                    if (engine::UIText* words = t.Get())
                        words->text = "A title needs a letter or two: type one";
                }
            });
    auto shareText = std::make_shared<std::string>();
    confirmDelete.Click.Subscribe([chosen, session, schemes, reload] {
        if (!session)
            return;
        // False means there was no such level left to delete, which the notice reports as deleted
        // already.
        const bool gone = MyLevels(session->DataFolder(), schemes).Delete(chosen->reference.guid);
        // The results go only once the level itself is gone. A failure to forget them is
        // swallowed, so the player still hears that the level was deleted.
        if (gone) {
            try {
                session->MyResults().Forget(chosen->reference.guid);
            } catch (const std::exception&) {
                // The level is gone; its results only wait for the next save.
            }
        }
        reload(gone ? chosen->reference.levelTitle + " is deleted" : "It was deleted already");
    });
    // Tries up to three ways in turn: a link where there is a page address, then the bare code on
    // the clipboard, then a request to copy by hand. Each step is reached only if the one before
    // it did not succeed.
    copy.Click.Subscribe([shareText, chosen, &engine, t = engine::HandleTo(share.text)] {
        // The page shares a link that opens the level; the window copies the code.
        const std::string page = engine.Platform().PageAddress();
        bool done = false;
        std::string said;
        if (!page.empty()) {
            const std::string link = page + "#level=" + *shareText;
            done = engine.Platform().ShareLink(chosen->reference.levelTitle, link);
            said = done ? "The link is shared" : "";
        }
        if (!done) {
            done = engine.Platform().SetClipboardText(*shareText);
            said = done ? "The code is on the clipboard: paste it in a message"
                        : "Copy the code above by hand";
        }
        // The text is written afresh rather than added to, so tapping Copy again does not pile up
        // messages.
        if (engine::UIText* live = t.Get())
            live->text = CodeInLines(*shareText) + "\n\n" + said;
    });

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        engine::Entity& row = scene.CreateEntity("Row", &rows);
        // Rows hang from the top centre of the content, 10 below its edge: the third row, with i =
        // 2, is at -10 - 500 = -510.
        row.AddComponent<engine::RectTransform>().Place(
            {0.5f, 1}, {0.5f, 1}, {0, -10 - kRowHeight * static_cast<float>(i)},
            {kListWidth, kRowHeight - 16});
        AddUiPanel(row, engine::Lerp(scheme.floor, engine::Color::White(), 0.6f), 36)
            .raycastTarget = false;
        const auto& all = assets.colorSchemeManager->colorSchemes;
        // Keeps the index inside the list of schemes, so that at() cannot throw: with 6 schemes, 9
        // becomes 5 and -1 becomes 0. There must be at least one scheme, or the clamp has no valid
        // range.
        const int own = std::clamp(level.reference.colorSchemeIndex, 0, schemes - 1);
        AddBoardPicture(scene, row, level, all.at(static_cast<std::size_t>(own)), kPictureSide);

        // A par of 0 or less counts as none. With a result on record the line reads, for example,
        // "Par 12 - best 14".
        std::string detail = level.par > 0 ? "Par " + std::to_string(level.par) : "No par";
        if (session) {
            if (auto result = session->MyResults().Of(level.reference.guid))
                detail += " - best " + std::to_string(result->best);
        }
        // The list of levels is local to this function, so the row's handlers share a copy that
        // lives as long as they do.
        auto data = std::make_shared<LevelData>(level);
        engine::Entity& title = scene.CreateEntity("Title", &row);
        // Takes the upper part of the row beside the picture, 234 - 140 - 16 = 78 high; the action
        // buttons have the strip below.
        title.AddComponent<engine::RectTransform>().Stretch(kPictureSide + 50, kRowHeight - 110, 20,
                                                            16);
        auto& titleText =
            title.AddComponent<engine::UIText>(level.reference.levelTitle + "  " + detail, 46);
        titleText.bold = true;
        titleText.color = scheme.UI;
        titleText.autoSize = true;
        titleText.minFontSize = 28;
        titleText.maxFontSize = 46;
        titleText.alignment = engine::TextAlignment::Left;

        // A tap on the title renames the level: in the device's own way where it has one
        // (the browser's prompt and its keyboard), else in the dialog's field.
        title.AddComponent<engine::UIImage>("", engine::Color::Clear());
        // The chosen level is set first on both paths, because retitle finds the file by its guid.
        title.AddComponent<engine::UIButton>().Click.Subscribe(
            [data, chosen, retitle, &engine, r = engine::HandleTo(rename.root),
             t = engine::HandleTo(rename.text), f = engine::HandleTo(&field)] {
                *chosen = *data;
                const std::string question = "A new title for " + data->reference.levelTitle;
                // The answer is used at once and the dialog stays shut. A blank answer makes
                // retitle return false, which is ignored here, so the title stays as it was.
                if (engine.Platform().askText) {
                    retitle(engine.Platform().askText(question, data->reference.levelTitle));
                    return;
                }
                if (engine::UIText* words = t.Get())
                    words->text = question + ":";
                // The field starts from the present title, replacing whatever was typed for
                // another row.
                if (engine::TextField* live = f.Get())
                    live->text = data->reference.levelTitle;
                if (engine::Entity* live = r.Get())
                    live->SetActive(true);
            });
        title.SetName("Rename Button");

        engine::Entity& actions = scene.CreateEntity("Actions", &row);
        actions.AddComponent<engine::RectTransform>().Stretch(kPictureSide + 40, 14, 10,
                                                              kRowHeight - 16 - 14 - kRowButton.y);
        // Centres five buttons, each 144 + 10 = 154 from the next: they sit at -308, -154, 0, 154
        // and 308. Another number of actions needs another start.
        const float x0 = -2 * (kRowButton.x + 10);
        int slot = 0;
        // Each call takes the next place to the right, so the order of the calls below is the
        // order on the screen.
        auto action = [&](const char* name, const char* caption, auto act) {
            engine::UIButton& b = AddMenuButton(
                scene, actions, name, caption,
                {x0 + static_cast<float>(slot++) * (kRowButton.x + 10), 0}, kRowButton);
            b.Click.Subscribe(act);
        };
        action("Play Button", "Play", [data, shared, &engine] {
            PlayOwnLevel(engine, *shared, *data, kMyLevelsBuildIndex);
        });
        action("Edit Button", "Edit", [data, desk, &engine] {
            if (!desk)
                return;
            // Open comes first, since the lines after it read the draft it has set up. The guid
            // ties that draft to the saved level.
            desk->Open(DraftFromLevel(*data), data->reference.guid);
            // A saved level has been solved: it can be saved again as it is.
            desk->solved = desk->draft;
            desk->solvedMoves = data->par;
            engine.LoadScene(kEditorBuildIndex);
        });
        action("Share Button", "Share",
               [data, chosen, shareText, r = engine::HandleTo(share.root),
                t = engine::HandleTo(share.text)] {
                   *chosen = *data;
                   // The code is made when Share is tapped, not for each row as the list is built,
                   // and is then left in shareText for the Copy button of the dialog.
                   std::string code;
                   try {
                       code = EncodeLevelCode(*data);
                   } catch (const ContentError& e) {
                       code = std::string("This level has no code: ") + e.what();
                   }
                   *shareText = code;
                   if (engine::UIText* live = t.Get())
                       live->text =
                           "The code of " + data->reference.levelTitle + ":\n" + CodeInLines(code);
                   if (engine::Entity* live = r.Get())
                       live->SetActive(true);
               });
        // Acts without a question, as nothing is lost by it. The copy is made from the guid, and
        // the reload brings it into the list.
        action("Copy Level Button", "Copy", [data, session, schemes, reload] {
            if (!session)
                return;
            try {
                const LevelData copied =
                    MyLevels(session->DataFolder(), schemes).Duplicate(data->reference.guid);
                reload("Copied as " + copied.reference.levelTitle);
            } catch (const std::exception& e) {
                reload(std::string("Not copied: ") + e.what());
            }
        });
        // Only asks. The file is deleted by the dialog's own Delete button, which reads the guid
        // from the chosen level set here.
        action(
            "Delete Button", "Delete",
            [data, chosen, r = engine::HandleTo(confirm.root), t = engine::HandleTo(confirm.text)] {
                *chosen = *data;
                if (engine::UIText* live = t.Get())
                    live->text = "Delete " + data->reference.levelTitle +
                                 "?\nIts file and your results on it go, and this cannot be "
                                 "undone.";
                if (engine::Entity* live = r.Get())
                    live->SetActive(true);
            });
    }

    // A level opened from a code, offered to be kept.
    if (desk && !desk->offeredCode.empty()) {
        std::string fault;
        // The desk keeps only the code, so the level is read from it again. If that fails, the
        // dialog below is still made but stays hidden.
        std::optional<LevelData> offered = ReadCode(desk->offeredCode, schemes, fault);
        Dialog keep = AddDialog(scene, canvas, "Keep Dialog", scheme);
        if (offered) {
            keep.text->text = "Keep " + offered->reference.levelTitle +
                              " among your levels, to play again and share?";
            keep.root->SetActive(true);
        }
        AddMenuButton(scene, *keep.buttons, "No Thanks Button", "No", {220, 0},
                      {380, kMenuButtonMinHeight})
            .Click.Subscribe([desk, h = hide(keep.root)] {
                // Either answer clears the code. Until one is given it stays on the desk, and the
                // question returns each time this screen is built.
                desk->offeredCode.clear();
                h();
            });
        // The handler needs a level to hold in either case; the empty one goes with a dialog that
        // is never shown.
        auto level = std::make_shared<LevelData>(offered.value_or(LevelData{}));
        AddMenuButton(scene, *keep.buttons, "Keep Button", "Keep", {-220, 0},
                      {380, kMenuButtonMinHeight}, scheme.UIHighlight, engine::Color::White())
            .Click.Subscribe([desk, level, session, schemes, reload] {
                // Cleared before the save, so a level that could not be kept is not offered again
                // by the reload that reports it.
                desk->offeredCode.clear();
                if (!session)
                    return;
                try {
                    const LevelData kept = MyLevels(session->DataFolder(), schemes).Save(*level);
                    reload(kept.reference.levelTitle + " is kept in My levels");
                } catch (const std::exception& e) {
                    reload(std::string("Not kept: ") + e.what());
                }
            });
    }
    // The notice is on the screen by now. Left on the desk, it would appear again at the next
    // visit, long after the event it tells of.
    if (desk)
        desk->notice.clear();
}  // namespace glissade

}  // namespace glissade
