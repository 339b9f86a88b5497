/*
 * Gives the older dialogs their shared look, screen fit, null-tolerant template helpers and event
 * shortcuts, and opens such dialogs by name. On creation the labels below the dialog are styled
 * once; after that every late frame measures the panel and rescales the root to the screen. The
 * helpers skip a missing label, image or object, so a dialog can run on a template that lacks some
 * parts. ZLegacyDialogs pushes a template through ZUIManager and then runs InitByName on the
 * result, so a dialog opened by name alone still gets its content.
 */
#include "legacy_dialogs/ZLegacyDialog.h"

#include "events/Framework.h"
#include "events/PlayerData.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/localization/ZLocalizeLabel.h"
#include "ui/windows/ZCommonMessageDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

REGISTER_COMPONENT(ZLegacyDialog);

namespace {

// How dark a greyed picture is drawn.
constexpr float grayShade = 0.55f;
constexpr float bodyTextSize = 26;
constexpr float captionTextSize = 30;
constexpr float titleTextSize = 36;
constexpr const char* displayFace = "display";
// The two names the templates give the ribbon that carries a window's title.
constexpr const char* titleBarName = "titleBar";
constexpr const char* bannerName = "banner";
// The window's frame, which the template names so.
constexpr const char* panelName = "panel";
// Points kept free at the screen's edges when a window is shrunk to fit.
constexpr float fitMargin = 8;

} // namespace

void ZLegacyDialog::Describe(Description<ZLegacyDialog>& type) {
    type.Base<ZGameDialogBase>();
}

// Styling runs once, here, so labels added below the dialog later keep their own look unless the
// caller passes them to ApplyTextLook.
void ZLegacyDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    ApplyTextLook(*GetObject());
}

void ZLegacyDialog::ApplyTextLook(SceneObject& root) {
    // Inactive labels are included because parts hidden at creation may be shown later, and
    // nothing styles them at that point.
    for (const Handle<UiText>& label : root.GetComponentsInChildren<UiText>(Search::IncludeInactive)) {
        UiTextStyle& style = label->style;
        style.align = TextAlign::Center;
        style.valign = TextVAlign::Middle;
        style.fit = TextFit::Shrink;
        style.size = bodyTextSize;
        const Handle<SceneObject> parent = label->GetObject()->Parent();
        // Only the direct parent counts: a label nested deeper inside a button or a ribbon is
        // treated as body text.
        const bool caption = parent && parent->GetComponent<UiButton>();
        const bool title = parent && (parent->name == titleBarName || parent->name == bannerName);
        if (caption || title) {
            style.family = displayFace;
            // A ribbon that is also a button gets the title size, 36, not the caption size, 30.
            style.size = title ? titleTextSize : captionTextSize;
            style.outline = 1;
            style.outlineColor = Color{0, 0, 0, 0.25f};
        }
    }
}

// Measuring again each frame lets the scale follow a change of screen size or a part of the panel
// that is switched on or off.
void ZLegacyDialog::OnLateFrame() {
    ZGameDialogBase::OnLateFrame();
    SceneObject* root = GetObject();
    const Handle<SceneObject> panel = root->Find(panelName);
    if (!panel)
        return;
    // The panel's half size, widened by its parts that stand out of it, such as the title banner.
    Vec2 half = RectOf(*panel).Size() * 0.5f;
    // Hidden parts and deeper descendants are left out of the measure, and a part's own scale is
    // not applied to its rectangle.
    for (const Handle<SceneObject>& part : panel->Children()) {
        if (!part->IsActiveSelf())
            continue;
        const Rect rect = RectOf(*part).LocalRect();
        const Vec2 at{part->localPosition.x, part->localPosition.y};
        // The farther side counts for both, as the half size is symmetrical: a part reaching from
        // -300 to 450 makes the half width at least 450.
        half.x = std::max({half.x, std::abs(at.x + rect.Min().x), std::abs(at.x + rect.Max().x)});
        half.y = std::max({half.y, std::abs(at.y + rect.Min().y), std::abs(at.y + rect.Max().y)});
    }
    const float scale = FitScale(RectOf(*root).Size(), half);
    root->localScale = Vec3(scale, scale, 1);
}

// The tighter axis decides. With a room of 1280 by 720 and a half size of 400 by 380, the usable
// room is 1264 by 704, the ratios are 1264/800 = 1.58 and 704/760 = 0.93, and the scale is 0.93.
float ZLegacyDialog::FitScale(Vec2 room, Vec2 halfExtent) {
    // A rectangle without a size gives nothing to fit and would otherwise lead to a division by
    // zero.
    if (room.x <= 0 || room.y <= 0 || halfExtent.x <= 0 || halfExtent.y <= 0)
        return 1;
    const Vec2 usable = room - Vec2(2 * fitMargin);
    // The upper bound keeps a small window from being enlarged; the lower one keeps the scale
    // positive even where the margins use up the whole room.
    return std::clamp(std::min(usable.x / (2 * halfExtent.x), usable.y / (2 * halfExtent.y)), 0.1f, 1.0f);
}

void ZLegacyDialog::InitByName() {}

// Reports whether the button was found, so a caller can react to a template without it; the
// overload below ignores a null button silently.
bool ZLegacyDialog::WireButton(std::string_view path, Action action) {
    const Handle<SceneObject> object = GetObject()->Find(path);
    const Handle<UiButton> button = object ? object->GetComponent<UiButton>() : nullptr;
    if (!button)
        return false;
    WireButton(button, std::move(action));
    return true;
}

void ZLegacyDialog::WireButton(const Handle<UiButton>& button, Action action) {
    if (button)
        button->onClick.AddListener(std::move(action));
}

void ZLegacyDialog::SetLabel(const Handle<UiText>& label, const std::string& key) {
    if (label)
        ZLocalizeLabel::SetText(*label, key);
}

void ZLegacyDialog::SetLabel(const Handle<UiText>& label, const std::string& key, int32_t param) {
    if (label)
        ZLocalizeLabel::SetText(*label, key, param);
}

void ZLegacyDialog::SetLabel(const Handle<UiText>& label, const std::string& key, const std::string& param) {
    if (label)
        ZLocalizeLabel::SetText(*label, key, param);
}

void ZLegacyDialog::SetLabel(const Handle<UiText>& label, const std::string& key, std::vector<FormatValue> params) {
    if (label)
        ZLocalizeLabel::SetText(*label, key, std::move(params));
}

void ZLegacyDialog::SetRawText(const Handle<UiText>& label, const std::string& text) {
    if (!label)
        return;
    // A translated label on the object would put its key back at the next language change.
    if (const Handle<ZLocalizeLabel> localized = label->GetObject()->GetComponent<ZLocalizeLabel>())
        localized->SetEnabled(false);
    label->text = text;
}

void ZLegacyDialog::SetPicture(const Handle<UiImage>& image, const std::string& path) {
    if (image && !path.empty())
        image->art = path;
}

void ZLegacyDialog::SetActive(const Handle<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// Ungreying sets the colour channels to full white instead of restoring an earlier tint; the alpha
// is kept in both directions, so a faded picture stays faded.
void ZLegacyDialog::SetGrayScale(const Handle<UiImage>& image, bool gray) {
    if (!image)
        return;
    const float shade = gray ? grayShade : 1.0f;
    image->color = Color{shade, shade, shade, image->color.a};
}

// Keys beyond the second are ignored, and with no key at all the single button keeps the caption
// it came with. When there is no ZUIManager the result is null and the answer is not called.
Handle<ZCommonMessageDialog> ZLegacyDialog::ShowMessage(const std::string& textKey,
                                                        const std::vector<std::string>& buttonKeys,
                                                        Callback<void(int)> answer) {
    if (!ZUIManager::Instance())
        return nullptr;
    const bool twoButtons = buttonKeys.size() > 1;
    // The message numbers its buttons 0 single, 1 left, 2 right; callers count them by place.
    const Handle<ZCommonMessageDialog> message = ZCommonMessageDialog::Show(
        twoButtons, false, {Unowned, [answer](int index) { answer(index <= 0 ? index : index - 1); }});
    if (!message)
        return nullptr;
    SetActive(message->titleBar, false);
    SetLabel(message->messageLabel, textKey);
    if (twoButtons) {
        SetLabel(message->buttonLeftLabel, buttonKeys[0]);
        SetLabel(message->buttonRightLabel, buttonKeys[1]);
    } else if (!buttonKeys.empty()) {
        SetLabel(message->buttonOneLabel, buttonKeys[0]);
    }
    return message;
}

// The key is translated when the tip is sent, so the event carries finished text.
void ZLegacyDialog::ShowTip(const std::string& key) {
    GetEventComp().Send(GameEvents::PromptShowTip::Create(LocalizationUtil::Translate(key)));
}

// The answer travels inside the event, so it is called by whoever handles the query and not by
// this method; code that depends on it belongs in the callback.
void ZLegacyDialog::CheckOnline(Callback<void(bool)> answer) {
    auto query = GameEvents::CheckUserOffline::Create();
    query->callback = std::move(answer);
    GetEventComp().Send(std::move(query));
}

// ZLegacyDialogs

namespace {

// A dialog that does not derive from ZLegacyDialog is handed back just as it was pushed.
Handle<ZGameDialogBase> Initialised(Handle<ZGameDialogBase> dialog) {
    if (const Handle<ZLegacyDialog> legacy = dialog.As<ZLegacyDialog>())
        legacy->InitByName();
    return dialog;
}

} // namespace

// Without a ZUIManager instance nothing is pushed and the result is null, so callers have to check
// it.
Handle<ZGameDialogBase> ZLegacyDialogs::Open(const std::string& name) {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    return dialogs ? Initialised(dialogs->PushDialog(name)) : nullptr;
}

Handle<ZGameDialogBase> ZLegacyDialogs::OpenIfNotExist(const std::string& name) {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    return dialogs ? Initialised(dialogs->PushDialogIfNotExist(name)) : nullptr;
}
