/*
 * Gives the tile level's window mediators their shared actions: settling an outcome once, queueing
 * another window, granting items, asking for gems and closing. Grants and gem payments leave as
 * events, while windows open through the injected signal, so Inject has to run before QueuePopup
 * can open anything. The free functions work out a reward's amount and text and hand adverts to
 * ZAdsManager. TileWindowEffects makes effects under a window's object and hosts them in a graph.
 */
#include "tile/windows/TilePopupMediator.h"

#include "core/time/ZTimeUtils.h"
#include "events/PlayerData.h"
#include "platform/base/Log.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Pictures.h"
#include "platform/inject/Binder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Store.h"
#include "store/ZAdsManager.h"
#include "tables/Table.h"
#include "tile/M3TileLook.h"

#include <fmt/format.h>

Handle<PopupView> TilePopupMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

// The flag is set before the caller acts, so a press that arrives while the first is still being
// handled already gets false. Nothing resets it afterwards.
bool TilePopupMediator::ChooseOutcome() {
    if (_outcomeChosen)
        return false;
    _outcomeChosen = true;
    return true;
}

void TilePopupMediator::Inject(Injector& inject) {
    inject(ShowPopupSignal);
}

void TilePopupMediator::QueuePopup(PopupType type, std::any context) {
    // Without the signal the request is logged and dropped, and the caller gets no sign of it.
    if (!ShowPopupSignal) {
        Log::Error(fmt::format("No popup queue to open {0}", EnumName(type)));
        return;
    }
    ShowPopupSignal->Dispatch(MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical,
                                                     PopupAction::Tail, false, GameState::All));
}

void TilePopupMediator::GrantItem(const Common::Item& item, const std::string& slot) {
    GrantItem(item.ItemId, RewardAmount(item), slot);
}

void TilePopupMediator::GrantItem(int32_t itemId, int32_t count, const std::string& slot) {
    if (auto add = ItemGrant(itemId, count, slot))
        GetEventComp().Send(std::move(add));
}

// An id or count of 0 or less gives null, which GrantItem skips, so a caller may pass an amount of
// 0 without testing it first.
EventPtr<GameEvents::UserAddItem> ItemGrant(int32_t itemId, int32_t count, const std::string& slot) {
    if (itemId <= 0 || count <= 0)
        return nullptr;
    return GameEvents::UserAddItem::Create(itemId, count, slot, false);
}

// The result arrives through `paid`, not as a return value, so whatever the gems buy has to wait
// for that callback.
void TilePopupMediator::CostGems(int32_t count, Callback<void(bool)> paid) {
    GetEventComp().Send(
        GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, count, std::move(paid), "buy props", true));
}

void TilePopupMediator::Close() {
    if (const Handle<PopupView> view = MediatedBasePopupView())
        view->Close();
}

// `Num` wins when both are set: Num 3 with Time 600 gives 3, and Num 0 with Time 600 gives 600.
int32_t RewardAmount(const Common::Item& item) {
    return item.Num != 0 ? item.Num : item.Time;
}

// The item's type in the table decides the form, not which field is filled. An item without a row
// also takes the "x" form, so Num 5 reads "x5".
std::string RewardAmountText(const Common::Item& item) {
    const auto row = Config::Table<Config::ItemConfig>::FindBy_Id(item.ItemId);
    if (row && row->Type == Common::ItemType::unlimited_energy)
        return ZTimeUtils::SecondFormat_Award(item.Time);
    return fmt::format("x{0}", item.Num);
}

bool CanPlayRewardedAdvert(bool showNoAdsTips, bool checkMax) {
    return ZAdsManager::CheckCanPlayVideoAds(showNoAdsTips, checkMax);
}

void ShowRewardedAdvert(SlotType slot, Action watched, Action failed, bool isAddCount) {
    ZAdsManager::ShowRewardVideo(slot, std::move(watched), std::move(failed), isAddCount);
}

// `done` is passed twice and not moved, since both results need it.
void ShowInterstitial(SlotType slot, Action done) {
    ZAdsManager::ShowInterstitial(slot, done, done);
}

bool TilePopupMediator::OutcomeChosen() const {
    return _outcomeChosen;
}

Handle<SceneObject> TileWindowEffects::Make(FPopupView& window, const std::string& name, Graph* holder) {
    const Handle<SceneObject> effect = M3TileLook::MakeEffect("prefabs/effects/fx/" + name, window.GetObject());
    if (!effect) {
        Log::Warning(fmt::format("No effect {0}", name));
        return nullptr;
    }
    // Without a holder the effect is still made under the window and returned, just not hosted.
    if (holder)
        holder->SetHosted(effect.Get());
    return effect;
}

Handle<SceneObject> TileWindowEffects::RewardTrail(FPopupView& window, Graph* holder, const std::string& picture) {
    const Handle<SceneObject> effect = Make(window, "Sfx_WC_UI_Common_settlement_traill_coin_all", holder);
    if (!effect)
        return nullptr;
    // A trail without this child or its renderer keeps its own picture and is still returned.
    if (const Handle<SceneObject> coin = effect->Find("Gold_coin/jinbi"))
        if (const Handle<SpriteRenderer> renderer = coin->GetComponent<SpriteRenderer>())
            renderer->sprite = LoadPictureSprite(picture);
    if (const Handle<SceneObject> sparkles = effect->Find("Gold_coin"))
        for (const Handle<ParticleSystem>& system : sparkles->GetComponentsInChildren<ParticleSystem>()) {
            system->Stop(false, true);
            system->Play(false);
        }
    return effect;
}
