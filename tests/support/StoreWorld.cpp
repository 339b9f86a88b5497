/*
 * Builds a world in which store, advert and popup code can run on scripted choices. The
 * constructor creates the event and player data objects, fills the item, store and advert tables,
 * provides a test store and placeholder adverts, and registers the window templates. It then
 * starts the popup queue and runs one frame. After that a test opens windows through Request and
 * inspects the queue through Popups; both go through the injection of the same context.
 */
#include "support/StoreWorld.h"

#include "live/LetterPopView.h"
#include "live/RouletteSelectView.h"
#include "platform/base/Service.h"
#include "platform/scene/Templates.h"
#include "playerdata/ZUserDataLogic.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/ADBreakView.h"
#include "store/AdvertOfferViews.h"
#include "store/AvoidAdvertisingView.h"
#include "store/AwardView.h"
#include "store/DailyTradingView.h"
#include "store/DiscountDiamondView.h"
#include "store/StoreWindows.h"
#include "support/Frames.h"
#include "support/PopupQueueContext.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

namespace {

// Pairs each window's view with its mediator. A view named in the constructor's window list needs
// a binding here as well.
class StoreContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    void MapWindows() override {
        BindMediator<AwardView, AwardMediator>();
        BindMediator<RouletteSelectView, RouletteSelectMediator>();
        BindMediator<ADEnegyView, ADEnegyMediator>();
        BindMediator<FreeBoosterView, FreeBoosterMediator>();
        BindMediator<DiscountDiamondView, DiscountDiamondMediator>();
        BindMediator<ADBreakView, ADBreakMediator>();
        BindMediator<AvoidAdvertisingView, AvoidAdvertisingMediator>();
        BindMediator<DailyTradingView, DailyTradingMediator>();
        BindMediator<LetterPopView, LetterPopMediator>();
        BindMediator<VIPView, VIPMediator>();
        BindMediator<ChristmasSaleView, ChristmasSaleMediator>();
        BindMediator<FPopupView, BasePopupMediatorFor>();
    }

    // Any other window only closes.
    class BasePopupMediatorFor : public BasePopupMediator {
    public:
        // Read from the popup's own data because FPopupView serves both Common and Shop. The data
        // must be set before the type is asked for.
        PopupType GetPopupType() const override { return MediatedBasePopupView()->PopupData->popupType; }
        Handle<PopupView> MediatedBasePopupView() const override { return GetView().As<PopupView>(); }
    };
};

// Rows are added in index order, and Init runs last, on the full table.
template <class T, class Fill>
void PutRows(int count, Fill fill) {
    auto table = MakeRef<T>();
    for (int i = 0; i < count; ++i) {
        auto row = MakeRef<typename T::Row>();
        fill(*row, i);
        table->rows.push_back(row);
    }
    Config::Table<T>(table).Init(false);
}

// Items given by number leave `time` at 0; one given for a span sets it and may have a `num` of 0.
Ref<Common::Item> Item(int id, int num, int time = 0) {
    auto item = MakeRef<Common::Item>();
    item->ItemId = id;
    item->Num = num;
    item->Time = time;
    return item;
}

} // namespace

StoreWorld::StoreWorld() {
    events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    SceneObject::Create("sync")->AddComponent<ZUserDataLogic>();
    const std::pair<int, Common::ItemType> items[] = {
        {1, Common::ItemType::coin},       {2, Common::ItemType::gem},        {3, Common::ItemType::energy},
        {22, Common::ItemType::deal_card}, {23, Common::ItemType::deal_card}, {30, Common::ItemType::deal_card}};
    // The count must match the length of `items`, which the lambda indexes. Holding the array by
    // reference is fine because PutRows calls the lambda before it returns.
    PutRows<Config::ItemConfig>(6, [&items](Config::ItemConfig::Row& row, int i) {
        row.Id = items[i].first;
        row.Type = items[i].second;
        // Item 30 shares its type with 22 and 23 and differs by this parameter.
        row.TypeParam = row.Id == 30 ? "20" : "";
    });
    PutRows<Config::IapStoreConfig>(2, [](Config::IapStoreConfig::Row& row, int i) {
        // Index 0 becomes store row 7, which gives 100 of item 2 for 0.99. Index 1 becomes row 8
        // at 4.99, whose item 22 has a time of 7 * 86400 = 604800 seconds, a week.
        row.Id = 7 + i;
        row.Type = i == 0 ? "gem" : "vip";
        row.PurchaseDollar = i == 0 ? 0.99f : 4.99f;
        row.ProductIdentifierAndroid = i == 0 ? "gems.small" : "vip.week";
        row.Reward = i == 0 ? std::vector{Item(2, 100)} : std::vector{Item(22, 0, 7 * 86400), Item(21, 3)};
    });
    PutRows<Config::AdsItemConfig>(1, [](Config::AdsItemConfig::Row& row, int) {
        row.Id = 1;
        row.StartLevel = 5;
        row.AdMax = 3;
        row.InterstitialAdsMax = 2;
        row.InterstitialCD = 300;
        row.SmallInterstitialCD = 60;
        row.InterstitialCdControl = 1;
        row.ChangeCdLevel = 100;
        row.FirstLoginNoInterstitalAd = 120;
    });
    PutRows<Config::AdsCountryConfig>(1, [](Config::AdsCountryConfig::Row& row, int) {
        row.platform = 1;
        // Each column set here holds 1, the Id of the only AdsItemConfig row, so it makes no
        // difference which of them is picked.
        row.NromalID = row.Pay24 = row.Pay48 = row.Pay72 = row.Pay96 = row.Pay96more = row.NoPay96more = 1;
    });
    // Called once both advert tables are in service.
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();

    // The presenters are the world's own, so a test can still script choices after construction.
    ProvideService<Store>(std::make_unique<TestStore>()).SetPresenter(sheets);
    ProvideService<Adverts>(std::make_unique<PlaceholderAdverts>()).SetPresenter(viewer);

    const std::pair<PopupType, const char*> windows[] = {{PopupType::Common, "FPopupView"},
                                                         {PopupType::Award, "AwardView"},
                                                         {PopupType::RouletteSelect, "RouletteSelectView"},
                                                         {PopupType::ADEnegy, "ADEnegyView"},
                                                         {PopupType::FreeBooster, "FreeBoosterView"},
                                                         {PopupType::Discount_Diamond, "DiscountDiamondView"},
                                                         {PopupType::AvoidAdvertising, "AvoidAdvertisingView"},
                                                         {PopupType::DailyTrading, "DailyTradingView"},
                                                         {PopupType::Letter, "LetterPopView"},
                                                         {PopupType::VIP, "VIPView"},
                                                         {PopupType::Shop, "FPopupView"}};
    for (const auto& [type, view] : windows) {
        Json components = {{view, {{"windowOpenSound", ""}}}};
        // Set for the eight listed windows other than Common, Award and Shop.
        if (type != PopupType::Common && type != PopupType::Award && type != PopupType::Shop)
            components[view]["backForExit"] = true;
        // Stored under the path that the popup manager's mediator gives for the type, so a request
        // for that type leads to this template.
        Service<TemplateLibrary>().Add(PopupManagerMediator::TemplatePath(type),
                                       Json{{"name", "popup_" + EnumName(type)}, {"components", components}});
    }
    // Started after the services and templates are in place, so the queue never runs without them.
    context = &StartPopupQueue<StoreContext>();
    RunFrames(1);
}

// ADBreak is absent from the constructor's list, though its mediator is bound. A test that wants
// the notice calls this before it requests the window.
void StoreWorld::AddAdvertBreakNotice() {
    Service<TemplateLibrary>().Add(
        PopupManagerMediator::TemplatePath(PopupType::ADBreak),
        Json{{"name", "popup_ADBreak"}, {"components", {{"ADBreakView", {{"windowOpenSound", ""}}}}}});
}

// Goes through the signal rather than straight to the model, so the queue's own handling is
// exercised. Priority, action and game state are the same for each request; a test varies just the
// type and its context.
void StoreWorld::Request(PopupType type, std::any popupContext) {
    context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
        type, std::move(popupContext), PopupPriorityType::Critical, PopupAction::Tail, false, GameState::All));
}

// The model is bound as a singleton, so this is the same one the popup manager works with.
PopupManagerModel& StoreWorld::Popups() {
    return *context->Injection().Get<PopupManagerModel>();
}
