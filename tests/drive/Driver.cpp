#include "drive/Driver.h"

#include "app/StateReport.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Sharing.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "legacy_dialogs/ZLegacyDialog.h"
#include "legacy_dialogs/mail/MailRecords.h"
#include "legacy_dialogs/mail/ZMainInboxDialog.h"
#include "legacy_dialogs/settings/ZMainSettingDialog.h"
#include "legacy_dialogs/sharing/ZMainRateDialog.h"
#include "match3/dialogs/ZM3EndGameDialog.h"
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/input/Colliders.h"
#include "platform/input/Input.h"
#include "platform/input/TapTargets.h"
#include "platform/render/Camera.h"
#include "platform/render/Hosting.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "schema/tables/Store.h"
#include "store/AdsLogic.h"
#include "store/ZPopups.h"
#include "story/ZIntroBase.h"
#include "story/ZIntroDialog.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroMask.h"
#include "support/Frames.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3Const.h"
#include "tile/M3GameCollectionBanner.h"
#include "tile/M3GameManager.h"
#include "tile/M3Item.h"
#include "tile/M3ItemView.h"
#include "tile/M3LevelLayout.h"
#include "tile/ZTileManager.h"
#include "tools/bot/ZBotAI.h"
#include "ui/components/ZUICamera.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShowPopupData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <istream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <tuple>

namespace {

// What a text key begins with; a player should never see one.
constexpr std::string_view textKeyPrefix = "TID_";
// Pixels by which a text may pass its box before it counts as not fitting: rounding and outlines.
constexpr float misfitSlack = 2;

// Why a player could not read a shown text whole, or null when it reads well.
const char* MisfitReason(const std::string& text, const TextLayout& layout, Vec2 box) {
    if (text.find(textKeyPrefix) != std::string::npos)
        return "text key";
    if (layout.missingGlyphs > 0)
        return "missing glyph";
    if (layout.size.x > box.x + misfitSlack || layout.size.y > box.y + misfitSlack)
        return "overflows";
    return nullptr;
}

// Visits the text fields of a widget tree that are drawn now, with their paths of names.
void VisitShownTextFields(const Widget& widget, std::string path,
                          const std::function<void(const TextField&, const std::string&)>& visit) {
    if (!widget.IsVisible() || widget.IsDisposed() || widget.Alpha() <= 0)
        return;
    if (const Group* group = widget.GetGroup().Get(); group && !group->IsVisible())
        return;
    if (!widget.Name().empty())
        path += (path.empty() ? "" : "/") + widget.Name();
    if (const auto* field = dynamic_cast<const TextField*>(&widget))
        visit(*field, path);
    if (const auto* container = dynamic_cast<const Container*>(&widget))
        for (int i = 0; i < container->ChildCount(); ++i)
            VisitShownTextFields(container->ChildAt(i), path, visit);
}

// One named part that shows on the screen, as "layout" lists it: its window (the root's child of the stage, or the
// canvas's child that holds it), its path of names within that window, the rectangle of it that shows, in screen
// pixels from the top-left, and whether it takes taps.
struct ShownPart {
    std::string window;
    std::string path;
    Rect shown;
    bool control = false;
};

// Appends "#2", "#3" ... to a path that the window already lists, so that rows of a list keep apart.
std::string UniquePath(std::map<std::string, int>& seen, const std::string& path) {
    const int count = ++seen[path];
    return count == 1 ? path : fmt::format("{}#{}", path, count);
}

// The named parts of a widget tree that show, cut to the clipping containers above them.
void VisitShownWidgets(const Widget& widget, const std::string& window, std::string path, Rect clip,
                       std::map<std::string, int>& seen, std::vector<ShownPart>& parts) {
    if (!widget.IsVisible() || widget.IsDisposed() || widget.Alpha() <= 0)
        return;
    if (const Group* group = widget.GetGroup().Get(); group && !group->IsVisible())
        return;
    const Rect bounds = widget.StageBounds();
    if (!widget.Name().empty()) {
        path += (path.empty() ? "" : "/") + widget.Name();
        const Rect shown = bounds.Intersection(clip);
        const bool control =
            widget.IsTouchable() && (widget.Kind() == WidgetKind::Button || widget.onClick.HasListeners());
        if (!shown.IsEmpty())
            parts.push_back({window, UniquePath(seen, path), shown, control});
    }
    const auto* container = dynamic_cast<const Container*>(&widget);
    if (!container)
        return;
    if (container->clipChildren)
        clip = clip.Intersection(bounds);
    for (int i = 0; i < container->ChildCount(); ++i)
        VisitShownWidgets(container->ChildAt(i), window, path, clip, seen, parts);
}

// The same for a canvas's tree of objects, y up in the world, which is the screen's pixels from the bottom-left. A
// canvas's windows are the objects that cover the whole screen below it, the deepest of each chain of such objects:
// the dialog stack's dialogs, each over the one before it.
void VisitShownObjects(SceneObject& object, std::string window, std::string path, bool inWindowChain, Rect clip,
                       float alpha, const Rect& screen, std::map<std::string, int>& seen,
                       std::vector<ShownPart>& parts) {
    if (!object.IsActiveInHierarchy())
        return;
    if (const Handle<CanvasGroup> group = object.GetComponent<CanvasGroup>())
        alpha *= group->alpha;
    if (alpha <= 0)
        return;
    Vec2 low{1e30f}, high{-1e30f};
    for (const Vec3& corner : RectOf(object).WorldCorners()) {
        low = glm::min(low, Vec2(corner.x, screen.height - corner.y));
        high = glm::max(high, Vec2(corner.x, screen.height - corner.y));
    }
    const Rect bounds = Rect::FromCorners(low, high);
    path += (path.empty() ? "" : "/") + object.name;
    constexpr float edgeSlack = 1;
    inWindowChain = inWindowChain && glm::all(glm::lessThan(bounds.Min(), screen.Min() + edgeSlack)) &&
                    glm::all(glm::greaterThan(bounds.Max(), screen.Max() - edgeSlack));
    if (inWindowChain)
        window = path;
    const Rect shown = bounds.Intersection(clip);
    bool control = false;
    for (const Handle<PointerClickHandler>& handler : object.GetComponents<PointerClickHandler>()) {
        const auto* component = dynamic_cast<const Component*>(handler.Get());
        const auto* selectable = dynamic_cast<const Selectable*>(handler.Get());
        control =
            control || (component && component->IsActiveAndEnabled() && (!selectable || selectable->IsInteractable()));
    }
    if (!shown.IsEmpty())
        parts.push_back({window, UniquePath(seen, path), shown, control});
    if (object.GetComponent<RectMask>())
        clip = clip.Intersection(bounds);
    for (const Handle<SceneObject>& child : object.Children())
        if (child)
            VisitShownObjects(*child, window, path, inWindowChain, clip, alpha, screen, seen, parts);
}

constexpr int framesPerSecond = 60;
constexpr double longestWait = 120;
// A drag moves over this many frames.
constexpr int dragFrames = 10;
// What settle looks for, and how it answers what stands in the way.
constexpr const char* homeScreen = "Main_Dialog";
constexpr const char* levelScreen = "Game_Dialog";
constexpr const char* playButton = "M3";
constexpr double settleSeconds = 1.5;
constexpr double answerSeconds = 0.6;
// How long "win page" lets the banner between two pages open before it hands back.
constexpr double pageEndSeconds = 0.3;
constexpr std::string_view signInAnswers[] = {"guestButton"};
// The naming takes the name it offers; nothing else asks for it.
// A player in a hurry also passes the bonus gift that a won level may offer, or, once its prize shows, taps the gift's
// window to go on, and leaves the offer to play a lost level again, which the back key does not close, by its close
// button. The window of a booster just bought closes on a tap, and the board's tiles that the listing still names
// beneath its shade would hide that it offers one control only.
constexpr std::string_view answers[] = {"skip",     "continue",    "closeButton",    "buttonClose",
                                        "Close",    "close",       "giveUpButton",   "Match3BonusGift",
                                        "buttonOk", "CloseButton", "Match3GetReward"};
// The choice of a spot's styles closes on its cancel button, and a spot just bought has none: its first style is chosen
// and placed. Its other way out, a tap beside it, is no button. A guide may come to lead the choice, so it is left
// alone for a while first.
constexpr const char* choicePopup = "Decoration_Select";
constexpr std::string_view choiceAnswers[] = {"cancelButton", "confirmButton"};
constexpr const char* choiceStyle = "SelectItemButton";
constexpr double choicePatience = 5;
// A spot's buy bubble spreads over the home and closes on a tap beside its button, which is no button either.
constexpr const char* bubbleBuyButton = "buy";
// Decoration mode slides the home's controls away and leaves its Done button, which ends the mode.
constexpr std::string_view decorationDone[] = {"Editor"};
// Controls that a monkey never presses: it must not end the run.
constexpr std::string_view quittingWords[] = {"quit", "exit", "Quit", "Exit"};

// The button that leaves on the window that asks whether to leave the game. That window may show while another one
// heads the queue, so the first of any two such buttons counts as the one that leaves.
constexpr std::string_view leavingButton = "buttonTwo1";

// The share that the settings offer.
constexpr const char* settingsShare = "settings";

// A mail from the game's team as the server sends one: a literal title and message, and coins and gems to collect.
Ref<ZJson::Mail> MailWithGifts() {
    const auto mail = MakeRef<ZJson::Mail>();
    mail->id = "mail-with-gifts";
    mail->content->type = ZJson::MailContent::SystemType;
    mail->content->title = "A gift for your home";
    mail->content->message = "Thank you for decorating with us! Here is a little something for your next room.";
    // Noon UTC on 13 January 2026, the day before the journeys' clock starts.
    mail->createdTime = 1768305600;
    mail->content->from = MakeRef<ZJson::MailFromData>();
    mail->content->from->name = "Dovecroft";
    mail->content->from->img = "ui/theme/dove";
    mail->content->data = MakeRef<ZJson::MailData>();
    for (const auto& [item, count] : {std::pair{1, 200}, std::pair{2, 10}}) {
        const auto reward = MakeRef<ZJson::MailDataReward>();
        reward->itemId = item;
        reward->itemCount = count;
        mail->content->data->rewards.push_back(reward);
    }
    return mail;
}

bool IsQuitting(const std::string& name) {
    return std::any_of(std::begin(quittingWords), std::end(quittingWords),
                       [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

// The rest of the line after the command word, with one space taken off.
// Where the server client's reports of refused and missing answers come from.
constexpr std::string_view networkFailureSource = "[src/server/ResponseHandlingService.cpp][ValidateResponse]";
// A report that did not reach the BI collector shows only as this error.
constexpr std::string_view collectorFailure = "SorvellBI failed: ";
// So does a user-group query that the collector did not answer.
constexpr std::string_view userGroupFailure = AdsLogic::userGroupFailure;

std::string RestOf(const std::string& line, size_t commandLength) {
    return commandLength < line.size() ? line.substr(commandLength + 1) : "";
}

// Attempts that `win` makes before it gives up.
constexpr int winAttempts = 8;
// The replay window's button that spends energy, and its close button.
constexpr const char* replayButton = "Retry";
constexpr const char* replayCloseButton = "CloseButton";
// What the play button offers with no energy left: an advert for it, watched on the stand-in's watch button.
constexpr const char* advertEnergyPopup = "ADEnegy";
constexpr const char* advertEnergyButton = "REFILL";
constexpr const char* watchAdvertButton = "watch";
constexpr const char* closeAdvertButton = "Close";
// The classic continue window's button that passes the offer of more moves, and the restart window's play button.
constexpr const char* classicPassButton = "close";
constexpr const char* classicReplayButton = "play";
// The coin level's free coin multiplier, chosen before its clock starts.
constexpr const char* classicFreeMultiplierButton = "x1";
// How often a player who left a level looks for the home screen's play button between the windows that come.
constexpr int mostLooksForPlay = 5;
// How long a player without energy waits for it, looking again each minute.
constexpr double energyWaitStep = 60;
constexpr double longestEnergyWait = 12 * 3600;
// Seven seats hold two of each of three kinds and one more: a fourth kind is needed to fill them without a triple.
constexpr size_t minimumKindsToLose = 4;
// Frames between two taps on the board: a tile lands and a triple clears meanwhile.
constexpr int framesBetweenTaps = 24;

std::string CurrentPopup() {
    const Json state = Service<StateReport>().Collect();
    return state.contains("popup") && state["popup"].is_string() ? state["popup"].get<std::string>() : "";
}

std::string CurrentScreen() {
    const Json state = Service<StateReport>().Collect();
    return state.contains("screen") && state["screen"].is_string() ? state["screen"].get<std::string>() : "";
}

// The controls that a monkey may press: every one that does not end the run. `quitting` tells whether one that does
// shows now, where a tap anywhere might land on it.
std::vector<TapTarget> HarmlessControls(bool& quitting) {
    std::vector<TapTarget> targets = Service<TapTargets>().List();
    const auto ends = [](const TapTarget& target) { return IsQuitting(target.name) || target.name == leavingButton; };
    quitting = std::ranges::any_of(targets, ends);
    // The world's boxes are listed even under a window, so a tile or a cell may lie where the window's quitting button
    // does: while one shows, only the windows' own controls are pressed.
    std::erase_if(targets, [&](const TapTarget& target) {
        return ends(target) || (quitting && WorldPointer::HitTest(target.point));
    });
    return targets;
}

// The board, when it takes taps now: no loading screen or window over it.
Handle<M3GameManager> PlayableBoard() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!board || !board->m_GameCamera || board->IsPause() || !CurrentPopup().empty() ||
        CurrentScreen() == "Loading_Dialog")
        return nullptr;
    return board;
}

// The tutorial step that runs now, if any.
Handle<ZIntroBase> RunningTutorialStep() {
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    const Handle<ZIntroLogic> intro = runtime ? runtime->GetLogic<ZIntroLogic>() : nullptr;
    return intro ? intro->RunningStep() : nullptr;
}

// A step that names tiles takes only those; any other tap on the board is refused while it runs.
bool TutorialAllows(const Ref<M3Item>& item) {
    const Handle<ZIntroBase> step = RunningTutorialStep();
    return !step || step->coords.empty() || std::ranges::find(step->coords, item->ID) != step->coords.end();
}

// A step that waits for a tap anywhere and names no tile.
bool TutorialAwaitsTap() {
    const Handle<ZIntroBase> step = RunningTutorialStep();
    return step && step->IsExecuted() && step->tapToContinue && step->coords.empty();
}

// A guide on the board's tiles that waits for a tap on one of them.
bool TileGuideShows() {
    const Handle<ZIntroBase> step = RunningTutorialStep();
    return step && step->IsExecuted() && !step->IsFinished() && !step->coords.empty();
}

Vec2 Centre(Rect rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Where a player taps to follow the guide that shows now, when one does and stands in the way: where its hand points,
// when that lets the touch through, else the middle of the area it lets touches through, else of its highlight, else
// anywhere for a step that waits for a tap. None while no guide shows, for a guide that lets every touch through, while
// a window stands over its shade, while its hole has not opened yet, and for a step on the board's tiles, which the
// play commands follow.
std::optional<Vec2> GuideTarget() {
    const Handle<ZIntroBase> step = RunningTutorialStep();
    const Handle<ZIntroMask> mask = step ? step->Mask() : nullptr;
    if (!step || !step->IsExecuted() || step->IsFinished() || !step->coords.empty() || !mask ||
        !mask->GetObject()->IsActiveInHierarchy() || mask->IsSteppedAside() || !mask->IsBlockTouch)
        return std::nullopt;
    const Rect highlight = mask->MaskRectValue();
    const bool highlighted = highlight.width > 0 && highlight.height > 0;
    // Where the hand points, when it does: what a player taps first.
    if (const Handle<ZIntroDialog> bubble = step->Bubble();
        highlighted && step->showHand && bubble && bubble->handRoot && bubble->handRoot->IsActiveInHierarchy()) {
        // The hand's offset is in the units of its canvas, which is scaled to the screen: where it is drawn.
        if (const Handle<Canvas> canvas = bubble->handRoot->GetComponentInParent<Canvas>())
            canvas->Layout();
        const Vec2 pointed(bubble->handRoot->Position());
        if (!mask->IsRaycastLocationValid(pointed))
            return pointed;
    }
    if (mask->TouchableArea) {
        const std::array<Vec3, 4> corners = mask->TouchableArea->WorldCorners();
        return Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    if (mask->TouchableRect)
        return Centre(*mask->TouchableRect);
    if (!mask->TouchableWorldRects.empty())
        return Centre(mask->TouchableWorldRects.front());
    if (highlighted)
        return Centre(highlight);
    if (step->tapToContinue && mask->MaskAlpha() > 0)
        return Vec2(Service<Screen>().Size()) / 2.0f;
    return std::nullopt;
}

std::map<int, int> KindsInBar(M3GameManager& board) {
    std::map<int, int> kinds;
    for (const Ref<M3Item>& item : board.Banner().InBannerM3Items())
        ++kinds[item->Type()];
    return kinds;
}

std::vector<Ref<M3Item>> FreeTiles(M3GameManager& board) {
    std::vector<Ref<M3Item>> free;
    for (const Ref<M3Item>& item : board.m_LeftItemList)
        if (item->CanSelect() && item->m_ItemView && !board.Banner().Contains(item) && TutorialAllows(item))
            free.push_back(item);
    return free;
}

// A tile that leads towards a triple: one that completes a pair in the bar, then one of a kind with enough free
// tiles to finish, then the kind most common on the board.
Ref<M3Item> WinningTile(M3GameManager& board) {
    const std::map<int, int> bar = KindsInBar(board);
    const std::vector<Ref<M3Item>> free = FreeTiles(board);
    std::map<int, int> freeKinds, leftKinds;
    for (const Ref<M3Item>& item : free)
        ++freeKinds[item->Type()];
    for (const Ref<M3Item>& item : board.m_LeftItemList)
        if (!board.Banner().Contains(item))
            ++leftKinds[item->Type()];
    Ref<M3Item> best;
    int bestScore = -1;
    for (const Ref<M3Item>& item : free) {
        const int kind = item->Type();
        const int inBar = bar.contains(kind) ? bar.at(kind) : 0;
        int score = 0;
        if (inBar + freeKinds[kind] >= 3)
            score = 1000 + inBar * 100;
        else if (inBar > 0)
            score = 500 + inBar * 100;
        score += leftKinds[kind];
        if (score > bestScore) {
            bestScore = score;
            best = item;
        }
    }
    return best;
}

// The kinds of tile still on the board or in the bar.
size_t KindsLeft(M3GameManager& board) {
    std::set<int> kinds;
    for (const Ref<M3Item>& item : board.LeftSelectableItemList())
        kinds.insert(item->Type());
    for (const Ref<M3Item>& item : board.Banner().InBannerM3Items())
        kinds.insert(item->Type());
    return kinds.size();
}

// A tile that makes no triple: a kind not yet in the bar, else one seen once.
Ref<M3Item> FewestInBarTile(M3GameManager& board) {
    const std::map<int, int> bar = KindsInBar(board);
    Ref<M3Item> best;
    int bestCount = 3;
    for (const Ref<M3Item>& item : FreeTiles(board)) {
        const int inBar = bar.contains(item->Type()) ? bar.at(item->Type()) : 0;
        if (inBar < bestCount) {
            bestCount = inBar;
            best = item;
        }
    }
    return best;
}

// The board and the bar as a player who wants to lose plans them: which tiles lie where, which of them are still on
// the board, and how many of each kind rest in the bar. A tile is free while no tile on the board lies in a higher
// layer over it or beside it, as the board decides; three of a kind in the bar clear.
class LosingPlan {
public:
    explicit LosingPlan(M3GameManager& board) {
        const std::vector<Ref<M3Item>>& collected = board.Banner().CollectedItems();
        for (const Ref<M3Item>& item : collected)
            if (item->State() == M3ItemState::Droping || item->State() == M3ItemState::InBanner) {
                ++bar[item->Type()];
                ++barCount;
            }
        for (auto& [kind, count] : bar)
            while (count >= M3Const::M3_MATCH_COUNT) {
                count -= M3Const::M3_MATCH_COUNT;
                barCount -= M3Const::M3_MATCH_COUNT;
            }
        for (const Ref<M3Item>& item : board.m_LeftItemList)
            if (!board.Banner().Contains(item) && item->CanAutoMatch())
                tiles.push_back(
                    {item, item->Type(), item->m_ItemInfo->m_SpaceY, item->m_ItemInfo->m_SpaceX, item->SpaceZ(), true});
    }

    // The first tap of a line of taps that fills the bar without a triple, the fewest triples first; none when no
    // such line is found. `allowed` says which tiles the first tap may take.
    Ref<M3Item> FirstTap(const std::function<bool(const Ref<M3Item>&)>& allowed) {
        for (int triples = 0; triples <= maximumTriples; ++triples) {
            visited.clear();
            nodes = 0;
            if (const std::optional<size_t> first = Search(triples, allowed); first && *first < tiles.size())
                return tiles[*first].item;
        }
        return nullptr;
    }

private:
    struct Tile {
        Ref<M3Item> item;
        int kind = 0;
        int row = 0;
        int column = 0;
        int layer = 0;
        bool onBoard = true;
    };

    // Triples that a line may make on its way, and the states that one search looks at.
    static constexpr int maximumTriples = 2;
    static constexpr int nodeBudget = 40000;

    bool IsFree(const Tile& tile) const {
        return std::ranges::none_of(tiles, [&](const Tile& other) {
            return other.onBoard && other.layer > tile.layer && std::abs(other.row - tile.row) <= 1 &&
                   std::abs(other.column - tile.column) <= 1;
        });
    }

    // The free tiles, kinds new to the bar first, then kinds seen once, then those that make a triple. A revive clears
    // the kinds seated last and leaves the first: the first kind seated is the scarcest on the board and the later
    // ones the most plentiful, so that after a revive enough kinds stay to fill the bar again.
    std::vector<size_t> Moves() const {
        std::map<int, int> onBoard;
        std::vector<size_t> moves;
        for (size_t index = 0; index < tiles.size(); ++index)
            if (tiles[index].onBoard) {
                ++onBoard[tiles[index].kind];
                if (IsFree(tiles[index]))
                    moves.push_back(index);
            }
        std::ranges::sort(moves, {}, [&](size_t index) {
            const auto found = bar.find(tiles[index].kind);
            const int left = onBoard[tiles[index].kind];
            return std::tuple(found == bar.end() ? 0 : found->second, barCount == 0 ? left : -left, index);
        });
        return moves;
    }

    std::optional<size_t> Search(int triplesLeft, const std::function<bool(const Ref<M3Item>&)>& allowed) {
        if (barCount >= M3Const::M3_BANNER_CACHE_ITEM_COUNT)
            return std::numeric_limits<size_t>::max();
        if (++nodes > nodeBudget)
            return std::nullopt;
        std::vector<bool> state;
        state.reserve(tiles.size());
        for (const Tile& tile : tiles)
            state.push_back(tile.onBoard);
        if (!visited.insert(StateKey{std::move(state), triplesLeft, barCount}).second)
            return std::nullopt;
        for (const size_t index : Moves()) {
            Tile& tile = tiles[index];
            if (allowed && !allowed(tile.item))
                continue;
            int& inBar = bar[tile.kind];
            const bool triple = inBar + 1 >= M3Const::M3_MATCH_COUNT;
            if (triple && triplesLeft == 0)
                continue;
            // Take the tile, look further, and put everything back.
            tile.onBoard = false;
            const int before = inBar;
            inBar = triple ? 0 : inBar + 1;
            barCount += triple ? 1 - M3Const::M3_MATCH_COUNT : 1;
            const bool found = Search(triple ? triplesLeft - 1 : triplesLeft, {}).has_value();
            barCount -= triple ? 1 - M3Const::M3_MATCH_COUNT : 1;
            bar[tile.kind] = before;
            tile.onBoard = true;
            if (found)
                return index;
            if (nodes > nodeBudget)
                return std::nullopt;
        }
        return std::nullopt;
    }

    struct StateKey {
        std::vector<bool> onBoard;
        int triplesLeft = 0;
        int barCount = 0;
        auto operator<=>(const StateKey&) const = default;
    };

    std::vector<Tile> tiles;
    std::map<int, int> bar;
    int barCount = 0;
    std::set<StateKey> visited;
    int nodes = 0;
};

// The tile that a player who wants to lose takes: the first of a line of taps that fills the bar without a triple,
// else one that makes no triple now; `planned` says which.
Ref<M3Item> LosingTile(M3GameManager& board, bool& planned) {
    LosingPlan plan(board);
    Ref<M3Item> tile = plan.FirstTap([](const Ref<M3Item>& item) { return TutorialAllows(item); });
    planned = tile != nullptr;
    return planned ? tile : FewestInBarTile(board);
}

} // namespace

Driver::Driver(uint64_t seed, std::ostream& out, std::ostream& err) : random(seed), out(out), err(err) {
    observer = Log::AddObserver([this](const Log::Entry& entry) {
        if (entry.severity != Log::Severity::Error && entry.severity != Log::Severity::Exception)
            return;
        // The server client reports every failed exchange as an error; a journey without a server has many.
        if (entry.text.find(networkFailureSource) != std::string::npos || entry.text.starts_with(collectorFailure) ||
            entry.text.starts_with(userGroupFailure))
            return;
        if (errors++ == 0)
            firstError = entry.text;
    });
    StateReport& report = Service<StateReport>();
    report.Provide("errors", {Unowned, [this] { return Json(errors); }});
    // The player's resources, while a player is loaded.
    const auto player = [](auto read) {
        return Callback<Json()>(Unowned, [read] {
            const Ref<ZUserData> data = ZGameRuntime::UserData();
            return data && data->GetData() ? Json(read(*data)) : Json(0);
        });
    };
    report.Provide("level", player([](ZUserData& data) { return data.GetLevel(); }));
    report.Provide("coins", player([](ZUserData& data) { return data.GetCoins(); }));
    report.Provide("gems", player([](ZUserData& data) { return data.GetGems(); }));
    report.Provide("energy",
                   player([](ZUserData& data) { return data.ZEnergyData ? data.ZEnergyData->curValue() : 0; }));
    // The classic mode's booster stock, by booster, while a player is loaded.
    report.Provide("boosters", {Unowned, [] {
                                    Json stock = Json::object();
                                    const Ref<ZM3UserData> record = ZM3UserData::Current();
                                    if (!record)
                                        return stock;
                                    for (const auto& row : Config::Table<Config::BoosterConfig>::Rows())
                                        if (row && (row->Id.starts_with("in_") || row->Id.starts_with("pre_")))
                                            stock[row->Id] = record->GetBoosterCount(row->Id);
                                    return stock;
                                }});
    report.Provide("controls", {Unowned, [] {
                                    Json names = Json::array();
                                    for (const TapTarget& target : Service<TapTargets>().List())
                                        names.push_back(target.name);
                                    return names;
                                }});
}

Driver::~Driver() {
    Log::RemoveObserver(observer);
}

int Driver::RunScript(std::istream& script) {
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!RunLine(line))
            return 1;
        if (Service<Application>().IsQuitRequested())
            break;
    }
    return 0;
}

bool Driver::Fail(const std::string& why) {
    err << why << '\n';
    err.flush();
    return false;
}

bool Driver::RunLine(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    if (!(words >> command) || command.starts_with('#'))
        return true;
    const auto number = [&](double& value) { return bool(words >> value); };
    const auto noMore = [&] {
        std::string extra;
        return !(words >> extra);
    };
    if (command == "wait") {
        double seconds = 0;
        if (!number(seconds) || seconds < 0 || !noMore())
            return Fail("wait takes a number of seconds");
        Seconds(seconds);
    } else if (command == "until") {
        std::string name;
        if (!(words >> name) || !noMore())
            return Fail("until takes a name");
        return Until(name);
    } else if (command == "tap") {
        std::string first;
        if (!(words >> first))
            return Fail("tap takes a name or X Y");
        char* end = nullptr;
        const double x = std::strtod(first.c_str(), &end);
        double y = 0;
        if (end && *end == 0 && number(y) && noMore()) {
            Tap({x, y});
        } else if (noMore()) {
            const std::optional<TapTarget> target = Service<TapTargets>().Find(first);
            if (!target)
                return Fail(fmt::format("tap {}: nothing of that name can be tapped now", first));
            Tap(target->point);
        } else {
            return Fail("tap takes a name or X Y");
        }
    } else if (command == "righttap") {
        double x = 0, y = 0;
        if (!number(x) || !number(y) || !noMore())
            return Fail("righttap takes X Y");
        RightTap({x, y});
    } else if (command == "doubletap") {
        // Two presses that reach the game in one frame, as a hurried thumb gives them.
        std::string name;
        if (!(words >> name) || !noMore())
            return Fail("doubletap takes a name");
        const std::optional<TapTarget> target = Service<TapTargets>().Find(name);
        if (!target)
            return Fail(fmt::format("doubletap {}: nothing of that name can be tapped now", name));
        DoubleTap(target->point);
    } else if (command == "drag") {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!number(x1) || !number(y1) || !number(x2) || !number(y2) || !noMore())
            return Fail("drag takes X Y X Y");
        Drag({x1, y1}, {x2, y2});
    } else if (command == "type") {
        Type(RestOf(line, line.find("type") + 4));
    } else if (command == "back") {
        Back();
    } else if (command == "key") {
        // A press and release of one key by its name, such as F12 or Ctrl.
        std::string name;
        if (!(words >> name) || !noMore())
            return Fail("key takes a key's name");
        const std::optional<Key> key = ParseEnum<Key>(name);
        if (!key)
            return Fail(fmt::format("key {}: no such key", name));
        Input& input = Service<Input>();
        input.Push(KeyEvent{*key, true});
        Frames(1);
        input.Push(KeyEvent{*key, false});
        Frames(1);
    } else if (command == "monkey") {
        double count = 0;
        if (!number(count) || count < 0 || !noMore())
            return Fail("monkey takes a number of inputs");
        Monkey(static_cast<int>(count));
    } else if (command == "random") {
        double count = 0;
        if (!number(count) || count < 0 || !noMore())
            return Fail("random takes a number of inputs");
        return RandomInputs(static_cast<int>(count));
    } else if (command == "shot") {
        std::string file;
        if (!(words >> file) || !noMore())
            return Fail("shot takes a file name");
        try {
            Service<Screen>().Capture().Save(file);
        } catch (const std::exception& error) {
            return Fail(fmt::format("shot {}: {}", file, error.what()));
        }
    } else if (command == "board") {
        double layout = 0, difficulty = 4;
        if (!number(layout))
            return Fail("board takes a layout id and maybe a difficulty");
        number(difficulty);
        if (!noMore())
            return Fail("board takes a layout id and maybe a difficulty");
        return BuildBoard(static_cast<int>(layout), static_cast<int>(difficulty));
    } else if (command == "classic") {
        std::vector<std::string> files;
        for (std::string file; words >> file;)
            files.push_back(file);
        if (files.empty())
            return Fail("classic takes level page files");
        return ShowClassicPages(files);
    } else if (command == "tile") {
        double id = 0;
        if (!number(id) || !noMore())
            return Fail("tile takes a tile id");
        return TapTile(static_cast<int>(id));
    } else if (command == "state") {
        PrintState();
    } else if (command == "text") {
        std::string path;
        if (!(words >> path) || !noMore())
            return Fail("text takes a name or the end of a path, such as info/progress/label");
        PrintTexts(path);
    } else if (command == "layout") {
        std::string name;
        if (!(words >> name) || !noMore())
            return Fail("layout takes a name for what the screen shows");
        PrintLayout(name);
    } else if (command == "draw") {
        // How often the frames of a screen in memory are drawn from now on, one in N; a shot or a layout draws its own.
        double every = 0;
        if (!number(every) || every < 1 || !noMore())
            return Fail("draw takes how many frames go to one drawn");
        Service<Screen>().SetDrawEvery(static_cast<int>(every));
    } else if (command == "misfits") {
        if (!noMore())
            return Fail("misfits takes nothing");
        PrintMisfits();
    } else if (command == "level") {
        if (!noMore())
            return Fail("level takes nothing");
        return StartLevel();
    } else if (command == "win" || command == "lose") {
        std::string what;
        words >> what;
        if (!noMore() || (!what.empty() && what != "page"))
            return Fail(fmt::format("{} takes at most the word page", command));
        if (!what.empty())
            return PlayClassic(command == "win", ClassicGoal::Page);
        return command == "win" ? PlayToWin() : PlayToLose();
    } else if (command == "swap") {
        // Alone: the winner's one swap. With the cells X Y and X Y: a drag between those two.
        std::vector<double> cells;
        for (double value = 0; words >> value;)
            cells.push_back(value);
        if (!words.eof() || (!cells.empty() && cells.size() != 4))
            return Fail("swap takes nothing, or the cells X Y and X Y");
        if (cells.empty())
            return PlayClassic(true, ClassicGoal::Swap);
        return SwapCells({static_cast<int32_t>(cells[0]), static_cast<int32_t>(cells[1])},
                         {static_cast<int32_t>(cells[2]), static_cast<int32_t>(cells[3])});
    } else if (command == "settle") {
        std::string until;
        words >> until;
        if (!noMore())
            return Fail("settle takes at most a control's name");
        return Settle(until);
    } else if (command == "guide") {
        if (!noMore())
            return Fail("guide takes nothing");
        return FollowGuide();
    } else if (command == "play") {
        if (!noMore())
            return Fail("play takes nothing");
        return Play();
    } else if (command == "popup") {
        std::string type;
        if (!(words >> type) || !noMore())
            return Fail("popup takes a popup type");
        return RequestPopup(type);
    } else if (command == "open") {
        std::string name;
        if (!(words >> name) || !noMore())
            return Fail("open takes a dialog name");
        return OpenDialog(name);
    } else if (command == "room") {
        double id = 0;
        if (!number(id) || !noMore())
            return Fail("room takes a number");
        return EnterRoom(static_cast<int>(id));
    } else if (command == "furnish") {
        double choice = 0;
        double spots = 0;
        if (!number(choice))
            return Fail("furnish takes a style and maybe a number of spots");
        // Without a number of spots, every spot.
        const bool some = number(spots);
        if (!noMore() || spots < 0)
            return Fail("furnish takes a style and maybe a number of spots");
        return Furnish(static_cast<int>(choice), some ? static_cast<int>(spots) : std::numeric_limits<int>::max());
    } else {
        return Fail(fmt::format("unknown command: {}", command));
    }
    return true;
}

void Driver::Frames(int count) {
    RunFrames(count);
}

void Driver::Seconds(double seconds) {
    Frames(static_cast<int>(std::lround(seconds * framesPerSecond)));
}

void Driver::Tap(Vec2 point) {
    Input& input = Service<Input>();
    input.Push(PointerEvent{0, PointerPhase::Began, point});
    Frames(1);
    input.Push(PointerEvent{0, PointerPhase::Ended, point});
    Frames(1);
}

void Driver::RightTap(Vec2 point) {
    Input& input = Service<Input>();
    input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Began, point, MouseButton::Right});
    Frames(1);
    input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Ended, point, MouseButton::Right});
    Frames(1);
}

void Driver::DoubleTap(Vec2 point) {
    Input& input = Service<Input>();
    for (int press = 0; press < 2; ++press) {
        input.Push(PointerEvent{0, PointerPhase::Began, point});
        input.Push(PointerEvent{0, PointerPhase::Ended, point});
    }
    Frames(1);
}

bool Driver::OpenDialog(const std::string& name) {
    // The version notices stand in front of the stack, outside it: they come as a script would bring them.
    const bool forced = name == ZMainVersionUpdateDialog::CompelTemplate;
    if (forced || name == ZMainVersionUpdateDialog::RecommendTemplate) {
        ZEventManager::Instance()->Send(GameEvents::GameVersionUpdate::Create(forced));
        Frames(1);
        return true;
    }
    // A share offer comes from the share logic with its text and composed picture, as the settings' share button
    // asks for one.
    if (name == ZMainShareDialog::DialogName) {
        ZEventManager::Instance()->Send(GameEvents::ShareNormal::Create(settingsShare));
        Frames(1);
        if (!ZUIManager::Instance() || !ZUIManager::Instance()->FindDialogByName(name))
            return Fail(fmt::format("open {}: the settings' share is not offered now", name));
        return true;
    }
    if (name == ZM3GameSuccessDialog::dialogName || name == ZM3_Level_Failed_Dialog::dialogName)
        return OpenClassicDialog(name);
    const Handle<ZGameDialogBase> dialog = ZLegacyDialogs::Open(name);
    if (!dialog)
        return Fail(fmt::format("open {}: no dialog of that name can be opened now", name));
    // A mail's details come with the mail that its row in the inbox hands them, and the inbox with the mail that its
    // opener hands it.
    if (const Handle<ZMainInboxDetailDialog> detail = dialog.As<ZMainInboxDetailDialog>())
        detail->Init(Handle<ZMainMailItem>(), MailWithGifts());
    if (const Handle<ZMainInboxDialog> inbox = dialog.As<ZMainInboxDialog>())
        inbox->Init({MailWithGifts()});
    Frames(1);
    return true;
}

bool Driver::RequestPopup(const std::string& type) {
    const std::optional<PopupType> popup = ParseEnum<PopupType>(type);
    if (!popup || !ZPopups::HasWindow(*popup) || !ZPopups::ShowAtHead(*popup, std::any{}))
        return Fail(fmt::format("popup {}: no window of that type can be opened now", type));
    Seconds(1);
    return true;
}

bool Driver::BuildBoard(int layoutId, int difficulty) {
    const Ref<M3LevelLayout> layout = M3LevelLayout::Load(layoutId);
    if (!layout)
        return Fail(fmt::format("board {}: the layout cannot be read", layoutId));
    const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
    if (!board)
        return Fail("board: the board cannot be made");
    board->SetLevelSource(layout, difficulty);
    Seconds(2);
    return true;
}

bool Driver::TapTile(int tileId) {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!board || !board->m_GameCamera)
        return Fail("tile: there is no board");
    for (const Ref<M3Item>& item : board->m_LeftItemList)
        if (item->ID == tileId && item->m_ItemView) {
            const Vec2 point = board->m_GameCamera->WorldToScreen(item->m_ItemView->GetObject()->Position());
            Tap(point);
            return true;
        }
    return Fail(fmt::format("tile {}: no such tile on the board", tileId));
}

bool Driver::StartLevel() {
    const Handle<ZEventManager> bus = ZEventManager::Instance();
    if (!bus)
        return Fail("level: the game has no event bus yet");
    // The request that the home screen's play button makes.
    bus->Send(GameEvents::Tile::TilePrepare::Create(LevelDataModel::Instance().MaxUnlockedLevelId()));
    if (!AwaitBoard()) {
        const Handle<M3GameManager> board = M3GameManager::Instance();
        return Fail(fmt::format("level: no board took taps within {} seconds ({})", longestWait,
                                !board                                ? "there is no board"
                                : board->IsPause()                    ? "the board is paused"
                                : !CurrentPopup().empty()             ? "a window is open: " + CurrentPopup()
                                : CurrentScreen() == "Loading_Dialog" ? "the loading screen stays"
                                                                      : "no tile is free"));
    }
    return true;
}

bool Driver::AwaitBoard() {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; frame <= limit; ++frame) {
        const Handle<M3GameManager> board = PlayableBoard();
        if (board && !FreeTiles(*board).empty())
            return true;
        Frames(1);
    }
    return false;
}

bool Driver::TapTileAt(const Ref<M3Item>& item) {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!board || !item || !item->m_ItemView)
        return false;
    Tap(board->m_GameCamera->WorldToScreen(item->m_ItemView->GetObject()->Position()));
    Frames(framesBetweenTaps);
    return true;
}

namespace {

// The classic session on screen, if one runs.
Ref<ZEraseMapController> ClassicSession() {
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Ref<ZEraseMapController> controller = manager ? manager->eraseController() : nullptr;
    return controller && controller->eraseMapBoard() ? controller : nullptr;
}

// The board waits for a swap: nothing moves on it and no window is over it.
bool ClassicBoardAwaits(const ZEraseMapController& controller) {
    const Handle<ZEraseMapBoard>& board = controller.eraseMapBoard();
    return controller.canOperate() && controller.isWaitingForInput() && !board->isMoving() &&
           !board->animPlayer()->isRunning() && CurrentPopup().empty();
}

} // namespace

bool Driver::OpenClassicDialog(const std::string& name) {
    // Long enough for a shot, as a lost level's banner would stay before the windows that follow it.
    constexpr float bannerSeconds = 2;
    const Ref<ZEraseMapController> controller = ClassicSession();
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!controller || !dialogs)
        return Fail(fmt::format("open {}: no classic level is on screen", name));
    const Handle<ZGameDialogBase> dialog = dialogs->PushDialog(name);
    if (const Handle<ZM3GameSuccessDialog> success = dialog.As<ZM3GameSuccessDialog>()) {
        success->Init(controller.get());
    } else if (const Handle<ZM3_Level_Failed_Dialog> banner = dialog.As<ZM3_Level_Failed_Dialog>()) {
        const Ref<ZUserData> player = ZGameRuntime::UserData();
        const bool unlimited = player && player->ZEnergyData && player->ZEnergyData->hasUnlimitedEnergy();
        banner->Init(bannerSeconds, unlimited, {});
    } else {
        return Fail(fmt::format("open {}: the dialog did not come", name));
    }
    Frames(1);
    return true;
}

bool Driver::ShowClassicPages(const std::vector<std::string>& files) {
    std::vector<Ref<ZEraseMapData>> pages;
    for (const std::string& file : files) {
        std::ifstream stream(file);
        if (!stream)
            return Fail(fmt::format("classic {}: the page cannot be read", file));
        const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        try {
            pages.push_back(ZEraseMapData::LoadPage(text));
        } catch (const std::exception& error) {
            return Fail(fmt::format("classic {}: {}", file, error.what()));
        }
    }
    // The request that the pre-game's Play makes, so that the level's rules (energy, continues, rewards) own the
    // session as they own one that a player starts.
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(GameEvents::ErasePlayLevel::Create(player ? player->GetLevel() : 1, pages, {}));
    Frames(1);
    if (!ClassicSession())
        return Fail("classic: the level's rules did not start the pages (is the player short of energy?)");
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; frame <= limit; ++frame) {
        if (const Ref<ZEraseMapController> controller = ClassicSession(); controller && ClassicBoardAwaits(*controller))
            return true;
        Frames(1);
    }
    return Fail(fmt::format("classic: the board did not await the player within {} seconds", longestWait));
}

bool Driver::DragCells(const ZCoordinate& from, const ZCoordinate& to) {
    const Ref<ZEraseMapController> controller = ClassicSession();
    const Handle<ZUICamera> ui = ZUICamera::Instance();
    const Handle<Camera> camera = ui ? ui->UICamera() : nullptr;
    if (!controller || !camera)
        return false;
    const Handle<ZEraseMapBoard>& board = controller->eraseMapBoard();
    Drag(camera->WorldToScreen(board->Coordinate2WordPos(from)), camera->WorldToScreen(board->Coordinate2WordPos(to)));
    return true;
}

bool Driver::SwapCells(const ZCoordinate& from, const ZCoordinate& to) {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; frame <= limit; ++frame) {
        const Ref<ZEraseMapController> controller = ClassicSession();
        if (!controller)
            return Fail("swap: no classic board is on screen");
        if (ClassicBoardAwaits(*controller)) {
            DragCells(from, to);
            return true;
        }
        Frames(1);
    }
    return Fail(fmt::format("swap: the board did not await a swap within {} seconds", longestWait));
}

bool Driver::PlayClassic(bool winning, ClassicGoal goal) {
    const char* verb = goal == ClassicGoal::Swap ? "swap" : winning ? "win" : "lose";
    ZMatch3::ZBotAI bot(true);
    const int limit = static_cast<int>(longestWait * 5 * framesPerSecond);
    int attempts = 1;
    for (int frame = 0; frame <= limit;) {
        const Ref<ZEraseMapController> controller = ClassicSession();
        if (!controller)
            return Fail(fmt::format("{}: no classic board is on screen", verb));
        if (controller->state() == ZEraseMapController::State::ENDED && !controller->isEndPending() &&
            (goal != ClassicGoal::Level || !controller->eraseRuntime()->HasNextPage())) {
            if (goal == ClassicGoal::Swap)
                return Fail("swap: the level has ended");
            // A coin page has no target to reach: its clock ends it, and it pays the coins collected.
            const ZEraseGoal& reached = controller->eraseRuntime()->goal();
            const bool won = reached.IsCoinGoal() || reached.IsTargetFinished();
            // The banner between two pages closes by itself soon after it has opened: it is left on screen.
            Seconds(goal == ClassicGoal::Page && won && controller->eraseRuntime()->HasNextPage() ? pageEndSeconds
                                                                                                  : settleSeconds);
            // A winner who lost the level plays it again, as the restart window offers.
            if (!won && winning && goal == ClassicGoal::Level && attempts < winAttempts) {
                if (!PlayClassicAgain(controller))
                    return Fail("win: the classic level could not be played again after a loss");
                ++attempts;
                frame = 0;
                continue;
            }
            if (won != winning)
                return Fail(fmt::format("{}: the level was {} on the way", verb, won ? "won" : "lost"));
            return true;
        }
        if (!ClassicBoardAwaits(*controller)) {
            // A coin level opens on the choice of its coin multiplier, which a player takes free at x1, and its
            // clock ends in the offer of more time, which a player passes to take the coins collected.
            const char* answer = controller->isEndPending() ? classicPassButton : classicFreeMultiplierButton;
            if (const std::optional<TapTarget> button = Service<TapTargets>().Find(answer); button && frame % 30 == 0)
                Tap(button->point);
            Frames(1);
            ++frame;
            continue;
        }
        // A winner plays the bot's best swap; a loser the first swap that the possible-move search finds.
        std::optional<ZCoordinate> from;
        std::optional<ZCoordinate> to;
        bot.Init(*controller->eraseFlow());
        if (const auto move = winning ? bot.GetMove() : std::nullopt; move && move->type == ZMatch3::AIMoveType::SWAP)
            from = move->coFrom, to = move->coTo;
        if (!from)
            for (const auto& move : bot.AllPossibleMoves())
                if (move.type == ZMatch3::AIMoveType::SWAP) {
                    from = move.coFrom, to = move.coTo;
                    break;
                }
        if (!from || !DragCells(*from, *to)) {
            Frames(1);
            ++frame;
            continue;
        }
        // The chain that the swap sets off is left running.
        if (goal == ClassicGoal::Swap)
            return true;
        frame += dragFrames + 2;
    }
    return Fail(fmt::format("{}: the classic {} did not end within {} seconds", verb,
                            goal == ClassicGoal::Level ? "level" : "page", longestWait * 5));
}

bool Driver::PlayClassicAgain(const Ref<ZEraseMapController>& lost) {
    // The continue window that offers more moves is passed; the restart window that follows plays the level again
    // for energy, which a player without any waits for.
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    TapTargets& targets = Service<TapTargets>();
    // A page that ends short of the level's goals may still lead to another page, with no window over the board:
    // then the level goes on.
    constexpr int framesToGoOn = 90;
    for (int frame = 0, bare = 0; !targets.Find(classicReplayButton); ++frame) {
        const Ref<ZEraseMapController> session = ClassicSession();
        bare = targets.Find(classicPassButton) ? 0 : bare + 1;
        if (session && session->state() != ZEraseMapController::State::ENDED && bare >= framesToGoOn)
            return true;
        if (frame > limit)
            return Fail("win: no restart window followed the lost classic level: " +
                        Service<StateReport>().Collect().dump());
        if (const std::optional<TapTarget> close = targets.Find(classicPassButton); close && frame % 30 == 0)
            Tap(close->point);
        Frames(1);
    }
    if (!AwaitEnergy())
        return Fail("win: no energy came back for the lost classic level");
    for (int frame = 0; frame <= limit; ++frame) {
        if (const Ref<ZEraseMapController> next = ClassicSession(); next && next != lost)
            return true;
        if (const std::optional<TapTarget> play = targets.Find(classicReplayButton); play && frame % 30 == 0)
            Tap(play->point);
        Frames(1);
    }
    return Fail("win: the restart window's play started no classic level");
}

bool Driver::AwaitEnergy() {
    const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    const int energyToPlay = std::max(1, settings ? settings->EnterLife : 1);
    for (double waited = 0; PlayerEnergy() < energyToPlay; waited += energyWaitStep) {
        if (waited >= longestEnergyWait)
            return false;
        Seconds(energyWaitStep);
    }
    return true;
}

bool Driver::PlayToWin() {
    if (ClassicSession())
        return PlayClassic(true);
    for (int attempt = 0; attempt < winAttempts; ++attempt) {
        if (!PlayUntil({"Tile_Win"}, true))
            return false;
        if (CurrentPopup() == "Tile_Win")
            return true;
        // Lost: give the attempt up and play it again.
        if (!TapUntilPopup("close", "Tile_Replay"))
            return Fail("win: the failed window did not lead to the replay window");
        // The window shows the button that the energy left allows once it has opened.
        Seconds(settleSeconds);
        const bool energy = Service<TapTargets>().Find(replayButton).has_value();
        if (energy && (!TapUntilPopup(replayButton, "") || !AwaitBoard()))
            return Fail("win: the replay window's retry did not lead to a board");
        const bool replayed = energy || PlayAgainWithoutEnergy();
        if (!replayed)
            return Fail("win: the level could not be played again after a loss");
    }
    return Fail(fmt::format("win: the level was lost {} times", winAttempts));
}

bool Driver::PlayAgainWithoutEnergy() {
    // The replay asks for gems once the energy is spent. A player with none to spare leaves, and the play button at
    // home offers an advert for the energy; without one, the player waits at home until the energy has come back.
    if (!TapUntilPopup(replayCloseButton, ""))
        return Fail("win: the replay window did not close");
    // Leaving shows an advert first, which a player in a hurry closes.
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; M3GameManager::Instance(); ++frame) {
        if (frame > limit)
            return Fail("win: the level that was left stays on screen: " + Service<StateReport>().Collect().dump());
        if (const std::optional<TapTarget> close = Service<TapTargets>().Find(closeAdvertButton);
            close && frame % 30 == 0)
            Tap(close->point);
        Frames(1);
    }
    // Home again, the windows that a return home brings (the energy window among them) come one after another.
    std::optional<TapTarget> play;
    for (int looks = 0; !(play = Service<TapTargets>().Find(playButton)); ++looks) {
        if (looks == mostLooksForPlay)
            return Fail("win: the home screen shows no play button after the level was left: " +
                        Service<StateReport>().Collect().dump());
        if (!Settle())
            return false;
        Seconds(settleSeconds);
    }
    Tap(play->point);
    Seconds(answerSeconds);
    if (CurrentPopup() == advertEnergyPopup) {
        const std::optional<TapTarget> refill = Service<TapTargets>().Find(advertEnergyButton);
        if (!refill)
            return Fail("win: the advert for energy offers no button");
        Tap(refill->point);
        if (!Until(watchAdvertButton))
            return false;
        Tap(Service<TapTargets>().Find(watchAdvertButton)->point);
        // The level loads once the advert's window has gone.
        for (int looks = 0; looks < mostLooksForPlay; ++looks) {
            if (!Settle())
                return false;
            if (WhatAwaits() == Awaiting::Board)
                return true;
            Seconds(settleSeconds);
        }
        return Fail("win: the advert's energy started no level: " + Service<StateReport>().Collect().dump());
    }
    if (!Settle() || !AwaitEnergy() || !Play() || WhatAwaits() != Awaiting::Board)
        return Fail("win: the level did not start again once the energy had come back");
    return true;
}

int Driver::PlayerEnergy() const {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player && player->ZEnergyData ? player->ZEnergyData->curValue() : 0;
}

bool Driver::PlayToLose() {
    if (ClassicSession())
        return PlayClassic(false);
    // Three kinds or fewer always make a triple within seven seats: such a level cannot be lost.
    if (const Handle<M3GameManager> board = M3GameManager::Instance(); board && AwaitBoard()) {
        const size_t kinds = KindsLeft(*board);
        if (kinds < minimumKindsToLose)
            return Fail(fmt::format("lose: level {} deals {} kinds of tile, too few to fill the bar without a triple",
                                    LevelDataModel::Instance().CurrLevelID(), kinds));
    }
    if (!PlayUntil({"Tile_Failed"}, false))
        return false;
    if (CurrentPopup() != "Tile_Failed")
        return Fail(fmt::format("lose: the level ended with {} instead", CurrentPopup()));
    return true;
}

bool Driver::PlayUntil(const std::vector<std::string>& ends, bool winning) {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    // Whether a loser's last tap was made without a line of taps that loses.
    bool unplanned = false;
    for (int frame = 0; frame <= limit;) {
        const std::string popup = CurrentPopup();
        if (std::find(ends.begin(), ends.end(), popup) != ends.end() || popup == "Tile_Failed")
            return true;
        if (!winning && popup == "Tile_Win")
            return Fail(unplanned ? "lose: the level cannot be lost: no order of taps on its tiles filled the bar "
                                    "without a triple, and it was won"
                                  : "lose: the level was won on the way");
        // A tutorial step on the way (the first level's guide, the second level's first loss) is read and tapped
        // away as a player would.
        if (TutorialAwaitsTap()) {
            Tap(Vec2(Service<Screen>().Size()) / 2.f);
            Seconds(answerSeconds);
            frame += static_cast<int>(answerSeconds * framesPerSecond);
            continue;
        }
        const Handle<M3GameManager> board = PlayableBoard();
        // A loser plans with the bar at rest: tiles on their way to it or back count once they land.
        const bool planning = board && (winning || !board->Banner().IsExistFlyingItem());
        bool planned = true;
        const Ref<M3Item> tile = planning ? (winning ? WinningTile(*board) : LosingTile(*board, planned)) : nullptr;
        if (tile)
            unplanned = !planned;
        if (tile && TapTileAt(tile)) {
            frame += framesBetweenTaps;
        } else {
            Frames(1);
            ++frame;
        }
    }
    return Fail(fmt::format("{}: the level did not end within {} seconds", winning ? "win" : "lose", longestWait));
}

bool Driver::TapUntilPopup(const std::string& control, const std::string& popup) {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; frame <= limit; ++frame) {
        if (frame > 0 && CurrentPopup() == popup)
            return true;
        if (const std::optional<TapTarget> target = Service<TapTargets>().Find(control); target && frame % 30 == 0)
            Tap(target->point);
        Frames(1);
    }
    return false;
}

void Driver::Drag(Vec2 from, Vec2 to) {
    Input& input = Service<Input>();
    input.Push(PointerEvent{0, PointerPhase::Began, from});
    Frames(1);
    for (int step = 1; step <= dragFrames; ++step) {
        input.Push(PointerEvent{0, PointerPhase::Moved, glm::mix(from, to, float(step) / dragFrames)});
        Frames(1);
    }
    input.Push(PointerEvent{0, PointerPhase::Ended, to});
    Frames(1);
}

void Driver::Back() {
    Input& input = Service<Input>();
    input.Push(KeyEvent{Key::Back, true});
    Frames(1);
    input.Push(KeyEvent{Key::Back, false});
    Frames(1);
}

void Driver::Type(const std::string& text) {
    Service<Input>().Push(TextEvent{text, false});
    Frames(1);
}

bool Driver::Until(const std::string& name) {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; frame <= limit; ++frame) {
        if (FindObject(name) || Service<TapTargets>().Find(name))
            return true;
        Frames(1);
    }
    return Fail(fmt::format("until {}: it did not show within {} seconds", name, longestWait));
}

std::optional<Driver::Awaiting> Driver::WhatAwaits() const {
    const Json state = Service<StateReport>().Collect();
    const std::string screen = state.value("screen", "");
    if (!state.value("popup", "").empty())
        return std::nullopt;
    if (screen == homeScreen && Service<TapTargets>().Find(playButton))
        return Awaiting::Home;
    if (screen == levelScreen && M3GameManager::Instance())
        return Awaiting::Board;
    // A classic board waits once nothing moves on it.
    if (const Ref<ZEraseMapController> classic = ClassicSession(); classic && ClassicBoardAwaits(*classic))
        return Awaiting::Board;
    return std::nullopt;
}

bool Driver::FollowGuide() {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    for (int frame = 0; frame <= limit; ++frame) {
        if (TileGuideShows()) {
            const Handle<M3GameManager> board = PlayableBoard();
            if (const Ref<M3Item> tile = board ? WinningTile(*board) : nullptr; tile && TapTileAt(tile))
                return true;
        }
        const Handle<ZIntroBase> step = RunningTutorialStep();
        const Handle<ZIntroDialog> bubble = step ? step->Bubble() : nullptr;
        if (const std::optional<Vec2> guide = GuideTarget(); guide && !(bubble && bubble->BlockTouch())) {
            Tap(*guide);
            return true;
        }
        // A guide that lets every touch through still points at what it highlights.
        if (const Handle<ZIntroMask> mask = step ? step->Mask() : nullptr;
            mask && step->IsExecuted() && !step->IsFinished() && !mask->IsBlockTouch &&
            mask->GetObject()->IsActiveInHierarchy() && !mask->IsSteppedAside()) {
            if (const Rect lit = mask->MaskRectValue(); lit.width > 0 && lit.height > 0) {
                Tap(Centre(lit));
                return true;
            }
        }
        Frames(1);
    }
    return Fail(fmt::format("guide: no guide pointed anywhere within {} seconds", longestWait));
}

bool Driver::Settle(const std::string& until) {
    const int limit = static_cast<int>(longestWait * framesPerSecond);
    // A step that three taps on its target do not end has a target that takes no tap; a fourth on the shade would
    // give the guide up and hide that.
    constexpr int mostTapsOnAStep = 3;
    const ZIntroBase* followed = nullptr;
    int tapsOnStep = 0;
    double choiceWaited = 0;
    SettleAnswers memory;
    for (int frame = 0; frame <= limit;) {
        if (!until.empty() && Service<TapTargets>().Find(until))
            return true;
        // A guide on the board's tiles: one of the tiles it names, as the play commands choose.
        if (TileGuideShows()) {
            const Handle<M3GameManager> board = PlayableBoard();
            if (const Ref<M3Item> tile = board ? WinningTile(*board) : nullptr; tile && TapTileAt(tile)) {
                frame += framesBetweenTaps;
                continue;
            }
        }
        if (const std::optional<Vec2> guide = GuideTarget()) {
            // The guide's bubble takes every touch while it plays itself in.
            const Handle<ZIntroBase> step = RunningTutorialStep();
            if (const Handle<ZIntroDialog> bubble = step->Bubble(); bubble && bubble->BlockTouch()) {
                Frames(1);
                ++frame;
                continue;
            }
            if (step.Get() == followed && ++tapsOnStep > mostTapsOnAStep)
                return Fail(fmt::format("settle: the guide's step {} stays after {} taps at {} {}", step->stepName,
                                        mostTapsOnAStep, guide->x, guide->y));
            if (step.Get() != followed) {
                followed = step.Get();
                tapsOnStep = 1;
            }
            Tap(*guide);
            Seconds(answerSeconds);
            frame += static_cast<int>(answerSeconds * framesPerSecond);
            continue;
        }
        if (until.empty() && WhatAwaits()) {
            // The home screen slides its controls in, and the board deals its tiles; let both come to rest.
            Seconds(settleSeconds);
            if (WhatAwaits() && !GuideTarget() && !TileGuideShows())
                return true;
            continue;
        }
        Json state = Service<StateReport>().Collect();
        const std::string popup = state.value("popup", "");
        // The errors logged so far are no part of where the game stands.
        state.erase("errors");
        memory.See(state.dump(), TopWindow());
        if (!popup.empty()) {
            // Popups, stories and tutorial steps are answered the way a player in a hurry would; a window that
            // offers one control only (a result that closes on a tap) gets a tap on it.
            const std::vector<TapTarget> controls = Service<TapTargets>().List();
            bool answered = AnswerFirstOf(answers, memory);
            choiceWaited = popup == choicePopup ? choiceWaited + answerSeconds : 0;
            if (!answered && choiceWaited > choicePatience) {
                answered = TapFirstOf(choiceAnswers);
                if (!answered) {
                    // The list's items come last to first.
                    const auto style = std::find_if(controls.rbegin(), controls.rend(),
                                                    [](const TapTarget& target) { return target.name == choiceStyle; });
                    answered = style != controls.rend();
                    if (answered)
                        Tap(style->point);
                }
            }
            if (!answered) {
                if (controls.size() == 1)
                    Tap(controls.front().point);
                else
                    Back();
            }
            Seconds(answerSeconds);
            frame += static_cast<int>(answerSeconds * framesPerSecond);
            continue;
        }
        if (TapFirstOf(signInAnswers) || AnswerFirstOf(answers, memory)) {
            Seconds(answerSeconds);
            frame += static_cast<int>(answerSeconds * framesPerSecond);
            continue;
        }
        if (const std::optional<TapTarget> buy = Service<TapTargets>().Find(bubbleBuyButton)) {
            // Beside the bubble's button: the middle of the screen's edge farthest from it.
            const Vec2 screen = Service<Screen>().Size();
            const std::array<Vec2, 4> edges{
                {{screen.x / 2, 1}, {screen.x / 2, screen.y - 1}, {1, screen.y / 2}, {screen.x - 1, screen.y / 2}}};
            Tap(*std::ranges::max_element(edges, {}, [&buy](Vec2 edge) { return glm::distance(edge, buy->point); }));
            Seconds(answerSeconds);
            frame += static_cast<int>(answerSeconds * framesPerSecond);
            continue;
        }
        if (TapFirstOf(decorationDone)) {
            Seconds(answerSeconds);
            frame += static_cast<int>(answerSeconds * framesPerSecond);
            continue;
        }
        Frames(1);
        ++frame;
    }
    if (!until.empty())
        return Fail(fmt::format("settle {}: it could not be tapped within {} seconds", until, longestWait));
    return Fail(fmt::format("settle: neither the home nor a board awaited the player within {} seconds", longestWait));
}

void Driver::SettleAnswers::See(std::string now, Handle<Object> top) {
    state = std::move(now);
    window = std::move(top);
}

bool Driver::SettleAnswers::Here(const Answer& other) const {
    // A window that has closed is nowhere.
    return other.state == state && other.window && other.window.Get() == window.Get();
}

bool Driver::SettleAnswers::MayGive(std::string_view answer) {
    const auto same = [&](const Answer& other) { return Here(other) && other.answer == answer; };
    if (std::ranges::any_of(circles, same))
        return false;
    // The last answer given here: every answer after it was given elsewhere.
    const auto last = std::find_if(given.rbegin(), given.rend(), [&](const Answer& other) { return Here(other); });
    if (last == given.rend() || last->answer != answer)
        return true;
    const bool cameBack = last != given.rbegin();
    const auto stillRun = std::find_if_not(given.rbegin(), given.rend(), same) - given.rbegin();
    if (!cameBack && stillRun < mostAnswersInAStillState)
        return true;
    circles.push_back({state, window, std::string(answer)});
    return false;
}

void Driver::SettleAnswers::Gave(std::string_view answer) {
    given.push_back({state, window, std::string(answer)});
}

Handle<Object> Driver::TopWindow() {
    if (const Handle<KTGameRoot> root = FindComponent<KTGameRoot>();
        root && root->GetContext() && root->GetContext()->Injection().IsBound<PopupManagerModel>())
        if (const Handle<PopupView> popup = root->GetContext()->Injection().Get<PopupManagerModel>()->GetCurrentPopup())
            return popup;
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        if (const Handle<ZGameDialogBase> top = dialogs->GetTop())
            return top;
    if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance())
        if (const Handle<ZViewDialog> top = dialogs->GetTop())
            return top;
    return nullptr;
}

bool Driver::AnswerFirstOf(std::span<const std::string_view> names, SettleAnswers& memory) {
    for (std::string_view name : names)
        if (const std::optional<TapTarget> target = Service<TapTargets>().Find(std::string(name));
            target && memory.MayGive(name)) {
            memory.Gave(name);
            Tap(target->point);
            return true;
        }
    return false;
}

bool Driver::TapFirstOf(std::span<const std::string_view> names) {
    for (std::string_view name : names)
        if (const std::optional<TapTarget> target = Service<TapTargets>().Find(std::string(name))) {
            Tap(target->point);
            return true;
        }
    return false;
}

bool Driver::Play() {
    if (!Settle())
        return false;
    // A guide that points at the play button has had it pressed already.
    if (WhatAwaits() == Awaiting::Board)
        return true;
    if (WhatAwaits() != Awaiting::Home)
        return Fail("play: the home screen does not await the player");
    const std::optional<TapTarget> button = Service<TapTargets>().Find(playButton);
    if (!button)
        return Fail("play: the home screen shows no play button");
    Tap(button->point);
    return Settle();
}

void Driver::Monkey(int count) {
    // Mostly live controls; otherwise anywhere on the screen.
    constexpr float onControls = 0.8f;
    constexpr float dragShare = 0.2f;
    constexpr float longestPause = 0.5f;
    const Vec2 screen = Service<Screen>().Size();
    for (int i = 0; i < count; ++i) {
        bool quitting = false;
        const std::vector<TapTarget> targets = HarmlessControls(quitting);
        const float choice = random.Value();
        if (!targets.empty() && (choice < onControls || quitting))
            Tap(targets.at(random.Range(0, static_cast<int>(targets.size()))).point);
        else if (choice < onControls + dragShare * (1 - onControls) * 5)
            Drag({random.Range(0.f, screen.x), random.Range(0.f, screen.y)},
                 {random.Range(0.f, screen.x), random.Range(0.f, screen.y)});
        else
            Tap({random.Range(0.f, screen.x), random.Range(0.f, screen.y)});
        Seconds(random.Range(0.f, longestPause));
    }
}

namespace {

// The controls that start a level or go on with one, which a careless player still finds often.
constexpr std::string_view playingControls[] = {playButton, "play", "continue", "Retry", "next"};

// The shares of a careless player's inputs, out of their sum; a board in play takes its own share first.
enum class RandomKind { Control, Anywhere, Drag, Back, RightTap, Wait };
constexpr std::pair<RandomKind, int> randomShares[] = {{RandomKind::Control, 50}, {RandomKind::Anywhere, 18},
                                                       {RandomKind::Drag, 10},    {RandomKind::Back, 8},
                                                       {RandomKind::RightTap, 4}, {RandomKind::Wait, 10}};
constexpr float boardShare = 0.5f;
constexpr float playingShare = 0.3f;
// How often a move on the board is one that plays well rather than one picked blindly.
constexpr float thoughtfulShare = 0.6f;
constexpr float longestPause = 0.4f;
constexpr float longestWaitInput = 3.f;

} // namespace

bool Driver::RandomInputs(int count) {
    for (int input = 1; input <= count; ++input) {
        RandomInput();
        if (const std::optional<std::string> fault = Fault())
            return Fail(fmt::format("random: after input {} of {}: {}", input, count, *fault));
        if (Service<Application>().IsQuitRequested())
            return Fail(fmt::format("random: input {} of {} quit the game", input, count));
    }
    return true;
}

void Driver::RandomInput() {
    if (random.Value() < boardShare && RandomBoardInput())
        return;
    // A tap anywhere must not land on the button that quits, so while one shows only the other controls are tapped.
    bool quitting = false;
    const std::vector<TapTarget> targets = HarmlessControls(quitting);
    int total = 0;
    for (const auto& entry : randomShares)
        total += entry.second;
    int pick = random.Range(0, total);
    RandomKind kind = RandomKind::Wait;
    for (const auto& [candidate, share] : randomShares) {
        if (pick < share) {
            kind = candidate;
            break;
        }
        pick -= share;
    }
    if (quitting && (kind == RandomKind::Anywhere || kind == RandomKind::Drag || kind == RandomKind::RightTap))
        kind = RandomKind::Control;
    const Vec2 screen = Service<Screen>().Size();
    const auto anywhere = [&] { return Vec2{random.Range(0.f, screen.x), random.Range(0.f, screen.y)}; };
    switch (kind) {
    case RandomKind::Control: {
        if (targets.empty()) {
            Back();
            break;
        }
        std::vector<TapTarget> playing;
        for (const TapTarget& target : targets)
            if (std::ranges::find(playingControls, target.name) != std::end(playingControls))
                playing.push_back(target);
        const std::vector<TapTarget>& from = !playing.empty() && random.Value() < playingShare ? playing : targets;
        const TapTarget& target = from.at(random.Range(0, static_cast<int>(from.size())));
        Log::Info(fmt::format("random: tap {} under {}", target.name, CurrentPopup()));
        Tap(target.point);
        break;
    }
    case RandomKind::Anywhere: Tap(anywhere()); break;
    case RandomKind::Drag: Drag(anywhere(), anywhere()); break;
    case RandomKind::Back:
        Log::Info(fmt::format("random: back under {}", CurrentPopup()));
        Back();
        break;
    case RandomKind::RightTap: RightTap(anywhere()); break;
    case RandomKind::Wait: Seconds(random.Range(0.f, longestWaitInput)); break;
    }
    Seconds(random.Range(0.f, longestPause));
}

// A tap on a free tile, or a swap of two neighbouring cells, while a board awaits one; false when none does.
bool Driver::RandomBoardInput() {
    const bool thoughtful = random.Value() < thoughtfulShare;
    if (const Ref<ZEraseMapController> controller = ClassicSession()) {
        if (!ClassicBoardAwaits(*controller))
            return false;
        std::optional<std::pair<ZCoordinate, ZCoordinate>> swap;
        if (thoughtful) {
            ZMatch3::ZBotAI bot(true);
            bot.Init(*controller->eraseFlow());
            std::vector<ZMatch3::ZBotAI::AIMove> moves = bot.AllPossibleMoves();
            std::erase_if(moves, [](const auto& move) { return move.type != ZMatch3::AIMoveType::SWAP; });
            if (!moves.empty()) {
                const auto& move = moves.at(random.Range(0, static_cast<int>(moves.size())));
                swap.emplace(move.coFrom, move.coTo);
            }
        }
        if (!swap) {
            const Ref<ZEraseMap>& map = controller->eraseMap();
            const ZCoordinate from(random.Range(0, map->width()), random.Range(0, map->height()));
            constexpr std::array<std::pair<int, int>, 4> sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
            const auto [dx, dy] = sides.at(random.Range(0, static_cast<int>(sides.size())));
            swap.emplace(from, ZCoordinate(from.x + dx, from.y + dy));
        }
        return DragCells(swap->first, swap->second);
    }
    const Handle<M3GameManager> board = PlayableBoard();
    if (!board || board->Banner().IsExistFlyingItem())
        return false;
    const std::vector<Ref<M3Item>> free = FreeTiles(*board);
    if (free.empty())
        return false;
    return TapTileAt(thoughtful ? WinningTile(*board) : free.at(random.Range(0, static_cast<int>(free.size()))));
}

std::optional<std::string> Driver::Fault() const {
    if (errors > 0)
        return fmt::format("{} error{} logged, the first: {}", errors, errors == 1 ? "" : "s", firstError);
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    if (!player || !player->GetData())
        return std::nullopt;
    const auto below = [](std::string_view what, int64_t value) -> std::optional<std::string> {
        if (value < 0)
            return fmt::format("the player's {} stand at {}", what, value);
        return std::nullopt;
    };
    if (auto fault = below("coins", player->GetCoins()))
        return fault;
    if (auto fault = below("gems", player->GetGems()))
        return fault;
    if (player->ZEnergyData)
        if (auto fault = below("energy", player->ZEnergyData->curValue()))
            return fault;
    if (player->m3UserData)
        for (const auto& [booster, count] : player->m3UserData->Data().booster)
            if (auto fault = below(fmt::format("{} boosters", booster), count))
                return fault;
    return std::nullopt;
}

// Opens the rooms up to this one, as if each before it had been finished, and enters it.
bool Driver::EnterRoom(int roomId) {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = player ? player->ownedHouses : nullptr;
    const Ref<Config::RoomConfig::Row> row = Config::Table<Config::RoomConfig>::FindBy_Id(roomId);
    if (!houses || !row)
        return Fail(fmt::format("room {}: no such room or no player", roomId));
    constexpr int mostRooms = 50;
    for (int opened = 0; !houses->getUnlockedRoom(row); ++opened) {
        const Ref<ZRoomData> newest = houses->newestRoom();
        if (opened == mostRooms || !newest || !houses->setCurrentRoom(newest->entry()))
            return Fail(fmt::format("room {}: it cannot be opened", roomId));
        if (!houses->currentHouse()->addRoom(true))
            houses->tryUnlockHouse();
    }
    houses->setCurrentRoom(row);
    ZEventManager::Instance()->Send(GameEvents::GameToHome::Create(false, false, {}, {}, ToHomeType::None));
    Seconds(2);
    return true;
}

// Buys the first spots of the current room and places the given style in each, or the free one where it has none.
bool Driver::Furnish(int choice, int spots) {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const Ref<ZHouseData> house = player && player->ownedHouses ? player->ownedHouses->currentHouse() : nullptr;
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    if (!room)
        return Fail("furnish: there is no room");
    for (const Ref<ZFurnitureGroupData>& group : room->furnitureGroups()) {
        if (spots-- == 0)
            break;
        group->unlock(false);
        group->decorate(false);
        const std::vector<int32_t> choices = group->availableSelectShowIds();
        if (!choices.empty())
            group->decorateWith(std::count(choices.begin(), choices.end(), choice) ? choice : choices.front());
    }
    ZEventManager::Instance()->Send(GameEvents::GameToHome::Create(false, false, {}, {}, ToHomeType::None));
    Seconds(2);
    return true;
}

void Driver::PrintTexts(const std::string& path) {
    Json texts = Json::array();
    for (const Handle<UiText>& text : FindComponents<UiText>()) {
        const std::string at = text->GetObject()->Path();
        if (at == path || at.ends_with("/" + path))
            texts.push_back(text->text);
    }
    out << texts.dump() << '\n';
    out.flush();
}

void Driver::PrintMisfits() {
    Json misfits = Json::array();
    const auto check = [&](const std::string& path, const std::string& text, const TextLayout& layout, Vec2 box) {
        if (const char* why = MisfitReason(text, layout, box))
            misfits.push_back({{"path", path}, {"text", text}, {"why", why}, {"scale", layout.scale}});
    };
    Stage& stage = CurrentStage();
    for (Container* layer : {&stage.Root(), &stage.PopupLayer()})
        VisitShownTextFields(*layer, "", [&](const TextField& field, const std::string& path) {
            if (const std::string shown = field.ShownText(); !shown.empty() && field.Size().x > 0)
                check(path, shown, field.Layout(), field.Size());
        });
    for (const Handle<UiText>& text : FindComponents<UiText>()) {
        const Handle<SceneObject> object = text->GetObject();
        const Vec2 box = RectOf(*object).Size();
        if (object->IsActiveInHierarchy() && text->IsEnabled() && text->color.a > 0 && !text->text.empty() && box.x > 0)
            check(object->Path(), text->text, text->Layout(), box);
    }
    out << misfits.dump() << '\n';
    out.flush();
}

void Driver::PrintLayout(const std::string& name) {
    Screen& screen = Service<Screen>();
    const Vec2 size(screen.Size());
    // The stage and the canvases take the screen's size as they draw: one that has not drawn on this screen yet is
    // laid out by a frame drawn here.
    const std::vector<Handle<Canvas>> canvases = FindComponents<Canvas>();
    bool undrawn = CurrentStage().ScreenSize() != size;
    for (const Handle<Canvas>& canvas : canvases)
        undrawn = undrawn || (canvas->IsEnabled() && !IsHosted(*canvas) && canvas->ScreenSize() != size);
    if (undrawn)
        screen.Capture();
    const Rect whole{0, 0, size.x, size.y};
    std::vector<ShownPart> parts;
    std::map<std::string, int> seen;
    Stage& stage = CurrentStage();
    for (Container* layer : {&stage.Root(), &stage.PopupLayer()})
        for (int i = 0; i < layer->ChildCount(); ++i) {
            const Widget& window = layer->ChildAt(i);
            const std::string named = window.Name().empty() ? fmt::format("{}{}", layer->Name(), i) : window.Name();
            VisitShownWidgets(window, named, "", whole, seen, parts);
        }
    for (const Handle<Canvas>& canvas : canvases)
        if (canvas && canvas->IsEnabled() && !IsHosted(*canvas))
            VisitShownObjects(*canvas->GetObject(), "", "", true, whole, 1, whole, seen, parts);
    Json listed = Json::array();
    const auto tenth = [](float value) { return std::round(value * 10) / 10; };
    for (const ShownPart& part : parts)
        listed.push_back({part.window, part.path, tenth(part.shown.x), tenth(part.shown.y), tenth(part.shown.width),
                          tenth(part.shown.height), part.control ? 1 : 0});
    out << Json{{"layout", name}, {"screen", {size.x, size.y}}, {"parts", std::move(listed)}}.dump() << '\n';
    out.flush();
}

void Driver::PrintState() {
    Json state = Service<StateReport>().Collect();
    // The guide's step that shows now, for a script that follows the guide one step at a time, with where its hand
    // points and what it lights, in screen points from the bottom-left, while they show.
    if (const Handle<ZIntroBase> step = RunningTutorialStep(); step && step->IsExecuted() && !step->IsFinished()) {
        state["guide"] = step->stepName;
        const Handle<ZIntroDialog> bubble = step->Bubble();
        if (bubble && bubble->handRoot && bubble->handRoot->IsActiveInHierarchy()) {
            if (const Handle<Canvas> canvas = bubble->handRoot->GetComponentInParent<Canvas>())
                canvas->Layout();
            const Vec3 hand = bubble->handRoot->Position();
            state["hand"] = {hand.x, hand.y};
        }
        const Handle<ZIntroMask> mask = step->Mask();
        if (const Rect lit = mask ? mask->MaskRectValue() : Rect{}; lit.width > 0 && lit.height > 0)
            state["light"] = {lit.x, lit.y, lit.width, lit.height};
    }
    out << state.dump() << '\n';
    out.flush();
}
