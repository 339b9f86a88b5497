/*
 * Keeps a stack of dialogs in _dialogs, bottom first, and mirrors it in the scene's sibling order.
 * A push loads the template, tells the old top, appends the dialog, starts its opening and then
 * calls ResetOrder, which works out the mask and the canvas order afresh. A pop takes the dialog
 * out of the vector first and leaves the rest to a step that runs when the closing ends. Entries
 * whose dialog was destroyed can linger, so GetTop and FindDialogByName skip them until ResetOrder
 * removes them.
 */
#include "ui/dialogs/ZUIManager.h"

#include "analytics/ZPlatformUtils.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "platform/base/Log.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/framework/UiTemplates.h"

#include <algorithm>

namespace {

constexpr const char* dialogFolder = "Dialogs/";
constexpr const char* introMaskTemplate = "Prefabs/Intro/IntroMaskLayer";

// Places a rectangle at a distance from its parent's left and top edges, with a size.
void SetFromLeftTop(RectTransform& rect, Vec2 inset, Vec2 size) {
    // Anchors and pivot share the parent's top left corner, where y grows upward, so an inset of
    // {10, 20} becomes the position {10, -20}. With equal anchors, sizeDelta is the size itself.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.anchoredPosition = {inset.x, -inset.y};
    rect.sizeDelta = size;
}

} // namespace

void ZUIManager::UIResolution::Describe(Description<UIResolution>& type) {
    type.Field("name", &UIResolution::name)
        .Field("type", &UIResolution::type)
        .Field("minAspectRatio", &UIResolution::minAspectRatio)
        .Field("maxAspectRatio", &UIResolution::maxAspectRatio)
        .Field("suffix", &UIResolution::suffix);
}

void ZUIManager::Describe(Description<ZUIManager>& type) {
    type.Field("canvas", &ZUIManager::canvas)
        .Field("contentTrans", &ZUIManager::contentTrans)
        .Field("maskLayer", &ZUIManager::maskLayer)
        .Field("transMaskLayer", &ZUIManager::transMaskLayer)
        .Field("introCanvas", &ZUIManager::introCanvas)
        .Field("promptCanvas", &ZUIManager::promptCanvas)
        .Field("sortingOrderWithDialogs", &ZUIManager::sortingOrderWithDialogs)
        .Field("uiResoutions", &ZUIManager::_uiResoutions);
}
REGISTER_COMPONENT(ZUIManager);

void ZUIManager::OnCreated() {
    ZSingletonView::OnCreated();
    // Whatever the scene data leaves unset is filled in here, since ResetOrder uses both layers
    // and the content without a null test. The mask comes first because its parent is the
    // content's fallback.
    if (!maskLayer)
        maskLayer = SceneObject::Create("maskLayer", GetObject());
    if (!transMaskLayer)
        transMaskLayer = SceneObject::Create("transMaskLayer", GetObject());
    if (!contentTrans)
        contentTrans = maskLayer->Parent();
    maskLayer->SetActive(false);
    transMaskLayer->SetActive(false);
    // Taken before any dialog is stacked, because ResetOrder overwrites the canvas's order and
    // restores this value when the stack is empty.
    if (canvas)
        sortingOrderAlone = canvas->sortingOrder;
    const std::vector<Handle<SceneObject>> children = contentTrans->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (*child && child->Get() != maskLayer.Get() && child->Get() != transMaskLayer.Get())
            (*child)->DestroyImmediately();
    if (_uiResoutions.empty())
        return;
    const IntVec2 screen = Service<Screen>().Size();
    // Width over height, so 1024 by 768 gives about 1.33; a height of 0 gives 0 instead of a
    // division by zero. Range ends are included, and the first matching entry wins.
    const float ratio = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 0;
    const auto fits = std::find_if(_uiResoutions.begin(), _uiResoutions.end(), [&](const UIResolution& entry) {
        return entry.minAspectRatio <= ratio && ratio <= entry.maxAspectRatio;
    });
    if (fits != _uiResoutions.end()) {
        _currentUIResolution = *fits;
        Log::Info("[UIManager] use resolution " + EnumName(fits->type));
    } else {
        Log::Info("[UIManager] use resolution DEFAULT");
    }
}

void ZUIManager::OnViewStarted() {
    ZSingletonView::OnViewStarted();
    AdjustSafeArea();
}

void ZUIManager::AdjustSafeArea() {
    const Handle<RectTransform> content = contentTrans->GetComponent<RectTransform>();
    const IntVec2 screen = Service<Screen>().Size();
    if (!content || screen.x <= 0 || screen.y <= 0)
        return;
    // The content is measured in the units of a canvas laid out for this screen: before its first drawing a canvas
    // still has the size it was designed for, which on a squarer or a wider screen is not the screen's.
    if (const Handle<Canvas> found = contentTrans->GetComponentInParent<Canvas>()) {
        if (found->ScreenSize() != Vec2(screen))
            found->SetScreenSize(Vec2(screen));
        found->Layout();
    }
    // The part of the screen that no notch or rounded corner covers, in screen pixels.
    const ZPlatformUtils::Rect safe = ZPlatformUtils::Instance()->GetSafeArea();
    // Read before the content is narrowed below, because the two layers still need the full
    // extent. The factors turn screen pixels into canvas units: a content 1280 wide on 2560 pixels
    // gives a kx of 0.5, so a safe area from pixel 100 starts at 50.
    const Vec2 size = content->Size();
    const float kx = size.x / static_cast<float>(screen.x);
    const float ky = size.y / static_cast<float>(screen.y);
    _safeArea = {kx * safe.x, ky * safe.y, kx * safe.width, ky * safe.height};
    SetFromLeftTop(*content, _safeArea.Min(), _safeArea.Size());
    // As children of the content, the layers are moved back by the safe area's offset to cover the
    // whole screen, with one unit to spare on each side. With an offset of 50 and a width of 1280,
    // a layer starts at -51 and is 1282 wide.
    for (const Handle<SceneObject>& layer : {maskLayer, transMaskLayer})
        if (const Handle<RectTransform> rect = layer ? layer->GetComponent<RectTransform>() : nullptr)
            SetFromLeftTop(*rect, {-_safeArea.x - 1, -_safeArea.y - 1}, size + Vec2(2));
}

Handle<SceneObject> ZUIManager::LoadTemplate(const std::string& path, DialogParentType parentType) {
    Log::Info("[UIManager] load prefab " + path + " done!");
    SceneObject* parent = parentType == DialogParentType::CONTENT && contentTrans ? contentTrans.Get() : GetObject();
    return UiTemplates::Instantiate(path, parent);
}

Handle<ZGameDialogBase> ZUIManager::LoadDialog(const std::string& name) {
    const Handle<SceneObject> instance = LoadTemplate(dialogFolder + name, DialogParentType::CONTENT);
    const Handle<ZGameDialogBase> dialog = instance ? instance->GetComponent<ZGameDialogBase>() : nullptr;
    if (!dialog) {
        if (instance)
            instance->DestroyImmediately();
        Log::Warning("Dialog load " + name + " failed");
        return nullptr;
    }
    // The name has to be set before the dialog is stacked, because the lookups by name and the pop
    // events rely on it.
    dialog->dialogManager = this;
    dialog->SetDialogName(name);
    dialog->SetResolutionType(UIResolutionType::DEFAULT);
    return dialog;
}

float ZUIManager::MaskAlpha() const {
    const Handle<Graphic> image = maskLayer ? maskLayer->GetComponent<Graphic>() : nullptr;
    return image ? image->color.a : MASK_ALPHA;
}

void ZUIManager::SetMaskAlpha(float alpha) {
    if (const Handle<Graphic> image = maskLayer ? maskLayer->GetComponent<Graphic>() : nullptr)
        image->color.a = alpha;
}

Handle<ZGameDialogBase> ZUIManager::PushDialog(const std::string& name, Action callback) {
    lastTimePushDialogName = name;
    Log::Info("Push: " + name);
    // Loading comes before any change to the stack, so a failure leaves the old top in place and
    // does not run the callback.
    const Handle<ZGameDialogBase> dialog = LoadDialog(name);
    if (!dialog)
        return nullptr;
    if (const Handle<ZGameDialogBase> top = GetTop())
        top->OnLoseTop();
    _dialogs.push_back(dialog);
    dialog->OnBecomeTop();
    GetEventComp().Send(ZUIEvents::DialogPush::Create(name));
    const float duration = dialog->OnPush({this, [this, name, callback] {
                                               GetEventComp().Send(ZUIEvents::DialogPushFinish::Create(name));
                                               callback();
                                           }});
    // The mask fades in under the first dialog that has one.
    if (duration > 0 && static_cast<int>(_dialogs.size()) == LowestMaskedIndex() + 1)
        if (const Handle<Graphic> image = maskLayer ? maskLayer->GetComponent<Graphic>() : nullptr) {
            // The size test above picks one push: over a toolkit window the lowest index is 0 and
            // the first dialog starts the fade, otherwise it is 1 and the second does. Alpha is
            // cleared at once so the mask does not show at full strength before the tween's first
            // step.
            image->color.a = 0;
            Tweens::Value(0, MASK_ALPHA, duration, {image.Get(), [this](float alpha) { SetMaskAlpha(alpha); }});
        }
    ResetOrder();
    GetEventComp().Send(DebugEvents::DebugUIInfo::Create(DebugEvents::UIINFO_MODE::pushDlg, name));
    return dialog;
}

Handle<ZGameDialogBase> ZUIManager::PushDialogIfNotExist(const std::string& name) {
    if (FindDialogByName(name)) {
        Log::Warning(FormatText("The dialog: {0} has existed!", name));
        return nullptr;
    }
    return PushDialog(name);
}

Handle<ZGameDialogBase> ZUIManager::InsertDialogBelow(Handle<ZGameDialogBase> below, const std::string& name) {
    Log::Info("Insert: " + name);
    const Handle<ZGameDialogBase> dialog = LoadDialog(name);
    if (!dialog)
        return nullptr;
    // The dialog to stay above is taken out and put back last, wherever it stood: with A, B and C
    // stacked, inserting D below B gives A, C, D, B. With an empty handle the new dialog ends on
    // top.
    std::erase_if(_dialogs, [&](const Handle<ZGameDialogBase>& stacked) { return stacked.Get() == below.Get(); });
    if (const Handle<ZGameDialogBase> top = GetTop())
        top->OnLoseTop();
    _dialogs.push_back(dialog);
    if (below)
        _dialogs.push_back(below);
    if (const Handle<ZGameDialogBase> top = GetTop())
        top->OnBecomeTop();
    GetEventComp().Send(ZUIEvents::DialogPush::Create(name));
    dialog->OnPush({this, [this, name] { GetEventComp().Send(ZUIEvents::DialogPushFinish::Create(name)); }});
    ResetOrder();
    return dialog;
}

bool ZUIManager::PopDialog(Handle<ZGameDialogBase> dialog, Action callback) {
    // An empty handle, a dialog already closing and one not stacked are refused, yet the callback
    // runs, so a caller waiting for it carries on.
    if (!dialog || dialog->isClosing() || !IsDialogShow(dialog.Get())) {
        callback();
        return false;
    }
    if (GetTop().Get() == dialog.Get())
        dialog->OnLoseTop();
    // Removed before the closing starts, so that GetTop in the final step finds a dialog that
    // stays, and a second pop of this one is refused.
    std::erase_if(_dialogs, [&](const Handle<ZGameDialogBase>& stacked) { return stacked.Get() == dialog.Get(); });
    // The blocker stays up until the final step below switches it off, so a dialog's OnPop has to
    // run its callback in the end.
    transMaskLayer->SetActive(true);
    transMaskLayer->SetAsLastSibling();
    // Copied, because the dialog may be gone by the time the final step sends its name.
    const std::string name = dialog->dialogName();
    GetEventComp().Send(ZUIEvents::DialogPop::Create(name));
    GetEventComp().Send(DebugEvents::DebugUIInfo::Create(DebugEvents::UIINFO_MODE::popDlg, name));
    const float duration = dialog->OnPop({this, [this, name, callback] {
                                              if (const Handle<ZGameDialogBase> top = GetTop())
                                                  top->OnBecomeTop();
                                              transMaskLayer->SetActive(false);
                                              ResetOrder();
                                              callback();
                                              GetEventComp().Send(ZUIEvents::DialogPopFinish::Create(name));
                                          }});
    if (duration > 0) {
        if (const Handle<Graphic> image = maskLayer ? maskLayer->GetComponent<Graphic>() : nullptr)
            Tweens::Value(MaskAlpha(), 0, duration, {image.Get(), [this](float alpha) { SetMaskAlpha(alpha); }});
        // Alpha has to return to its resting value after the fade: ResetOrder switches the mask on
        // and off without touching alpha, so a mask left at 0 would stay invisible.
        ComponentExt::Delay(*this, duration, {this, [this] { SetMaskAlpha(MASK_ALPHA); }});
    }
    return true;
}

bool ZUIManager::PopDialog(const std::string& dialogName, Action callback) {
    const Handle<ZGameDialogBase> dialog = FindDialogByName(dialogName);
    // An unknown name gives false without running the callback, unlike the overload for a handle.
    // Of two dialogs with the same name, the lower one is popped.
    return dialog && PopDialog(dialog, std::move(callback));
}

void ZUIManager::ClearDialogsTillLevel(int level) {
    // With five entries and level 2 the upper three go; a negative level counts as 0. Each entry
    // leaves the stack before its OnPop, and one already closing gets no second OnPop. The loop
    // does not wait for closing clips.
    while (static_cast<int>(_dialogs.size()) > std::max(level, 0)) {
        const Handle<ZGameDialogBase> top = _dialogs.back();
        _dialogs.pop_back();
        if (top && !top->isClosing())
            top->OnPop({});
    }
    if (const Handle<ZGameDialogBase> top = GetTop())
        top->OnBecomeTop();
    ResetOrder();
}

void ZUIManager::ClearDialogs() {
    ClearDialogsTillLevel(0);
}

void ZUIManager::ForceDialogTop(const std::string& dialogName) {
    const Handle<ZGameDialogBase> dialog = FindDialogByName(dialogName);
    if (!dialog)
        return;
    std::erase_if(_dialogs, [&](const Handle<ZGameDialogBase>& stacked) { return stacked.Get() == dialog.Get(); });
    _dialogs.push_back(dialog);
    ResetOrder();
}

Handle<ZGameDialogBase> ZUIManager::GetTop() const {
    for (auto stacked = _dialogs.rbegin(); stacked != _dialogs.rend(); ++stacked)
        if (*stacked)
            return *stacked;
    return nullptr;
}

Handle<ZGameDialogBase> ZUIManager::FindDialogByName(const std::string& dialogName) const {
    for (const Handle<ZGameDialogBase>& dialog : _dialogs)
        if (dialog && dialog->dialogName() == dialogName)
            return dialog;
    return nullptr;
}

int ZUIManager::FindDialogIndex(const ZGameDialogBase* dialog) const {
    for (size_t index = 0; index < _dialogs.size(); ++index)
        if (_dialogs[index].Get() == dialog)
            return static_cast<int>(index);
    return -1;
}

bool ZUIManager::IsDialogShow(const ZGameDialogBase* dialog) const {
    return FindDialogIndex(dialog) >= 0;
}

int ZUIManager::LowestMaskedIndex() const {
    // Looked up, not made: a scene without the toolkit's stack has no window under this one.
    const Handle<ZFUIManager> toolkit = FindComponent<ZFUIManager>();
    return toolkit && toolkit->GetTop() ? 0 : 1;
}

void ZUIManager::ResetOrder() {
    // Has to come first: the loops below use the entries without a null test, and the sibling
    // positions depend on the count.
    std::erase_if(_dialogs, [](const Handle<ZGameDialogBase>& dialog) { return !dialog; });
    const int count = static_cast<int>(_dialogs.size());
    if (canvas) {
        const bool raised = count > 0 && sortingOrderWithDialogs > sortingOrderAlone;
        canvas->sortingOrder = raised ? sortingOrderWithDialogs : sortingOrderAlone;
        // Drawn over the toolkit's windows, it takes the pointers on its dialogs and their mask before them.
        canvas->overStage = raised;
    }
    const int lowest = LowestMaskedIndex();
    int masked = -1;
    for (int index = count - 1; index >= lowest; --index)
        if (!_dialogs[index]->isIgnoreMask()) {
            masked = index;
            break;
        }
    int position = 0;
    // An unused mask inside the content takes position 0 and the dialogs follow it; outside the
    // content it takes no position.
    if (masked < lowest) {
        maskLayer->SetActive(false);
        if (maskLayer->Parent().Get() == contentTrans.Get())
            maskLayer->SetSiblingIndex(position++);
    }
    // Positions are handed out upward from 0, so a later move does not shift what is already
    // placed. With A, B and C stacked, C ignoring the mask and a lowest index of 1, the result is
    // A 0, mask 1, B 2, C 3.
    for (int index = 0; index < count; ++index) {
        if (index == masked) {
            maskLayer->SetActive(true);
            maskLayer->SetSiblingIndex(position++);
        }
        _dialogs[index]->GetObject()->SetSiblingIndex(position++);
    }
    // The dialogs and the mask fill positions 0 to count, so with three dialogs the blocker goes
    // to 4.
    if (transMaskLayer->Parent().Get() == contentTrans.Get())
        transMaskLayer->SetSiblingIndex(count + 1);
}

void ZUIManager::OnBackKey() {
    // The walk uses a copy, because a dialog may pop itself or push another in its OnBackKey,
    // which changes the vector.
    const std::vector<Handle<ZGameDialogBase>> dialogs = _dialogs;
    // Noted before the dialogs react, so that the key still counts as taken when they empty the
    // stack.
    if (GetDialogDepth() > 0)
        backKeyFrame = Time::FrameCount();
    for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog) {
        if (!*dialog)
            continue;
        (*dialog)->OnBackKey();
        if (*dialog && !(*dialog)->isIgnoreMask())
            return;
    }
}

bool ZUIManager::TookBackKeyThisFrame() const {
    return backKeyFrame == Time::FrameCount();
}

Handle<SceneObject> ZUIManager::LoadPrefabToFront(const std::string& path) {
    // The object is not added to the stack, so the back key, the mask and the pops here pass it
    // by.
    const Handle<SceneObject> made = LoadTemplate(path, DialogParentType::ROOT);
    if (!made)
        Log::Warning("Dialog load " + path + " failed");
    return made;
}

Handle<SceneObject> ZUIManager::LoadPromptLayer(const std::string& path) {
    const Handle<SceneObject> layer = LoadPrefabToFront(path);
    if (layer && promptCanvas)
        layer->SetParent(promptCanvas.Get(), Keep::Local);
    return layer;
}

Handle<SceneObject> ZUIManager::CreateIntroMaskLayer() {
    // Loaded once and handed out again while it exists; after its destruction the next call loads
    // a new one.
    if (!introMaskLayer)
        introMaskLayer = LoadPrefabToFront(introMaskTemplate);
    // The layer is laid out in the units of the canvas it moves to, which is scaled as the toolkit's stage is and
    // not as the dialogs' canvas that it was made on: it takes none of that canvas's scale with it.
    if (introMaskLayer)
        introMaskLayer->SetParent(introCanvas ? introCanvas.Get() : GetObject(), Keep::Local);
    return introMaskLayer;
}

std::string ZUIManager::DumpUIStack() const {
    std::string names;
    for (auto dialog = _dialogs.rbegin(); dialog != _dialogs.rend(); ++dialog)
        if (*dialog)
            names += (*dialog)->dialogName() + "\n";
    return names;
}

void ZUIManager::Dump() const {
    for (const Handle<ZGameDialogBase>& dialog : _dialogs)
        if (dialog)
            Log::Info("dialog name : " + dialog->dialogName() +
                      ", siblingIndex : " + std::to_string(dialog->GetObject()->SiblingIndex()));
}

int ZUIManager::GetDialogDepth() const {
    // Counts entries whose dialog is gone until ResetOrder removes them, so a depth above 0 does
    // not prove that GetTop finds one.
    return static_cast<int>(_dialogs.size());
}

auto ZUIManager::safeArea() const -> Rect {
    return _safeArea;
}
