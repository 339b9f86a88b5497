#pragma once

#include "platform/sdk/Adverts.h"
#include "platform/sdk/Store.h"

// Draws the desktop's test store sheet as the common two-button window over everything, and its advert placeholder as
// a full-screen stand-in over the game, so that a developer can buy or cancel, and watch or leave, without a real
// store or advert network.
class ZDesktopStoreSheets : public StoreSheetPresenter, public AdvertPresenter {
public:
    // Gives the desktop back ends a presenter where they have none yet.
    static void Install();

    void Present(Ref<StoreSheet> sheet) override;
    void Present(Ref<AdvertPlaceholder> advert) override;
};
