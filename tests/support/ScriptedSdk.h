#pragma once

#include "platform/sdk/Adverts.h"
#include "platform/sdk/Store.h"

#include <deque>
#include <string>
#include <vector>

// Presenters that make the player's choice from a script, for tests of whatever sells or shows adverts:
//
//     auto sheets = std::make_shared<ScriptedSheets>();
//     sheets->choices = {true};   // buy the first
//     ProvideService<Store>(std::make_unique<TestStore>()).SetPresenter(sheets);
class ScriptedSheets : public StoreSheetPresenter {
public:
    void Present(Ref<StoreSheet> sheet) override;

    // True buys, false cancels; with none left the sheet stays open in `open`.
    std::deque<bool> choices;
    std::vector<std::string> presented;
    Ref<StoreSheet> open;
};

class ScriptedAdvertViewer : public AdvertPresenter {
public:
    void Present(Ref<AdvertPlaceholder> advert) override;

    // True watches, false closes; with none left the advert stays in `showing`.
    std::deque<bool> choices;
    Ref<AdvertPlaceholder> showing;
};
