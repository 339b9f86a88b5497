#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/Store.h"
#include "ui/dialogs/ZGameDialogBase.h"
#include "ui/views/ZViewBase.h"

#include <cstdint>
#include <string>
#include <vector>

class Animation;
class RectTransform;
class UiButton;
class UiImage;
class UiText;
class ZEraseMapData;

// One pre-game booster slot: the icon, the stock or the buy mark, and whether the player picked it.
class ZM3BoosterItem : public ZComponentBase {
public:
    static void Describe(Description<ZM3BoosterItem>& type);

    // A freshly unlocked booster blocks its slot while its unlock clip plays.
    static constexpr float UNLOCK_TIME = 1.6f;

    void Init(const Ref<Config::BoosterConfig::Row>& booster);
    void UpdateUI(const Ref<Config::BoosterConfig::Row>& booster);
    void DoAnimation(float duration);

    Handle<UiButton> button;
    Handle<UiImage> icon;
    Handle<UiText> num;
    Handle<SceneObject> buy;
    Handle<SceneObject> locked;
    Handle<SceneObject> choose;
    Handle<Animation> ani;
    std::string boosterId;
    bool selected = false;
    bool inited = false;

protected:
    void OnStarted() override;
};

// What the pre-game and restart dialogs share: the level's pages, loaded when the dialog opens and later played as
// they are, the summed targets of all pages and the row of pre-game boosters with the picks kept between openings.
class ZM3StartBaseDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3StartBaseDialog>& type);

    struct M3Target {
        static void Describe(Description<M3Target>& type);
        Handle<Component> root;
        Handle<UiImage> icon;
        Handle<UiText> num;
    };
    struct BoosterHightlightCfg {
        static void Describe(Description<BoosterHightlightCfg>& type);
        std::string boosterName;
        std::vector<std::string> introSteps;
    };

    // Loads the level and fills the dialog.
    virtual void Init(int32_t levelId);
    // One level page, read, brought up to date and checked; null (logged) when the file is missing, is no page or
    // is a page that no board can be built from.
    Ref<ZEraseMapData> LoadOneMap(const std::string& fileName);
    void InitTargets();
    void UpdateBoosters();
    void Record();
    void OnClickBooster();
    std::vector<std::string> GetUsedBoosters() const;
    bool HasUsedBooster() const;
    void UseBooster(const std::string& id);

    int32_t levelId() const;
    bool isCoinLevel() const;
    const std::vector<Ref<ZEraseMapData>>& eraseMapDatas() const;
    const std::vector<Handle<ZM3BoosterItem>>& boosterItems() const;
    // The level can be played: its row and its main page were found.
    bool CanPlay() const;

    std::vector<BoosterHightlightCfg> introHighlights;
    Handle<UiText> title;
    std::vector<M3Target> targets;
    Handle<ZM3BoosterItem> boosterTemplate;
    Handle<SceneObject> boosterParent;
    std::string iconPath = "Match3/Texture/elements/";

protected:
    void OnCreated() override;

    int32_t _levelId = 0;
    bool _isCoinLevel = false;
    std::vector<Ref<ZEraseMapData>> _eraseMapDatas;
    std::vector<Ref<Config::BoosterConfig::Row>> preBoosterList;
    std::vector<Handle<ZM3BoosterItem>> boosterItemList;
    bool _mainPageLoaded = false;
};

// "Game_Start_Dialog": the level, its targets and the pre-game boosters; Play hands the level to the session rules.
class ZM3PregameDialog : public ZM3StartBaseDialog {
public:
    static void Describe(Description<ZM3PregameDialog>& type);
    static constexpr const char* dialogName = "Game_Start_Dialog";
    // Presses of Play closer together than this are one press.
    static constexpr float PLAY_INTERVAL = 3.0f;

    void Init(int32_t levelId) override;
    void Play();
    void InitForDailyTask(int dailyTaskId) override;

    Handle<SceneObject> targetParent;
    Handle<UiText> goldTitle;
    Handle<SceneObject> gold;
    float lastClickTime = 0;

protected:
    void OnCreated() override;
};
