#pragma once

#include "core/ZSingleton.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Signal.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string>

class CanvasGroup;
template <class T>
class Description;

NAMED_ENUM(OverlayType, None = 0, Transparent = 1, Opaque = 2, Invisible = 3);

// A full-screen overlay that can be clicked.
class IOverlay {
public:
    virtual ~IOverlay() = default;
    virtual Signal<>& Clicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class BasicOverlay : public Component, public IOverlay, public PointerClickHandler {
public:
    Signal<>& Clicked() override;
    void OnPointerClick(PointerData& pointer) override;

private:
    Signal<> clicked;
};

// Shows and hides at once.
class ImmediateOverlay : public BasicOverlay {
public:
    void Show() override;
    void Hide() override;
};

// Fades its canvas group towards the target alpha, and switches itself off once faded out.
class FadingOverlay : public BasicOverlay {
public:
    static void Describe(Description<FadingOverlay>& type);

    void Show() override;
    void Hide() override;
    Handle<CanvasGroup> CachedCanvasGroup();

    float _fadeSpeed = 3.0f;

protected:
    void OnFrame() override;

private:
    std::optional<float> _targetAlpha;
    Handle<CanvasGroup> _cachedCanvasGroup;
};

// Puts one overlay over the interface and takes it down with its token.
class IOverlayManager {
public:
    virtual ~IOverlayManager() = default;
    virtual void Show(OverlayType wantedOverlayType, std::string& hideToken, Action onClick, bool showLoadingImage) = 0;
    virtual void HideDefault() = 0;
    virtual void Hide(const std::string& overlayToken) = 0;
};

// Puts one overlay over the whole interface and blocks the toolkit's input while it is up; taking it down needs the
// token that showing it gave.
class OverlayManager : public ZSingleton<OverlayManager>, public IOverlayManager, public NeverMadeOnDemand {
public:
    static void Describe(Description<OverlayManager>& type);

    // Throws while an overlay is up and for None.
    void Show(OverlayType wantedOverlayType, std::string& hideToken, Action onClick, bool showLoadingImage) override;
    void HideDefault() override;
    // Throws for a token other than the current one.
    void Hide(const std::string& overlayToken) override;

    OverlayType ActiveOverlayType() const;

    Handle<BasicOverlay> _transparent;
    Handle<SceneObject> _transparentLoadingImage;
    Handle<BasicOverlay> _opaque;
    Handle<SceneObject> _opaqueLoadingImage;
    Handle<BasicOverlay> _invisible;
    Handle<BasicOverlay> _defaultOverlay;

protected:
    void OnCreated() override;

private:
    void InternalShow(BasicOverlay& overlay, Action onClick, bool showLoadingImage);
    void InternalHide(BasicOverlay& overlay);
    void OnOverlayClicked();

    OverlayType _activeOverlayType = OverlayType::None;
    Handle<BasicOverlay> _activeOverlay;
    Handle<SceneObject> _activeLoadingImage;
    Action _onClickCallback;
    std::optional<std::string> _currentToken;
};
