#pragma once

#include "platform/base/Object.h"
#include "platform/sdk/Adverts.h"
#include "platform/sdk/Store.h"

#include <functional>

class PopupView;

// Draws the desktop's test store sheet as the common two-button window over a shade, and its advert placeholder as
// a full-screen stand-in over the game, so that a developer can buy or cancel, and watch or leave, without a real
// store or advert network.
class ZDesktopStoreSheets : public StoreSheetPresenter, public AdvertPresenter {
public:
    // Gives the desktop back ends a presenter where they have none yet.
    static void Install();

    void Present(Ref<StoreSheet> sheet) override;
    void Present(Ref<AdvertPlaceholder> advert) override;

    // The queue's window on screen, which sells what a sheet asks to buy; the game's context fills it in. A sheet goes
    // with that window: one that is closing sells nothing, and one that closes under its sheet cancels the sheet, so
    // that no sheet of a shop is left over a level.
    static std::function<Handle<PopupView>()>& Seller();
};
