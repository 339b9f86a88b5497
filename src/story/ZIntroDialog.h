#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Routine.h"
#include "platform/base/Scheduler.h"
#include "story/ZIntroBase.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class UiText;
template <class T>
class Description;

// The tutorial's guide: a themed speech bubble with a typed message, an arrow and a "tap to continue" mark, and
// the pointing hands placed at the highlight. It can take every touch while its own animations play.
class ZIntroDialog : public ZComponentBase {
public:
    static void Describe(Description<ZIntroDialog>& type);

    struct ThemeUI {
        static void Describe(Description<ThemeUI>& type);
        ZIntroBase::GuideTheme theme = ZIntroBase::GuideTheme::WHITE_AVATAR;
        Handle<SceneObject> root;
        Handle<UiText> title;
        Handle<UiText> msg;
        Handle<UiText> msgOther;
        Handle<SceneObject> tapContinue;
        Handle<RectTransform> arrow;
    };

    static constexpr Vec3 FlipX{-1, 1, 1};
    static constexpr Vec3 FlipNormal{1, 1, 1};
    static constexpr float CHARACTER_SECONDS = 0.015f;

    std::vector<ThemeUI> themeUIs;
    Handle<SceneObject> guideNode;
    Handle<SceneObject> guideContent;
    Handle<SceneObject> hand;
    Handle<SceneObject> handRoot;
    Handle<SceneObject> anmAvatar;
    int activeThemeIndex = 0;
    std::vector<std::string> languageTextList{"CHS", "KR", "JP"};
    std::string BindIntro;
    std::string introName;
    std::vector<Handle<SceneObject>> handcopy;

    bool BlockTouch() const;
    void BlockTouch(bool value);

    void SetGuideTheme(ZIntroBase::GuideTheme theme);
    void SetMsg(const std::string& tid, bool tapToContinue);
    void SetMsg(const std::string& tid);
    void SetTitle(const std::string& tid);
    RoutineHandle ShowMsgAnim(const std::string& txt);
    bool TryFinishMsgAnim();
    void SetTapToContinueVisibility(bool v);
    void UpdateArrow(bool show);
    void SetArrowOffset(float value);
    void SetGuideSideAndPovit(ZIntroBase::GuideSide side, Vec2 povit);
    void SetGuideOffset(Vec2 pos);
    // Points the hand at the highlight's centre moved by `pos`, in the units of the canvas that lays the hand out.
    void UpdateHand(bool show, float rotation, Vec2 pos, const std::vector<ZIntroBase::ZIntroOffset>& listHande,
                    ZIntroBase::HandAnim anim);
    void UpdateHand2(const Handle<SceneObject>& copy, const ZIntroBase::ZIntroOffset& info, Rect highlight);
    void SetHandVisibility(bool v);
    // Moves the hands with a highlight that moved.
    void MoveHands(Vec2 moved);
    void SetGuideVisibility(bool v);
    void Init();
    void OnClick();

    // The clip a hand plays for an animation kind; empty for none.
    static std::string HandClip(ZIntroBase::HandAnim anim);
    // The text of the active theme where the message shows.
    Handle<UiText> ActiveMessageText() const;
    const std::string& Message() const;
    bool IsTyping() const;

protected:
    void OnStarted() override;

private:
    Routine TypeMessage(std::string txt);
    const ThemeUI* ActiveTheme() const;

    std::string _msgString;
    RoutineHandle _currentAnim;
    bool _tapToContinue = false;
    bool _blockTouch = false;
};

// Lets the bubble's animations switch its touch blocking.
class ZIntroDialogEvents : public Component {
public:
    static void Describe(Description<ZIntroDialogEvents>& type);
    void BlockEvents();
    void RespondEvents();
    Handle<ZIntroDialog> Dialog;
};

// A pointing hand that window templates can carry: it shows half a second after it is enabled.
class ZGuideHand : public ZComponentBase {
public:
    static void Describe(Description<ZGuideHand>& type);
    Handle<SceneObject> content;
    bool show = true;

protected:
    void OnEnabled() override;

private:
    void _UpdateUI();
};
