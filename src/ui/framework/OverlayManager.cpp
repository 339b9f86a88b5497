/*
 * Puts one of three overlays over the interface at a time and gives the caller a token that takes
 * it down again. OverlayManager::Show picks the overlay and its loading image, records them as
 * active, connects the click callback and turns the stage's touch off; Hide checks the token,
 * undoes this and turns touch back on. The overlays share the click signal and differ in how they
 * appear: one switches its object at once, the other moves an alpha frame by frame. The default
 * overlay stands apart and needs no token.
 */
#include "ui/framework/OverlayManager.h"

#include "core/TokenManager.h"
#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"

#include <algorithm>
#include <stdexcept>

// Overlays

void BasicOverlay::OnPointerClick(PointerData& pointer) {
    clicked.Dispatch();
}

void ImmediateOverlay::Show() {
    GetObject()->SetActive(true);
}

void ImmediateOverlay::Hide() {
    GetObject()->SetActive(false);
}
REGISTER_COMPONENT(ImmediateOverlay);

void FadingOverlay::Describe(Description<FadingOverlay>& type) {
    type.Field("fadeSpeed", &FadingOverlay::_fadeSpeed);
}
REGISTER_COMPONENT(FadingOverlay);

// Looks the canvas group up on first use, adding one to the object if it has none, and keeps the
// handle so that OnFrame need not search each time.
Handle<CanvasGroup> FadingOverlay::CachedCanvasGroup() {
    if (!_cachedCanvasGroup)
        _cachedCanvasGroup = GetObject()->GetOrAddComponent<CanvasGroup>();
    return _cachedCanvasGroup;
}

void FadingOverlay::Show() {
    GetObject()->SetActive(true);
    _targetAlpha = 1.0f;
}

// Only sets the target. The object has to stay active so that OnFrame can run the fade and switch
// it off at the end; a Show before then turns the fade round from the alpha it has reached.
void FadingOverlay::Hide() {
    _targetAlpha = 0.0f;
}

void FadingOverlay::OnFrame() {
    // Empty until the first Show or Hide, so an overlay activated directly keeps the alpha it was
    // given.
    if (!_targetAlpha)
        return;
    CanvasGroup& group = *CachedCanvasGroup();
    const float step = _fadeSpeed * Time::Delta();
    // The min and max stop the step at the target. With a speed of 3 and a frame of 0.02 s the
    // step is 0.06, so 0.97 goes to 1 and not 1.03. The exact comparison with 0 below relies on
    // this.
    group.alpha = group.alpha < *_targetAlpha ? std::min(*_targetAlpha, group.alpha + step)
                                              : std::max(*_targetAlpha, group.alpha - step);
    if (group.alpha == 0)
        GetObject()->SetActive(false);
}

// OverlayManager

void OverlayManager::Describe(Description<OverlayManager>& type) {
    type.Field("transparent", &OverlayManager::_transparent)
        .Field("transparentLoadingImage", &OverlayManager::_transparentLoadingImage)
        .Field("opaque", &OverlayManager::_opaque)
        .Field("opaqueLoadingImage", &OverlayManager::_opaqueLoadingImage)
        .Field("invisible", &OverlayManager::_invisible)
        .Field("defaultOverlay", &OverlayManager::_defaultOverlay);
}
REGISTER_COMPONENT(OverlayManager);

void OverlayManager::OnCreated() {
    ZSingleton::OnCreated();
    // Activates the object without calling Show, so a fading default overlay starts no fade here.
    if (_defaultOverlay)
        _defaultOverlay->GetObject()->SetActive(true);
}

void OverlayManager::Show(OverlayType wantedOverlayType, std::string& hideToken, Action onClick,
                          bool showLoadingImage) {
    // Checked before anything is written: a refused call leaves the running overlay, its token and
    // the caller's hideToken as they were.
    if (_activeOverlayType != OverlayType::None)
        throw std::logic_error("Cannot display multiple overlays at the same time.");
    Handle<BasicOverlay> overlay;
    Handle<SceneObject> image;
    switch (wantedOverlayType) {
    case OverlayType::Transparent:
        overlay = _transparent;
        image = _transparentLoadingImage;
        break;
    case OverlayType::Opaque:
        overlay = _opaque;
        image = _opaqueLoadingImage;
        break;
    // Has no loading image, so image stays null and showLoadingImage has no effect.
    case OverlayType::Invisible: overlay = _invisible; break;
    case OverlayType::None: throw std::invalid_argument("None is not a real OverlayType");
    default: throw std::invalid_argument("Unknown OverlayType: " + EnumName(wantedOverlayType));
    }
    if (!overlay)
        ThrowMissingObject(typeid(BasicOverlay));
    _activeLoadingImage = image;
    _activeOverlayType = wantedOverlayType;
    _activeOverlay = overlay;
    _currentToken = TokenUtils::GenerateRandomToken();
    InternalShow(*overlay, std::move(onClick), showLoadingImage);
    hideToken = *_currentToken;
    CurrentStage().SetTouchEnabled(false);
}

void OverlayManager::InternalShow(BasicOverlay& overlay, Action onClick, bool showLoadingImage) {
    // The callback and the listener are in place before the overlay appears, so its first click
    // already finds them.
    _onClickCallback = std::move(onClick);
    overlay.Clicked().AddListener({this, &OverlayManager::OnOverlayClicked});
    if (_activeLoadingImage && _activeLoadingImage->IsActiveSelf() != showLoadingImage)
        _activeLoadingImage->SetActive(showLoadingImage);
    overlay.Show();
}

void OverlayManager::Hide(const std::string& overlayToken) {
    // Without an active overlay there is no current token and any token is refused. Hiding twice
    // with the same token therefore throws the second time.
    if (!_currentToken || overlayToken != *_currentToken)
        throw std::invalid_argument("Overlay token mismatch");
    if (_activeOverlay)
        InternalHide(*_activeOverlay);
    _activeOverlayType = OverlayType::None;
    _activeOverlay = nullptr;
    _currentToken.reset();
    CurrentStage().SetTouchEnabled(true);
}

void OverlayManager::HideDefault() {
    if (_defaultOverlay)
        _defaultOverlay->Hide();
}

void OverlayManager::InternalHide(BasicOverlay& overlay) {
    _onClickCallback = nullptr;
    // Must name the same object and method that InternalShow added. A fading overlay stays active
    // while it fades out, so without this a click during the fade would reach the callback just
    // cleared.
    overlay.Clicked().RemoveListener({this, &OverlayManager::OnOverlayClicked});
    overlay.Hide();
}

void OverlayManager::OnOverlayClicked() {
    _onClickCallback();
}

auto BasicOverlay::Clicked() -> Signal<>& {
    return clicked;
}

auto OverlayManager::ActiveOverlayType() const -> OverlayType {
    return _activeOverlayType;
}
