/*
 * Connects the game's events to the store module and applies what purchases bring. ZPurchaseLogic
 * passes start-up and buy requests to ZIAP and answers IAP_PurchaseVerified with UserAcceptIAP;
 * the result of that grant goes back through onExecuted, and then the purchase is counted and,
 * where there is a game server, checked there. The slot and extend id of a buy wait in the user
 * data until they are needed. VIPLogic spreads the rewards of a VIP row, and ZBeginnerPackLogic
 * registers store rows in the purchase data and opens the pack's dialog.
 */
#include "store/ZPurchaseLogic.h"

#include "analytics/SorvellBI.h"
#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Store.h"
#include "legacy_dialogs/shop/ZMainBeginnerPackDetailDialog.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "server/IGameServerMediatorService.h"
#include "store/SlotType.h"
#include "store/ZGrant.h"
#include "store/ZIAP.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "ui/dialogs/ZUIManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace {

// Item ids that OnVIPBuy sends to the store sections instead of granting them as ordinary items.
constexpr int vipItem = 22;
constexpr int extraGoldCardItem = 21;
// The debug panel's line for a purchase that did not go through.
constexpr const char* failedPurchaseKey = "iap failed";

} // namespace

// ZPurchaseLogic

void ZPurchaseLogic::registerEvents() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::IAP_Init>({this, [this](GameEvents::IAP_Init* init) { OnInit(init->uid); }});
    events->Listen<GameEvents::IAP_SetUserId>({this, [this](GameEvents::IAP_SetUserId* set) { _userId = set->uid; }});
    events->Listen<GameEvents::IAP_InitSuccess>({this, [] { Log::Info("IAP >> store ready"); }});
    events->Listen<GameEvents::IAP_BuyProduct>({this, &ZPurchaseLogic::OnBuyProduct});
    events->Listen<GameEvents::IAP_PurchaseVerified>({this, &ZPurchaseLogic::OnPurchaseVerified});
    events->Listen<GameEvents::IAP_PurchaseFailed>({this, &ZPurchaseLogic::OnPurchaseFailed});
    events->Listen<GameEvents::IAP_PurchaseVerifyFail>(
        {this, [](GameEvents::IAP_PurchaseVerifyFail* fail) {
             Log::Error("IAP >> verification failed: " + fail->productId + " " + fail->error);
         }});
    events->Listen<GameEvents::IAP_PurchaseVerifyPending>(
        {this, [this](GameEvents::IAP_PurchaseVerifyPending* pending) {
             Log::Info("IAP >> verification pending: " + pending->productId);
             // Shares its key with failed purchases; the "pending:" prefix tells the two apart.
             GetEventComp()->Send(GameEvents::DebugSetValue::Create(failedPurchaseKey, "pending:" + pending->error));
         }});
}

void ZPurchaseLogic::OnInit(std::string uid) {
    SorvellBI::PURCHASE_INIT();
    _userId = uid;
    std::vector<std::string> products;
    // Rows without an Android identifier are left out; ZIAP::BuyProduct refuses them as well.
    for (const Ref<Config::IapStoreConfig::Row>& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row && !row->ProductIdentifierAndroid.empty())
            products.push_back(row->ProductIdentifierAndroid);
    // Only the user id is filled in. A repeated IAP_Init still changes _userId, but ZIAP::Init
    // then ignores the fields and products passed here.
    ZIAP::Instance().Init(ZIAPCommonField(uid, "", "", "", "", ""), std::move(products));
}

void ZPurchaseLogic::OnBuyProduct(GameEvents::IAP_BuyProduct* buy) {
    const Ref<Config::IapStoreConfig::Row> entry = Config::Table<Config::IapStoreConfig>::FindBy_Id(buy->id);
    if (!entry) {
        Log::Error("IAP >> no store row " + std::to_string(buy->id));
        GetEventComp()->Send(GameEvents::DebugSetValue::Create(failedPurchaseKey, "entry not found"));
        return;
    }
    ZUserData& userData = *ZGameRuntime::UserData();
    // Stored before BuyProduct, so that they are in place when an answer arrives:
    // OnPurchaseVerified reads the extend id back, and ZIAP::LogIap reads the slot.
    userData.CurrentBuyId(buy->id);
    userData.CurrentBuySlot(SlotName(buy->slot));
    userData.CurrentBuyExtendId(buy->extendId);
    ZIAP::Instance().BuyProduct(entry);
    // Reports the click, not a purchase: it is sent even when ZIAP refused because another
    // purchase is in progress.
    ZSorvellLogic::PURCHASE_CLICK(SlotName(buy->slot), std::to_string(entry->Id),
                                  fmt::format("{}", entry->PurchaseDollar), "1",
                                  std::to_string(ZSorvellLogic::CurrentRoomId()), std::to_string(userData.GetLevel()));
}

void ZPurchaseLogic::OnPurchaseVerified(GameEvents::IAP_PurchaseVerified* verified) {
    const Ref<Config::IapStoreConfig::Row> entry = ConfigEx::GetIapEntryByIdentifier(verified->productId);
    // This and the values below are copied out of the event, because the grant's callback may run
    // after this handler has returned.
    Callback<void(bool)> onExecuted = verified->onExecuted;
    if (!entry) {
        // On false, ZIAP::Execute neither records nor finishes the order, so it can be taken up
        // again.
        onExecuted(false);
        return;
    }
    const int id = entry->Id;
    const Ref<StoreProduct> product = verified->product;
    const std::string productId = verified->productId;
    const std::string tranId = verified->tranId;
    const int extendId = ZGameRuntime::UserData()->CurrentBuyExtendId();
    GetEventComp()->Send(GameEvents::UserAcceptIAP::Create(
        id, tranId,
        {this,
         [this, id, product, productId, tranId, onExecuted](bool granted) {
             // ZIAP hears the result first, granted or not, so the order is recorded and finished
             // before the final event and the server check start.
             onExecuted(granted);
             if (!granted)
                 return;
             Log::Info("IAP >> GameEvents.IAP_PurchaseSuccessFinal, id: " + std::to_string(id));
             GetEventComp()->Send(GameEvents::IAP_PurchaseSuccessFinal::Create(id));
             OnPurchaseSuccess(id, product, productId, tranId);
         }},
        extendId));
}

void ZPurchaseLogic::OnPurchaseSuccess(int id, Ref<StoreProduct> product, std::string productId, std::string tranId) {
    // A server needs both an address and a mediator. Without one, the purchase is counted now and
    // not checked. With one, a tester's device is counted now and checked as well, while any other
    // device is counted in OnPurchaseChecked after the check has passed.
    const bool hasServer = !ApplicationContext::Instance().ServerUrl().empty() && ServerMediator;
    // Without a game server nobody can check the receipt, and a tester's device needs no check.
    const bool counted = !hasServer || ApplicationContext::Instance().IsWhite;
    if (counted)
        ZGameRuntime::UserData()->iapData->BuyProduct(id);
    if (!hasServer || id == 0)
        return;
    proto::PurchaseCallBackReq report;
    report.type = proto::PurchaseType::Google;
    // The receipt that ZIAP::Execute put into its copy of the product.
    report.data = product ? product->receipt : std::string();
    report.itemId = id;
    // The callbacks take copies, as the answer comes later. `counted` goes along, so the answer is
    // handled by what was done above even if IsWhite has changed meanwhile.
    ServerMediator->CheckPurchaseResult(report)
        .Then({this,
               [this, id, product, productId, tranId, counted](const Ref<proto::PurchaseCallBackRes>& answer) {
                   OnPurchaseChecked(id, product, productId, tranId, counted, answer);
               }})
        .FailWith({this, [id](std::exception_ptr error) {
                       std::string why = "no answer";
                       // An exception_ptr can be read only by throwing it again. An exception with
                       // an empty message also keeps "no answer".
                       try {
                           std::rethrow_exception(error);
                       } catch (const std::exception& failure) {
                           if (*failure.what())
                               why = failure.what();
                       } catch (...) { // NOLINT(bugprone-empty-catch)
                           // Anything else keeps "no answer".
                       }
                       // The goods were granted before the check was sent. A failed request leaves
                       // the purchase untracked and, unless it was counted above, uncounted.
                       Log::Error("IAP >> purchase check of store row " + std::to_string(id) + " failed: " + why);
                   }});
}

void ZPurchaseLogic::OnPurchaseChecked(int id, const Ref<StoreProduct>& product, const std::string& productId,
                                       const std::string& tranId, bool counted,
                                       const Ref<proto::PurchaseCallBackRes>& answer) {
    // An OK result code is not enough: with OK but a state other than SUCCESS, the purchase is
    // neither tracked nor counted here.
    if (!answer || answer->_resultCode != proto::ResultCode::OK || answer->state != proto::PurchaseState::SUCCESS) {
        Log::Error(answer ? fmt::format("IAP >> purchase check of store row {} not passed: result {}, state {}", id,
                                        static_cast<int>(answer->_resultCode), static_cast<int>(answer->state))
                          : fmt::format("IAP >> purchase check of store row {} not passed: no answer", id));
        return;
    }
    // An answer of type 0 ends here even though it passed: no tracking, no IAPServerCheckPass and
    // no change to the count.
    if (answer->type == 0)
        return;
    TrackPurchaseSuccess(id);
    GetEventComp()->Send(GameEvents::IAPServerCheckPass::Create(product, productId, tranId));
    // A tester's device counted the purchase already.
    if (!counted)
        ZGameRuntime::UserData()->iapData->BuyProduct(id);
}

void ZPurchaseLogic::TrackPurchaseSuccess(int id) {
    const Ref<Config::IapStoreConfig::Row> entry = Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
    Json properties = Json::object();
    // If the row is missing, the event is still tracked, with an empty name and 0 dollars.
    properties["commodity_name"] = entry ? entry->Name : std::string();
    // The revenue, in the dollars of the store row rather than the store's local price.
    properties["amount_usd"] = entry ? entry->PurchaseDollar : 0.0f;
    TAUtil::Track("purchase_success", properties);
}

void ZPurchaseLogic::OnPurchaseFailed(GameEvents::IAP_PurchaseFailed* failed) {
    // Also reached when the player cancels, which ZIAP reports with the reason UserCancelled, so
    // this is not logged as an error.
    Log::Info("IAP >> purchase not completed: " + failed->productId);
    GetEventComp()->Send(GameEvents::DebugSetValue::Create(failedPurchaseKey, EnumName(failed->reason)));
}

// VIPLogic

void VIPLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::VIPBuyEvent>(
        {this, [this](GameEvents::VIPBuyEvent* buy) { OnVIPBuy(buy->id); }});
    GetEventComp()->Listen<UserFirstLoginDay>({this, &VIPLogic::OnFirstLoginDay});
}

void VIPLogic::OnVIPBuy(int id) {
    const Ref<Config::IapStoreConfig::Row> entry = Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
    if (!entry)
        return;
    ZStoreSections& sections = ZStoreSections::Current();
    for (const Ref<Common::Item>& item : entry->Reward) {
        if (!item)
            continue;
        // Num goes before Time, and Time counts only when Num is 0: Num 3 with Time 7 gives 3, Num
        // 0 with Time 7 gives 7.
        const int amount = item->Num != 0 ? item->Num : item->Time;
        if (item->ItemId == vipItem) {
            sections.vip->AddVIPTime(amount);
        } else if (item->ItemId == extraGoldCardItem) {
            // Kept as well as handed out now, because OnFirstLoginDay reads it back to set the
            // cards again.
            sections.vip->_data->vipDayExtraGoldCardNumber = amount;
            sections.dealCard->SetCardNumber(ZDealCardData::extraGoldCard, amount);
        } else {
            ZGrant::AddItem(item->ItemId, amount, SlotName(SlotType::Vip));
        }
    }
    // Once per purchase, however many rewards the row holds.
    ++sections.vip->_data->vipBuyNunber;
    // Comes last, when the time, the cards and the counter have all been changed, so that
    // listeners see the finished purchase.
    sections.vip->NotifyDataChange();
}

void VIPLogic::OnFirstLoginDay() {
    ZStoreSections& sections = ZStoreSections::Current();
    // The number comes from the last VIP purchase that held extra gold cards. Without a running
    // VIP the cards are left as they are.
    if (sections.vip->IsVIPNow())
        sections.dealCard->SetCardNumber(ZDealCardData::extraGoldCard, sections.vip->_data->vipDayExtraGoldCardNumber);
}

// ZBeginnerPackLogic

void ZBeginnerPackLogic::registerEvents() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    // InitProducts hangs on both events: if the user data is not there at one of them, it returns
    // without effect and the other gives it a second chance.
    events->Listen<GameEvents::GameStart>({this, &ZBeginnerPackLogic::InitProducts});
    events->Listen<GameEvents::LoginFinished>({this, &ZBeginnerPackLogic::InitProducts});
    events->Listen<GameEvents::BeginnerPackShowDialog>({this, [this] { ShowDialog(); }});
    events->Listen<GameEvents::TryPopDialog>({this, [] {}});
    events->Listen<GameEvents::BeginnerPackClearPref>({this, &ZBeginnerPackLogic::ClearPref});
}

void ZBeginnerPackLogic::ClearPref() {
    Service<Settings>().SetInt(KEY_POP_DATE, 0);
}

void ZBeginnerPackLogic::InitProducts() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // All three are needed: the user data object, its loaded data and the purchase data that the
    // rows are registered in.
    if (!userData || !userData->GetData() || !userData->iapData)
        return;
    // A row with LimitdTime below 1 is registered with time 0, any other with the current stable
    // time: 0 gives 0, 24 gives now. As two events lead here, a row may be passed to InitProduct
    // more than once.
    for (const Ref<Config::IapStoreConfig::Row>& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row)
            userData->iapData->InitProduct(row->Id, row->LimitdTime < 1 ? 0 : ZTimeUtils::GetLocalStableTime());
}

Handle<Object> ZBeginnerPackLogic::ShowDialog() {
    // Sent for every request, even when no dialog is opened below.
    GetEventComp()->Send(GameEvents::ZGB_SendBeginnerBi::Create());
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    // Null tells the caller that nothing was opened, either for lack of a dialog manager or
    // because the dialog is there already; a second one is not pushed on top.
    if (!dialogs || dialogs->FindDialogByName(ZMainBeginnerPackDetailDialog::DialogName))
        return nullptr;
    const auto dialog =
        dialogs->PushDialog(ZMainBeginnerPackDetailDialog::DialogName).As<ZMainBeginnerPackDetailDialog>();
    if (dialog)
        dialog->Init();
    return dialog;
}
