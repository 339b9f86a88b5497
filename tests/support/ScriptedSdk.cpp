#include "support/ScriptedSdk.h"

void ScriptedSheets::Present(Ref<StoreSheet> sheet) {
    presented.push_back(sheet->Product().id);
    if (choices.empty()) {
        open = std::move(sheet);
        return;
    }
    const bool buy = choices.front();
    choices.pop_front();
    buy ? sheet->Buy() : sheet->Cancel();
}

void ScriptedAdvertViewer::Present(Ref<AdvertPlaceholder> advert) {
    if (choices.empty()) {
        showing = std::move(advert);
        return;
    }
    const bool watch = choices.front();
    choices.pop_front();
    watch ? advert->Watch() : advert->Close();
}
