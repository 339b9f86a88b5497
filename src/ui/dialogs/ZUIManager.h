#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Geometry.h"
#include "ui/dialogs/DialogParentType.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <string>
#include <vector>

class Canvas;

// The engine-UI dialog stack: dialogs from "Dialogs/" templates inside a content area fitted to the safe area, one
// dim mask directly under the topmost dialog that wants it, an input blocker while a dialog closes, the back key down
// the stack, and objects loaded in front of it all (the prompt layers, tutorial steps and the tutorial's mask). The
// main scene holds it; it is never made on demand.
class ZUIManager : public ZSingletonView<ZUIManager, ZViewBase>, public NeverMadeOnDemand {
public:
    static void Describe(Description<ZUIManager>& type);

    // The dim mask's resting alpha.
    static constexpr float MASK_ALPHA = 100.0f / 255.0f;

    // One layout variant and the shapes of screen it is for.
    struct UIResolution {
        static void Describe(Description<UIResolution>& type);
        std::string name;
        UIResolutionType type = UIResolutionType::DEFAULT;
        float minAspectRatio = 0;
        float maxAspectRatio = 0;
        std::string suffix;
    };

    // Pushing and popping
    Handle<ZGameDialogBase> PushDialog(const std::string& name, Action callback = {});
    Handle<ZGameDialogBase> PushDialogIfNotExist(const std::string& name);
    // The new dialog, stacked directly under `below`, which ends on top.
    Handle<ZGameDialogBase> InsertDialogBelow(Handle<ZGameDialogBase> below, const std::string& name);
    bool PopDialog(Handle<ZGameDialogBase> dialog, Action callback = {});
    bool PopDialog(const std::string& dialogName, Action callback = {});
    void ClearDialogs();
    void ClearDialogsTillLevel(int level);
    void ForceDialogTop(const std::string& dialogName);

    // Lookups
    Handle<ZGameDialogBase> GetTop() const;
    Handle<ZGameDialogBase> FindDialogByName(const std::string& dialogName) const;
    int FindDialogIndex(const ZGameDialogBase* dialog) const;
    bool IsDialogShow(const ZGameDialogBase* dialog) const;
    int GetDialogDepth() const;

    // The device's back key, from the top down to the first dialog that does not ignore the mask.
    void OnBackKey();
    // Whether a dialog was given the back key in this frame.
    bool TookBackKeyThisFrame() const;

    // Objects in front of the stack
    Handle<SceneObject> LoadPrefabToFront(const std::string& path);
    // A prompt layer, loaded in front of the stack and drawn over the windows of both stacks and the popups.
    Handle<SceneObject> LoadPromptLayer(const std::string& path);
    Handle<SceneObject> CreateIntroMaskLayer();

    std::string DumpUIStack() const;
    void Dump() const;

    // Places the dialogs, the mask under the topmost dialog that wants it, and the input blocker above all.
    void ResetOrder();
    // The lowest stacked dialog that can have the mask under it: the bottom one when a window of the toolkit's stack
    // lies beneath the stack, else the one above it, the bottom dialog being the screen the others stand on.
    int LowestMaskedIndex() const;
    void AdjustSafeArea();
    Handle<ZGameDialogBase> LoadDialog(const std::string& name);
    Rect safeArea() const;

    Handle<Canvas> canvas;
    // The canvas's drawing order while the stack holds a dialog: dialogs opened over the home screen, which the
    // toolkit draws, are drawn over it. The canvas keeps its own order while the stack is empty, or where this is
    // lower.
    int sortingOrderWithDialogs = 0;
    Handle<SceneObject> contentTrans;
    Handle<SceneObject> maskLayer;
    Handle<SceneObject> transMaskLayer;
    std::string lastTimePushDialogName;
    std::vector<UIResolution> _uiResoutions;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    Handle<SceneObject> LoadTemplate(const std::string& path, DialogParentType parentType);
    void SetMaskAlpha(float alpha);
    float MaskAlpha() const;

    std::vector<Handle<ZGameDialogBase>> _dialogs;
    UIResolution _currentUIResolution;
    Rect _safeArea{};
    Handle<SceneObject> introMaskLayer;
    int64_t backKeyFrame = -1;
    int sortingOrderAlone = 0;
    // The canvas that draws the tutorial's shade over the toolkit's windows and the popups; this object without one.
    Handle<SceneObject> introCanvas;
    // The canvas that draws the prompt layers over the windows of both stacks and the popups; this object without one.
    Handle<SceneObject> promptCanvas;
};
