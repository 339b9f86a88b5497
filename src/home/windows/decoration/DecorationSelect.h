#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/tables/Home.h"
#include "ui/popup/PopupView.h"

#include <string>
#include <utility>
#include <vector>

class ProgressBar;
class ZFurnitureGroupView;
class ZRoomData;
namespace Common {
struct Item;
}
namespace Decoration {
class UI_SelectPanel;
class UI_SelectItemButton;
} // namespace Decoration

// What the home gives the choice window: the group being decorated and whether its first furniture is still unchosen.
class DecorationSelectData {
public:
    Ref<Config::FurnitureConfig::Row> Entry;
    Handle<ZFurnitureGroupView> FurGroupView;
    bool FirstSet = false;
};

// The furniture choices of a bought group. A tapped choice is previewed in the room; confirming hands it to the home,
// which takes its price. A choice may ask for an advert or an extra cost first. On a first choice the window also shows
// the room's progress with its gifts and sends the letter of a gift that the purchase reached.
class DecorationSelectView : public FPopupViewOf<DecorationSelectData> {
public:
    static void Describe(Description<DecorationSelectView>& type);

    // The names of the tutorial steps that point at the list and at the confirm button.
    static const std::vector<std::string>& ListIntroSteps();
    static const std::vector<std::string>& ConfirmIntroSteps();

    void Init();
    // The left edge of a window of that width beside a spot at spotX: at the right edge for a spot in the screen's
    // left third, else at the left edge.
    static float SideOfScreen(float spotX, float screenWidth, float windowWidth);
    void SelectFurniture(int selectShowId);
    void SetIcon(Decoration::UI_SelectItemButton& item, const Ref<Config::FurnitureConfig::Row>& entry, int index,
                 bool showLock);
    void UpdateFurnitureGroupView();
    void InitProgress(bool firstSet);
    void DoProgressAnimation();
    // `cost` is true from the extra-cost button.
    void OnClickConfirm(bool cost);

    // The advert lock and the extra cost that a choice asks for, free of both once it was unlocked.
    std::pair<bool, Ref<Common::Item>> ShowAds(int selectShowId) const;

    int CurrentSelectShowId() const;
    bool Confirmed() const;
    const Ref<Common::Item>& Reward() const;
    int LetterId() const;

    // The tutorial steps that this window reports taps for.
    std::vector<std::string> listIntroSteps = ListIntroSteps();
    std::vector<std::string> confirmIntroSteps = ConfirmIntroSteps();
    Signal<> btnNoClose;
    Signal<> btnYesClose;
    Handle<Decoration::UI_SelectPanel> node;
    std::string giftName = "Gift";

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void DoShowAnimation() override;
    void OnShowAnimComplete() override;

private:
    void PlaceBesideGroup();
    void ConfirmStep();
    // The advert or the extra cost of a choice is paid: the choice is free of both from now on, and is confirmed.
    void UnlockAndConfirm(int selectShowId);
    void OnClose();
    void OnCover();
    void OnCancel();
    void OnListItem();
    bool ShowProgress() const;
    Ref<Config::FurnitureConfig::Row> Choice(int selectShowId) const;
    Json ChoiceRecord(int furnitureId) const;
    int CurrentChoiceFurnitureId() const;
    void LightGifts(float progress);

    bool _confirm = false;
    int _currentSelectShowId = 0;
    Ref<ZRoomData> _currentRoomData;
    float lastProgress = 0;
    Handle<ProgressBar> progressBar;
    std::vector<float> ratios;
    Ref<Config::RoomConfig::Row> roomRow;
    Ref<Common::Item> reward;
    int letterId = 0;
    bool firstShowProgress = true;
};

class DecorationSelectMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;

    Handle<DecorationSelectView> view;
};
