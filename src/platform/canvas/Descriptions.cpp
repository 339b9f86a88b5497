// What templates may set on canvas components, by field name.
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"

// Anchors are fractions of the parent's rectangle, and sizeDelta is added to what they span. With
// equal anchors, sizeDelta is the plain size; with anchors from 0 to 1 in a parent 400 wide, a
// sizeDelta.x of -20 gives a width of 380.
void RectTransform::Describe(Description<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}
REGISTER_COMPONENT(RectTransform);

// The layer and order are inherited members, and the constructor has already put the layer at UI,
// so a template that leaves it out stays there. The scaler and dragThreshold are not listed, so
// they keep their defaults until code sets them.
void Canvas::Describe(Description<Canvas>& type) {
    type.Field("sortingLayer", &Canvas::sortingLayer)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overStage", &Canvas::overStage)
        .Field("scaledAsStage", &Canvas::scaledAsStage);
}
REGISTER_COMPONENT(Canvas);

// The defaults, full alpha and both flags true, leave the subtree as it is, so a template names
// just what it changes.
void CanvasGroup::Describe(Description<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
REGISTER_COMPONENT(CanvasGroup);

// There is nothing to set: the mask cuts at its object's own rectangle, so its shape comes from
// the RectTransform's fields.
void RectMask::Describe(Description<RectMask>&) {}
REGISTER_COMPONENT(RectMask);

// Graphic has a pure virtual Paint and cannot be made on its own, so no registration follows. The
// concrete graphics take these two fields in through Base<Graphic>().
void Graphic::Describe(Description<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// The image type, slices and fillMethod are not listed, so a picture is Simple until code changes
// it. In that state slice is what keeps the edges unstretched, and fillAmount has no effect, since
// it is read for Filled pictures only.
void UiImage::Describe(Description<UiImage>& type) {
    type.Base<Graphic>()
        .Field("art", &UiImage::art)
        .Field("overrideArt", &UiImage::overrideArt)
        .Field("slice", &UiImage::slice)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Field("alphaHitTestMinimumThreshold", &UiImage::alphaHitTestMinimumThreshold);
}
REGISTER_COMPONENT(UiImage);

// The style is not listed; a template colours text through the inherited color, which Paint
// multiplies into the style's own white.
void UiText::Describe(Description<UiText>& type) {
    type.Base<Graphic>().Field("text", &UiText::text);
}
REGISTER_COMPONENT(UiText);

void UiPanel::Describe(Description<UiPanel>& type) {
    type.Base<Graphic>().Field("cornerRadius", &UiPanel::cornerRadius);
}
REGISTER_COMPONENT(UiPanel);

// Shared by the button, toggle, slider, input field and dropdown below, which take these fields in
// through Base<Selectable>().
void Selectable::Describe(Description<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void UiButton::Describe(Description<UiButton>& type) {
    type.Base<Selectable>();
}
REGISTER_COMPONENT(UiButton);

void UiToggle::Describe(Description<UiToggle>& type) {
    type.Base<Selectable>().Field("checkmark", &UiToggle::checkmark);
}
REGISTER_COMPONENT(UiToggle);

void UiSlider::Describe(Description<UiSlider>& type) {
    type.Base<Selectable>()
        .Field("minValue", &UiSlider::minValue)
        .Field("maxValue", &UiSlider::maxValue)
        .Field("wholeNumbers", &UiSlider::wholeNumbers)
        .Field("fillRect", &UiSlider::fillRect)
        .Field("handleRect", &UiSlider::handleRect);
}
REGISTER_COMPONENT(UiSlider);

void UiInputField::Describe(Description<UiInputField>& type) {
    type.Base<Selectable>()
        .Field("textComponent", &UiInputField::textComponent)
        .Field("placeholder", &UiInputField::placeholder)
        .Field("characterLimit", &UiInputField::characterLimit);
}
REGISTER_COMPONENT(UiInputField);

void UiDropdown::Describe(Description<UiDropdown>& type) {
    type.Base<Selectable>()
        .Field("options", &UiDropdown::options)
        .Field("captionText", &UiDropdown::captionText)
        .Field("optionColor", &UiDropdown::optionColor);
}
REGISTER_COMPONENT(UiDropdown);

void ScrollView::Describe(Description<ScrollView>& type) {
    type.Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical);
}
REGISTER_COMPONENT(ScrollView);

void RecyclingList::Describe(Description<RecyclingList>& type) {
    type.Field("rowHeight", &RecyclingList::rowHeight).Field("spacing", &RecyclingList::spacing);
}
REGISTER_COMPONENT(RecyclingList);

// cellSize and columns matter only when the direction is Grid; a row or column goes by each
// child's sizeDelta. A columns value below 1 counts as 1.
void LayoutGroup::Describe(Description<LayoutGroup>& type) {
    type.Field("direction", &LayoutGroup::direction)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("padding", &LayoutGroup::padding)
        .Field("cellSize", &LayoutGroup::cellSize)
        .Field("columns", &LayoutGroup::columns);
}
REGISTER_COMPONENT(LayoutGroup);

// A template that names neither flag gets a fitter that changes just the height, as horizontal
// starts false and vertical true.
void SizeFitter::Describe(Description<SizeFitter>& type) {
    type.Field("horizontal", &SizeFitter::horizontal).Field("vertical", &SizeFitter::vertical);
}
REGISTER_COMPONENT(SizeFitter);
