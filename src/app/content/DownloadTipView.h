#pragma once

#include "ui/popup/ClosingWindow.h"

#include <cstdint>

namespace Common {
class UI_CurrencyWindowDowload;
}

// The download tip: how much of the content that is on its way has arrived, against the total it had when the
// window opened, and the download complete once nothing is left to fetch.
class DownloadTipView : public ClosingWindowView {
public:
    Handle<Common::UI_CurrencyWindowDowload> node;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void ShowProgress(int64_t downloaded);

    int64_t _total = 0;
};

class DownloadTipMediator : public ClosingMediatorOf<PopupType::DownloadTips> {};
