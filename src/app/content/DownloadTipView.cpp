/*
 * Sets the window's texts once, then each frame picks the page and redraws the progress from
 * AssetDownloadManager. The total is read only at creation, and every later frame is measured
 * against it. Without a layout root, the frame update does nothing.
 */
#include "app/content/DownloadTipView.h"

#include "app/content/AssetDownloadManager.h"
#include "platform/base/Service.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Common.h"

#include <algorithm>

REGISTER_COMPONENT(DownloadTipView);

namespace {

enum class TipPage { Downloading = 0, Done = 1 };
constexpr float fullBar = 100.0f;

} // namespace

void DownloadTipView::OnCreated() {
    ClosingWindowView::OnCreated();
    node = Root<Common::UI_CurrencyWindowDowload>();
    Wire(node ? node->m_btn_close.Get() : nullptr);
    if (!node)
        return;
    node->m_title->SetText(LocalizationUtil::Translate("TID_RESOURCE_DOWNLOAD_TITLE"));
    node->m_message->SetText(LocalizationUtil::Translate("TID_RESOURCE_DOWNLOAD_CONTENT"));
    _total = Service<AssetDownloadManager>().GetTotalDownloadSize();
    // Draws the first values at once; it must follow the total, because a total of zero shows as a
    // full bar.
    OnFrame();
}

void DownloadTipView::OnFrame() {
    if (!node)
        return;
    const AssetDownloadManager& downloads = Service<AssetDownloadManager>();
    const bool downloading = downloads.HaveDownloadResources();
    node->m_onebutton->SetSelectedIndex(static_cast<int>(downloading ? TipPage::Downloading : TipPage::Done));
    // Once nothing is left to fetch, the total stands in for the downloaded amount, so bar and
    // text both end at complete.
    ShowProgress(downloading ? downloads.GetTotalDownloadedSize() : _total);
}

// With 30 of 120 the bar is set to 25. With 150 of 120 it stops at 100 while the text still shows
// the larger amount, and a zero total gives a full bar instead of a division by zero.
void DownloadTipView::ShowProgress(int64_t downloaded) {
    // What arrived may pass the total the window took, as downloads that start later add to it.
    const float share =
        _total > 0 ? std::clamp(static_cast<float>(downloaded) / static_cast<float>(_total), 0.0f, 1.0f) : 1.0f;
    node->m_progress->SetValue(share * fullBar);
    node->m_progress->m_tip->SetText(AssetDownloadManager::GetDisplaySize(downloaded) + "/" +
                                     AssetDownloadManager::GetDisplaySize(_total));
}
