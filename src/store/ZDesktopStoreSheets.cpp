#include "store/ZDesktopStoreSheets.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/widgets/Stage.h"
#include "tables/ZStrategyConfig.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupView.h"
#include "uibindings/Common.h"

#include <functional>
#include <memory>

namespace {

constexpr int teal = 0;
constexpr int terracotta = 1;
constexpr int twoButtonsPage = 1;

std::string Text(const std::string& key) {
    const Handle<ZLocalizationManager> texts = ZLocalizationManager::Instance();
    return texts ? texts->Translate(key) : key;
}

// Lays a screen over the whole popup layer and keeps it there when the screen changes shape. The layer, not the
// design size, is the measure: a screen that the home lays out in its own pixels is larger than the screen's design.
void CoverStage(Widget& screen, Stage& stage) {
    screen.SetPosition({0, 0});
    screen.SetSize(stage.PopupLayer().Size());
    screen.AddRelation(Relation::Width);
    screen.AddRelation(Relation::Height);
}

// Shows a two-button window over a shade that covers the screen; each button, and the close button and the shade as
// the second, takes it away and runs its choice once.
Handle<Common::UI_StoreSheet> ShowChoice(const std::string& title, const std::string& message, const std::string& first,
                                         const std::string& second, std::function<void()> onFirst,
                                         std::function<void()> onSecond) {
    std::unique_ptr<Common::UI_StoreSheet> sheet = Common::UI_StoreSheet::CreateInstance();
    if (!sheet)
        return nullptr;
    Common::UI_CommonWindow& window = *sheet->m_window;
    window.m_title->SetText(title);
    window.m_message->SetText(message);
    window.m_onebutton->SetSelectedIndex(twoButtonsPage);
    window.m_buttonTwo1->SetTitle(first);
    window.m_buttonTwo1->m_ctrl_btn_color->SetSelectedIndex(teal);
    window.m_buttonTwo2->SetTitle(second);
    window.m_buttonTwo2->m_ctrl_btn_color->SetSelectedIndex(terracotta);
    const Handle<Common::UI_StoreSheet> handle = sheet.get();
    const auto choose = [handle](std::function<void()> choice) {
        return [handle, choice] {
            if (handle) {
                CurrentStage().HidePopup(*handle);
                handle->Dispose();
            }
            choice();
        };
    };
    window.m_buttonTwo1->SetClick({Unowned, choose(onFirst)});
    window.m_buttonTwo2->SetClick({Unowned, choose(onSecond)});
    window.m_Close->SetClick({Unowned, choose(onSecond)});
    sheet->m_shade->SetClick({Unowned, choose(onSecond)});
    Stage& stage = CurrentStage();
    CoverStage(*sheet, stage);
    stage.ShowPopup(std::move(sheet), Vec2{0, 0});
    return handle;
}

} // namespace

void ZDesktopStoreSheets::Install() {
    std::shared_ptr<ZDesktopStoreSheets> sheets;
    if (auto* store = dynamic_cast<TestStore*>(&Service<Store>()); store && !store->HasPresenter())
        store->SetPresenter(sheets = std::make_shared<ZDesktopStoreSheets>());
    if (auto* adverts = dynamic_cast<PlaceholderAdverts*>(&Service<Adverts>()); adverts && !adverts->HasPresenter())
        adverts->SetPresenter(sheets ? sheets : std::make_shared<ZDesktopStoreSheets>());
}

void ZDesktopStoreSheets::Present(Ref<StoreSheet> sheet) {
    // The test store knows its products by their identifiers only; the window names them as the shop does.
    const StoreProduct& product = sheet->Product();
    const Ref<Config::IapStoreConfig::Row> entry = ConfigEx::GetIapEntryByIdentifier(product.id);
    const std::string title = entry && !entry->Title.empty() ? Text(entry->Title)
                              : product.title.empty()        ? product.id
                                                             : product.title;
    const Handle<PopupView> seller = Seller() ? Seller()() : nullptr;
    if (seller && seller->isClosing()) {
        // Heard from the next frame, as the store answers what it cannot show.
        FrameLoop::PostToMainThread([sheet] { sheet->Cancel(); });
        return;
    }
    const Handle<Common::UI_StoreSheet> shown = ShowChoice(
        title, Text("TID_STORE_TEST_NOTICE"), Text("TID_STORE_TEST_BUY"), Text("TID_STORE_TEST_CANCEL"),
        [sheet] { sheet->Buy(); }, [sheet] { sheet->Cancel(); });
    if (seller && shown)
        seller->RegisterOnClose({shown.Get(), [shown, sheet] {
                                     if (shown) {
                                         CurrentStage().HidePopup(*shown);
                                         shown->Dispose();
                                     }
                                     sheet->Cancel();
                                 }});
}

std::function<Handle<PopupView>()>& ZDesktopStoreSheets::Seller() {
    static std::function<Handle<PopupView>()> seller;
    return seller;
}

void ZDesktopStoreSheets::Present(Ref<AdvertPlaceholder> advert) {
    // An advert goes with the window that offers it, as a sheet does.
    const Handle<PopupView> seller = Seller() ? Seller()() : nullptr;
    if (seller && seller->isClosing()) {
        FrameLoop::PostToMainThread([advert] { advert->Close(); });
        return;
    }
    std::unique_ptr<Common::UI_AdvertStandIn> screen = Common::UI_AdvertStandIn::CreateInstance();
    if (!screen)
        return;
    screen->m_title->SetText(Text("TID_ADS_TEST_TITLE"));
    screen->m_message->SetText(Text("TID_ADS_TEST_MESSAGE"));
    screen->m_watch->SetTitle(Text("TID_ADS_TEST_WATCH"));
    Stage& stage = CurrentStage();
    // A screen rather than a window: it covers the whole stage, whatever its shape.
    CoverStage(*screen, stage);
    const Handle<Common::UI_AdvertStandIn> handle = screen.get();
    const auto choose = [handle, advert](void (AdvertPlaceholder::*choice)()) {
        return [handle, advert, choice] {
            if (handle) {
                CurrentStage().HidePopup(*handle);
                handle->Dispose();
            }
            ((*advert).*choice)();
        };
    };
    screen->m_watch->SetClick({Unowned, choose(&AdvertPlaceholder::Watch)});
    screen->m_Close->SetClick({Unowned, choose(&AdvertPlaceholder::Close)});
    // Its buttons take taps once it has come in, so that the second tap of a double tap on the window beneath does
    // not answer the advert unseen.
    screen->m_watch->SetTouchable(false);
    screen->m_Close->SetTouchable(false);
    stage.ShowPopup(std::move(screen), Vec2{0, 0});
    const auto ready = [handle] {
        if (handle) {
            handle->m_watch->SetTouchable(true);
            handle->m_Close->SetTouchable(true);
        }
    };
    if (handle->m_appear)
        handle->m_appear->Play({Unowned, ready});
    else
        ready();
    if (seller)
        seller->RegisterOnClose({handle.Get(), [handle, advert] {
                                     if (handle) {
                                         CurrentStage().HidePopup(*handle);
                                         handle->Dispose();
                                     }
                                     advert->Close();
                                 }});
}
