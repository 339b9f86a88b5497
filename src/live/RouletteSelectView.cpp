/*
 * Runs the coin-multiplier wheel: the view draws it and reports clicks as signals, and the
 * mediator decides what they do. Each showing starts with ShowReady. A spin click asks for a
 * rewarded advert, and once it is watched a sector is drawn, its multiple stored and the light
 * sent round to it. The window's close is the one exit, and OnClosed works from the stored state
 * to settle which multiple goes out with AfterBonusGIft. The request kept in _open marks the step
 * as unfinished, so late or repeated answers find nothing left to do.
 */
#include "live/RouletteSelectView.h"

#include "core/ZEventManager.h"
#include "events/Tile.h"
#include "platform/base/Random.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/tables/Gifts.h"
#include "store/ZAdsManager.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Roulette.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

REGISTER_COMPONENT(RouletteSelectView);

namespace {

// The window's pages.
constexpr int readyPage = 0;
// These numbers are page indexes of the m_show controller, so they have to match the page order in
// the UI package.
constexpr int spinningPage = 1;
constexpr int collectPage = 2;
// The collect button's pages.
constexpr int leaveLook = 0;
// The close button serves twice: before the spin it leaves, after it the same button collects.
// Only its look changes, as both clicks go through leaveClicked.
constexpr int collectLook = 1;

// How a sector's multiple reads on the wheel.
std::string MultipleText(int32_t multiple) {
    return std::to_string(multiple) + "X";
}

// One sector has a dim and a lit version of both picture and label, which Light swaps together.
// The glow is separate and marks only the sector where the light has stopped.
struct SectorParts {
    Picture* dim;
    Picture* lit;
    Graph* glow;
    TextField* label;
    TextField* litLabel;
};

// The sectors from left to right.
std::array<SectorParts, RouletteSelectView::sectorCount> Sectors(Roulette::UI_RouletteSector& node) {
    // The entry index is the sector number used everywhere else, so this order must stay left to
    // right. The label nodes carry multiples in their names, but ShowReady overwrites their text
    // with the table's values.
    Roulette::UI_Sector& labels = *node.m_number;
    return {
        {{node.m_gray1.Get(), node.m_left2.Get(), node.m_effect1.Get(), labels.m_2X.Get(), labels.m_num2X.Get()},
         {node.m_gray2.Get(), node.m_left4.Get(), node.m_effect2.Get(), labels.m_4X.Get(), labels.m_num4X.Get()},
         {node.m_gray3.Get(), node.m_middle.Get(), node.m_effect3.Get(), labels.m_8X.Get(), labels.m_num8X.Get()},
         {node.m_gray4.Get(), node.m_right4.Get(), node.m_effect4.Get(), labels.m_4Xr.Get(), labels.m_num4Xr.Get()},
         {node.m_gray5.Get(), node.m_right2.Get(), node.m_effect5.Get(), labels.m_2xr.Get(), labels.m_num2Xr.Get()}}};
}

// Gives the usable rows in table order, at most five, passing over null ones. The labels and the
// draw both go through this function, so index 3 means the same row on the wheel and in the
// weights.
std::vector<Ref<Config::RouletteSelectConfig::Row>> SectorRows() {
    std::vector<Ref<Config::RouletteSelectConfig::Row>> rows;
    for (const Ref<Config::RouletteSelectConfig::Row>& row : Config::Table<Config::RouletteSelectConfig>::Rows())
        if (row && rows.size() < RouletteSelectView::sectorCount)
            rows.push_back(row);
    return rows;
}

void SendAfterBonusGift(int32_t multiple) {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(GameEvents::Tile::AfterBonusGIft::Create(multiple));
}

} // namespace

// RouletteSelectView

void RouletteSelectView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Roulette::UI_RouletteSector>() : nullptr;
    if (!node)
        return;
    // The view only passes clicks on. Whether a spin or an exit is allowed depends on state that
    // the mediator holds.
    SetOnClick(node->m_AdLUCK.Get(), {this, [this] { spinClicked.Dispatch(); }});
    SetOnClick(node->m_close.Get(), {this, [this] { leaveClicked.Dispatch(); }});
}

// Undoes whatever an earlier spin left behind: the page, the collect look, the hidden hint, the
// untouchable close button and the glow. Anything new that SpinTo or ShowCollect changes needs its
// reset here too.
void RouletteSelectView::ShowReady(const std::vector<int32_t>& multiples) {
    _step = {};
    _spinning = false;
    if (!node)
        return;
    node->m_title->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_TITLE"));
    node->m_message->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_MESSAGE"));
    node->m_hint->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_HINT"));
    node->m_AdLUCK->m_text->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_SPIN"));
    node->m_close->m_text->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_LEAVE"));
    node->m_close->m_ctrl_num->SetSelectedIndex(leaveLook);
    node->m_close->SetTouchable(true);
    node->m_AdRewardsButton->SetVisible(false);
    node->m_hint->SetVisible(true);
    node->m_show->SetSelectedIndex(readyPage);
    const auto sectors = Sectors(*node);
    for (size_t i = 0; i < sectors.size(); ++i) {
        // With fewer rows than sectors the rest stay blank: three rows leave sectors 3 and 4
        // without a label.
        const std::string label = i < multiples.size() ? MultipleText(multiples[i]) : std::string();
        sectors[i].label->SetText(label);
        sectors[i].litLabel->SetText(label);
    }
    // Without rows there is nothing to draw, so the spin button is disabled while leaving stays
    // possible.
    node->m_AdLUCK->SetGrayed(multiples.empty());
    node->m_AdLUCK->SetTouchable(!multiples.empty());
    Light(-1);
}

void RouletteSelectView::Light(int sector) {
    if (!node)
        return;
    const auto sectors = Sectors(*node);
    for (int i = 0; i < sectorCount; ++i) {
        const SectorParts& parts = sectors[static_cast<size_t>(i)];
        const bool lit = i == sector;
        parts.dim->SetVisible(!lit);
        parts.lit->SetVisible(lit);
        parts.label->SetVisible(!lit);
        parts.litLabel->SetVisible(lit);
        // The glow goes off on every step, so SpinTo has to switch it on after its last call to
        // Light.
        parts.glow->SetVisible(false);
    }
    node->m_pointer->SetVisible(sector >= 0);
    if (sector >= 0) {
        // Centres the pointer over the card and keeps its height. A card at x 100 that is 80 wide,
        // with a pointer 20 wide, gives 100 + (80 - 20) / 2 = 130.
        const Picture& card = *sectors[static_cast<size_t>(sector)].dim;
        const Vec2 at = card.Position();
        node->m_pointer->SetPosition(
            {at.x + (card.Size().x - node->m_pointer->Size().x) / 2, node->m_pointer->Position().y});
    }
}

// Shows a result that is already decided: the caller has drawn the sector, and the animation only
// leads the light there. Without a node it returns at once and `stopped` is not called.
void RouletteSelectView::SpinTo(int sector, int32_t multiple, Action stopped) {
    if (!node)
        return;
    _spinning = true;
    node->m_show->SetSelectedIndex(spinningPage);
    node->m_close->SetTouchable(false);
    node->m_hint->SetVisible(false);
    // Two full rounds and then on to the sector. For sector 3 that is 2 * 5 + 3 + 1 = 14 steps,
    // numbered 0 to 13, and the last lights 13 % 5 = 3.
    const int steps = spinRounds * sectorCount + sector + 1;
    // Each step a little longer than the one before, so the light slows down onto the drawn sector.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [this, steps, sector, multiple, stopped, weak = std::weak_ptr(step)](int taken) {
        Light(taken % sectorCount);
        if (taken + 1 >= steps) {
            // Cleared before ShowCollect makes the button touchable again, since the mediator
            // ignores a leave click while the wheel is spinning.
            _spinning = false;
            if (this->node)
                Sectors(*this->node)[static_cast<size_t>(sector)].glow->SetVisible(true);
            ShowCollect(multiple);
            stopped();
            return;
        }
        // The square keeps the early steps short and stretches the late ones. With 14 steps, the
        // wait after step 0 is 0.06 s and after step 12 about 0.26 s.
        const float progress = static_cast<float>(taken) / static_cast<float>(std::max(1, steps - 1));
        const float seconds = firstStepSeconds + (lastStepSeconds - firstStepSeconds) * progress * progress;
        // The function knows itself only weakly, because a strong reference would form a cycle
        // that is never freed. The pending timer's callback owns it and hands that ownership to
        // the next one.
        if (const auto next = weak.lock())
            _step = Delay(seconds, [next, taken] { (*next)(taken + 1); });
    };
    _step = Delay(firstStepSeconds, [step] { (*step)(0); });
}

void RouletteSelectView::ShowCollect(int32_t multiple) {
    if (!node)
        return;
    node->m_show->SetSelectedIndex(collectPage);
    node->m_close->m_ctrl_num->SetSelectedIndex(collectLook);
    node->m_close->m_num->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_COLLECT", multiple));
    node->m_close->SetTouchable(true);
    node->m_message->SetText(LocalizationUtil::Translate("TID_ROULETTE_SELECT_WON", multiple));
    PlaySound("m_shop_purchase");
}

// RouletteSelectMediator

Handle<PopupView> RouletteSelectMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

Handle<RouletteSelectView> RouletteSelectMediator::View() const {
    return GetView().As<RouletteSelectView>();
}

void RouletteSelectMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<RouletteSelectView> view = View();
    view->spinClicked.AddListener({this, &RouletteSelectMediator::Spin});
    // Handles both leaving and collecting, as OnClosed tells the two apart by _spun.
    view->leaveClicked.AddListener({this, [this] {
                                        if (!View()->Spinning())
                                            MediatedBasePopupView()->Close();
                                    }});
    view->RegisterOnClose({this, &RouletteSelectMediator::OnClosed});
}

void RouletteSelectMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // The popup data also identifies this showing: advert answers carry the request they were
    // asked for and are dropped when it is no longer the open one.
    _open = source ? source->PopupData : nullptr;
    _multiple = 1;
    _spun = false;
    _advertShowing = false;
    std::vector<int32_t> multiples;
    for (const auto& row : SectorRows())
        multiples.push_back(row->Mutiple);
    View()->ShowReady(multiples);
}

// Weights raise a score rather than set an exact share. Weights 50, 30, 20 with rolls 10, 40, 5
// score 60, 70, 25, so sector 1 wins. The sum is taken in 64 bits so that it cannot overflow, and
// a missing roll counts as 0.
int RouletteSelectMediator::PickSector(const std::vector<int32_t>& weights, const std::vector<int32_t>& rolls) {
    int best = -1;
    int64_t bestScore = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const int64_t score = int64_t{weights[i]} + (i < rolls.size() ? rolls[i] : 0);
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void RouletteSelectMediator::Spin() {
    if (!_open || _spun || _advertShowing || View()->Spinning())
        return;
    // Set before the advert is requested, so another click, or an answer that comes back during
    // the call, meets the right state.
    _advertShowing = true;
    const Ref<ShowPopupData> request = _open;
    ZAdsManager::ShowRewardVideo(SlotType::RouletteSelect, {this, [this, request] { OnAdvertWatched(request); }},
                                 {this, [this, request] { OnAdvertMissed(request); }});
}

void RouletteSelectMediator::OnAdvertWatched(Ref<ShowPopupData> request) {
    if (request != _open)
        return;
    _advertShowing = false;
    const auto rows = SectorRows();
    std::vector<int32_t> weights;
    for (const auto& row : rows)
        weights.push_back(std::max(0, row->Weight));
    const int32_t total = std::accumulate(weights.begin(), weights.end(), 0);
    std::vector<int32_t> rolls;
    for (size_t i = 0; i < weights.size(); ++i)
        rolls.push_back(Random::Range(0, total));
    const int sector = PickSector(weights, rolls);
    if (sector < 0) {
        OnAdvertMissed(request);
        return;
    }
    // The result is stored before the light starts, so a window closed in mid-spin still pays the
    // drawn multiple.
    _spun = true;
    _multiple = std::max(1, rows[static_cast<size_t>(sector)]->Mutiple);
    View()->SpinTo(sector, _multiple, {this, [] {}});
}

// A missing or abandoned advert ends the gift step with the coins as they are.
void RouletteSelectMediator::OnAdvertMissed(Ref<ShowPopupData> request) {
    if (request != _open)
        return;
    _advertShowing = false;
    // Counting this as spun makes OnClosed finish with 1 straight away instead of asking for an
    // interstitial.
    _spun = true;
    _multiple = 1;
    MediatedBasePopupView()->Close();
}

void RouletteSelectMediator::OnClosed() {
    if (!_open)
        return;
    if (_spun) {
        Finish(_multiple);
        return;
    }
    // Left without a spin: the player is asked to sit through an interstitial, and the step ends either way. The
    // advert rules answer exactly once, and the answer does not depend on this window still being there.
    _open = nullptr;
    const auto done = [] { SendAfterBonusGift(1); };
    ZAdsManager::ShowInterstitial(SlotType::RouletteSelect, {Unowned, done}, {Unowned, done});
}

// Clears _open before sending, so a listener that leads back here finds the step already ended.
void RouletteSelectMediator::Finish(int32_t multiple) {
    if (!_open)
        return;
    _open = nullptr;
    SendAfterBonusGift(multiple);
}

bool RouletteSelectView::Spinning() const {
    return _spinning;
}

PopupType RouletteSelectMediator::GetPopupType() const {
    return PopupType::RouletteSelect;
}
