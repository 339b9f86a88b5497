#pragma once

#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <string>

class RigLoader;
namespace BluePrint {
class UI_BluePrintPanel;
}

// The current room as an animated drawing on a desk, with a book, a cup, a sheet and a pencil around it. On the first
// visit a guide explains it, and closing it then starts the story that leads to the next purchase.
class BluePrintView : public FPopupView {
public:
    static void Describe(Description<BluePrintView>& type);

    // The drawings' folder, and the story that follows the first guided visit.
    static constexpr const char* drawingFolder = "rooms/bluePrint/";
    static constexpr const char* firstVisitStory = "new_blueprint_2";
    static constexpr float guideStepDelay = 0.8f;
    static constexpr float fitMargin = 0.84f;

    // The room drawing of a room id: top0 followed by the id, whatever its length.
    static std::string RoomDrawingPath(int roomId);
    // The scale that fits the room drawing's box into the root's, with a margin.
    static float FitScale(Vec2 root, Vec2 drawing);
    // A first guided visit has been closed and the story that follows it has yet to start: the home screen belongs
    // to that story a moment from now, whether or not the window is still there.
    static bool FirstVisitStoryDue();

    void Initialize(int currentRoomIndex);
    void InitView();
    void OnClose();
    void Close() override;
    bool IsShowing() const;

    Handle<BluePrint::UI_BluePrintPanel> bluePrintPanel;
    Signal<> closeBtnClicked;

protected:
    void OnCreated() override;
    void DoShowAnimation() override;
    void DoCloseAnimation() override;

private:
    bool ShowDrawing(RigLoader* loader, const std::string& path, float scale, bool scaleLoader);

    Handle<RigLoader> _backLoader;
    Handle<RigLoader> _roomLoader;
    Handle<RigLoader> _pencilLoader;
    Handle<RigLoader> _coffeLoader;
    Handle<RigLoader> _bookLoader;
    Handle<RigLoader> _paperLoader;
    bool show = true;
    // While the room's drawing comes in the panel takes taps and does nothing with them, so that none reaches the
    // home beneath it.
    bool _drawingAppears = false;
};

class BluePrintMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<BluePrintView> view;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void onClickCloseBtn();
};
