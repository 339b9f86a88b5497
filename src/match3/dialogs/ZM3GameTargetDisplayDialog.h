#pragma once

#include "ui/dialogs/ZGameDialogBase.h"

#include <cstdint>
#include <string>
#include <vector>

class UiImage;
class UiText;
class ZEraseRuntimeData;

// A picture of the match-3 texture folder and where it stands in a row of icons.
struct IconInfo {
    static void Describe(Description<IconInfo>& type);
    static constexpr const char* ATLAS_PATH = "Assets/Arts/Match3/Texture";
    std::string atlas() const;

    std::string icon;
    int32_t displayOrder = 0;
};

// "Game_Target_Display_Dialog", when a level starts: the targets of a normal level, closing itself once it has
// appeared; on a coin level the coin multiplier, free at x1 and for gems at x2 and x3 from a configured level on.
class ZM3GameTargetDisplayDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3GameTargetDisplayDialog>& type);
    static constexpr const char* dialogName = "Game_Target_Display_Dialog";

    struct M3Target {
        static void Describe(Description<M3Target>& type);
        Handle<Component> root;
        Handle<UiImage> icon;
        Handle<UiText> num;
    };

    void Init(const Ref<ZEraseRuntimeData>& eraseRuntimeData, bool isEditor);
    void InitCoinLevel(int32_t levelId);
    void InitNormalLevel(const Ref<ZEraseRuntimeData>& eraseRuntimeData);
    void OnAppearFinished() override;
    void OnClickX1();
    void OnClickX2();
    void OnClickX3();

    bool autoContinue() const;

    std::vector<M3Target> targets;
    Handle<SceneObject> normalLevelRoot;
    Handle<SceneObject> gemIcon;
    std::vector<Handle<SceneObject>> btnX;
    std::vector<Handle<UiText>> gemText;
    Handle<UiText> coinDescText;
    Handle<SceneObject> coinLevelRoot;

protected:
    void OnCreated() override;

private:
    void Choose(int32_t multiply);
    void Buy(int32_t multiply);

    bool _isEditor = false;
    bool _isCoinLevel = false;
    bool _autoContinue = false;
    bool _initDone = false;
    bool _appeared = false;
    bool _chosen = false;
};
