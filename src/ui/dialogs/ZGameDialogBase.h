#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Signal.h"
#include "ui/views/ZViewBase.h"

#include <optional>
#include <string>

class ZUIManager;
template <class T>
class Description;

// The layout variants of the engine-UI dialogs, by the screen's shape.
NAMED_ENUM(UIResolutionType, DEFAULT = 0, SQUARE = 1);

// A window of the engine-UI dialog stack: optional open and close clips, open and close sounds, and the back key,
// which presses the dialog's back button.
class ZGameDialogBase : public ZViewBase {
public:
    static void Describe(Description<ZGameDialogBase>& type);

    // Steps of the stack; the floats are the seconds a step takes, 0 when it completed at once.
    virtual float OnPush(Action callback);
    virtual float OnPop(Action callback);
    virtual void OnLoseTop();
    virtual void OnBecomeTop();
    virtual void OnBackKey();
    virtual void SetVisible(bool b);
    virtual void OnVisible(bool isVisible);
    virtual float Appear(Action callback);
    virtual float Disappear(Action callback, bool needDestroy);
    // Base: the dialog pops itself.
    virtual void OnClose();
    // Hooks for dialogs that a tutorial story or a daily task opens.
    virtual void InitForFTE(const std::string& storyId);
    virtual void InitForDailyTask(int dailyTaskId);
    virtual void OnAppearFinished();
    virtual void OnDisappearFinished();

    // Registers a clip on the object's Animation, adding one when missing; the clip's name, or empty for none.
    std::string InitAnimClip(const std::optional<AnimationClip>& clip);
    void InitAnimation();
    void CloseDialog();
    void TryShowBanner();
    void TryHideBanner();
    // A sound by audio name, also for an empty name.
    void PlaySound(const std::string& name);
    void CallCloseEvent();

    bool isClosing() const;
    bool isIgnoreMask() const;
    // A different value moves the mask at once.
    void SetIgnoreMask(bool value);
    UIResolutionType resolutionType() const;
    void SetResolutionType(UIResolutionType type);
    const std::string& dialogName() const;
    void SetDialogName(std::string name);
    Handle<ZUIManager> dialogManager;

    std::optional<AnimationClip> openAnim;
    std::optional<AnimationClip> closeAnim;
    // The audio table ids of the usual open and close sounds.
    static constexpr int ButtonSound_Open = 1;
    static constexpr int ButtonSound_Close = 2;

    // Audio table ids; -1 plays nothing.
    int openSound = ButtonSound_Open;
    int closeSound = ButtonSound_Close;

    Signal<> ClosedEvent;

protected:
    bool _isPushed = false;
    bool _isClosing = false;
    bool _isIgnoreMask = false;
    UIResolutionType _resolutionType = UIResolutionType::DEFAULT;
    std::string _dialogName;
    std::string openAnimName;
    std::string closeAnimName;
    bool m_bannerShowing = false;

private:
    void PlayTableSound(int soundId);
};

// Marks a dialog's back or close button, which the back key presses.
class ZBackButton : public Component {
public:
    static void Describe(Description<ZBackButton>& type);

    // With onlyWhenVisible, only while the button's object is active in the hierarchy.
    bool IsValid() const;

    bool onlyWhenVisible = false;
};
