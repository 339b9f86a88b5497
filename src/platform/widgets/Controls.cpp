/*
 * Turns descriptions, property writes and pointer events into changes on children found by name
 * ("title", "icon", "bar", "grip"), and carries on without a child that is absent. A button's
 * selection and an input's text each go through one setter, which returns early when nothing
 * differs and otherwise raises onChanged. ProgressBar keeps its value unclamped and derives its
 * look from Share() in Refresh, which Slider extends to place the grip. A drag on a slider runs
 * from OnPointer through ValueAt to SetValue, and only that path raises the slider's onChanged.
 */
#include "platform/widgets/Controls.h"

#include "platform/widgets/Stage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

// How a pressed button sinks and darkens.
constexpr float pressedScale = 0.95f;
constexpr Color pressedTint{0.84f, 0.84f, 0.84f, 1};

} // namespace

// Label

std::string Label::Title() const {
    const Widget* title = GetChild("title");
    return title ? title->GetProperty("text").get<std::string>() : std::string();
}

void Label::SetTitle(std::string value) {
    // Without a "title" child the value is dropped, and Title() goes on answering with an empty
    // string.
    if (Widget* title = GetChild("title"))
        title->SetProperty("text", value);
}

std::string Label::Icon() const {
    const Widget* icon = GetChild("icon");
    return icon ? icon->GetProperty("icon").get<std::string>() : std::string();
}

void Label::SetIcon(std::string value) {
    if (Widget* icon = GetChild("icon"))
        icon->SetProperty("icon", value);
}

void Label::Setup(const Json& description) {
    Container::Setup(description);
    // Only a key that is present overwrites, so an instance without "title" keeps the text its
    // component was built with.
    if (auto title = description.find("title"); title != description.end())
        SetTitle(title->get<std::string>());
    if (auto icon = description.find("icon"); icon != description.end())
        SetIcon(icon->get<std::string>());
}

void Label::SetProperty(std::string_view property, const Json& value) {
    // "text" is accepted as well as "title", so a Label may itself be the "title" child of another
    // control, which reads and writes that child through "text".
    if (property == "title" || property == "text")
        SetTitle(value.get<std::string>());
    else if (property == "icon")
        SetIcon(value.get<std::string>());
    else
        Container::SetProperty(property, value);
}

Json Label::GetProperty(std::string_view property) const {
    if (property == "title" || property == "text")
        return Title();
    if (property == "icon")
        return Icon();
    return Container::GetProperty(property);
}

// Button

void Button::Setup(const Json& description) {
    Label::Setup(description);
    const std::string kind = description.value("mode", std::string());
    // A missing or unknown mode falls back to Common, even if another mode was set before.
    mode = kind == "check" ? ButtonMode::Check : kind == "radio" ? ButtonMode::Radio : ButtonMode::Common;
    // The current state is the default, so a missing key changes nothing and raises no signal.
    SetSelected(description.value("selected", selected));
    SetEnabled(description.value("enabled", enabled));
}

void Button::SetSelected(bool value) {
    // A click on a radio button that is already selected ends here: neither controller is touched
    // and no listener runs.
    if (value == selected)
        return;
    selected = value;
    if (Controller* look = GetController("selected"))
        look->SetSelectedIndex(selected ? 1 : 0);
    // Only selecting turns the related page. Deselecting leaves it alone, so a button that is
    // switched off can't undo the page chosen by another one.
    if (selected && relatedController)
        relatedController->SetSelectedIndex(relatedPage);
    // Dispatched last, so listeners already see the new state and the controllers on their new
    // pages.
    onChanged.Dispatch(*this);
}

void Button::SetEnabled(bool value) {
    enabled = value;
    SetGrayed(!value);
    // OnPointer ignores events while disabled, so the release that would normally clear the flag
    // has no effect; without this the button would still look pressed when enabled again.
    if (!value)
        pressed = false;
}

void Button::Draw(Painter& painter, float parentAlpha) {
    if (!IsVisible())
        return;
    // Scale and tint are changed on the widget itself and put back at the end. Otherwise a held
    // button would shrink further with each draw: 0.95, then 0.9025.
    const Vec2 keptScale = Scale();
    const Color keptTint = tint;
    if (pressed) {
        SetScale(keptScale * pressedScale);
        tint = tint * pressedTint;
    }
    // Children take on the button's tint and grey for this draw only.
    const float alpha = parentAlpha * Alpha();
    for (int i = 0; i < ChildCount(); ++i) {
        Widget& child = ChildAt(i);
        if (!child.IsVisible() || child.IsDisposed())
            continue;
        const Color childTint = child.tint;
        const bool childGray = child.IsGrayed();
        child.tint = childTint * tint;
        child.SetGrayed(childGray || IsGrayed());
        // Taken after SetScale above, so that the child's matrix can include the sunken scale.
        painter.SetTransform(child.StageMatrix());
        child.Draw(painter, alpha);
        child.tint = childTint;
        child.SetGrayed(childGray);
    }
    SetScale(keptScale);
    tint = keptTint;
}

Widget* Button::HitTest(Vec2 localPoint) {
    // Answers with the button itself rather than a child, so a press on the title or icon still
    // reaches Button::OnPointer.
    if (!IsVisible() || !IsTouchable() || !enabled || IsDisposed())
        return nullptr;
    return Rect{0, 0, Size().x, Size().y}.Contains(localPoint) ? this : nullptr;
}

void Button::OnPointer(const StagePointer& event) {
    if (!enabled)
        return;
    switch (event.phase) {
    case PointerPhase::Began: pressed = true; break;
    // Dragging off the button lifts the pressed look, and dragging back on restores it.
    case PointerPhase::Moved: pressed = Rect{0, 0, Size().x, Size().y}.Contains(StageToLocal(event.point)); break;
    case PointerPhase::Canceled: pressed = false; break;
    case PointerPhase::Stationary: break;
    case PointerPhase::Ended:
        pressed = false;
        // Check flips the state, Radio can only switch it on, and Common leaves it alone. pressed
        // is cleared first, so onChanged listeners find the button released.
        if (mode == ButtonMode::Check)
            SetSelected(!selected);
        else if (mode == ButtonMode::Radio)
            SetSelected(true);
        break;
    }
}

// Progress bar

void ProgressBar::ConstructFromDescription(const Json& description) {
    // The base call comes first because the bar looked up below is a child that it builds.
    Container::ConstructFromDescription(description);
    minimum = description.value("min", minimum);
    maximum = description.value("max", maximum);
    value = description.value("value", value);
    // The full length has to be measured before Refresh, which may cut the bar to its share.
    if (const Widget* bar = GetChild("bar"))
        barLength = bar->Size().x;
    Refresh();
}

void ProgressBar::SetValue(float newValue) {
    value = newValue;
    Refresh();
}

void ProgressBar::SetMax(float newMax) {
    maximum = newMax;
    Refresh();
}

// With a range of 0 to 100, a value of 25 gives 0.25 and a value of 150 gives 1, although Value()
// still says 150. An empty or reversed range gives 0 instead of dividing by zero.
float ProgressBar::Share() const {
    return maximum > minimum ? std::clamp((value - minimum) / (maximum - minimum), 0.f, 1.f) : 0.f;
}

void ProgressBar::Refresh() {
    if (Widget* bar = GetChild("bar")) {
        // A negative length means not measured yet. It is taken once only: measuring again after a
        // bar of 200 was cut to 50 would make 50 the new full length.
        if (barLength < 0)
            barLength = bar->Size().x;
        // A picture with a fill method keeps its size and is cut by its fill amount; anything else
        // is resized.
        if (auto image = bar->As<Picture>(); image && image->fill != FillMethod::None)
            image->fillAmount = Share();
        else
            bar->SetSize({barLength * Share(), bar->Size().y});
        bar->SetVisible(Share() > 0);
    }
    if (Widget* title = GetChild("title"))
        title->SetProperty("text", std::to_string(static_cast<int>(std::round(Share() * 100))) + "%");
}

void ProgressBar::SetProperty(std::string_view property, const Json& newValue) {
    if (property == "value")
        SetValue(newValue.get<float>());
    else if (property == "max")
        SetMax(newValue.get<float>());
    else
        Container::SetProperty(property, newValue);
}

Json ProgressBar::GetProperty(std::string_view property) const {
    if (property == "value")
        return value;
    return Container::GetProperty(property);
}

// Slider

void Slider::Refresh() {
    // Must run first, since it may be what measures barLength for the grip below.
    ProgressBar::Refresh();
    if (Widget* grip = GetChild("grip")) {
        const float start = GetChild("bar") ? GetChild("bar")->Position().x : 0;
        // Centres the grip on the end of the filled part: a bar at 10 of length 200, at share 0.5
        // with a grip 20 wide, puts the grip at 10 + 100 - 10 = 100.
        grip->SetPosition({start + barLength * Share() - grip->Size().x / 2, grip->Position().y});
    }
}

Widget* Slider::HitTest(Vec2 localPoint) {
    if (!IsVisible() || !IsTouchable() || IsDisposed())
        return nullptr;
    return Rect{0, 0, Size().x, Size().y}.Contains(localPoint) ? this : nullptr;
}

void Slider::OnPointer(const StagePointer& event) {
    if (event.phase == PointerPhase::Began || event.phase == PointerPhase::Moved)
        ValueAt(event.point);
}

// Maps a stage point to a value. With the bar at 10 and length 200, a local x of 60 is share 0.25,
// which is 25 in a range of 0 to 100. Points beyond either end clamp to the minimum or maximum.
void Slider::ValueAt(Vec2 stagePoint) {
    const Widget* bar = GetChild("bar");
    const float start = bar ? bar->Position().x : 0;
    const float length = barLength > 0 ? barLength : Size().x;
    const float share = std::clamp((StageToLocal(stagePoint).x - start) / length, 0.f, 1.f);
    float next = minimum + share * (maximum - minimum);
    if (wholeNumbers)
        next = std::round(next);
    // Tested after rounding, so with whole numbers a drag raises onChanged once per step reached
    // and not for every small move.
    if (next == value)
        return;
    SetValue(next);
    onChanged.Dispatch(*this);
}

// Text input

void TextInput::Setup(const Json& description) {
    TextField::Setup(description);
    SetTouchable(true);
    placeholder = description.value("placeholder", placeholder);
    maxLength = description.value("maxLength", maxLength);
    password = description.value("password", password);
}

void TextInput::SetText(std::string value) {
    if (maxLength > 0) {
        // The limit counts code points, not bytes, and so never cuts inside a UTF-8 sequence: with
        // a limit of 3, "héllo" becomes "hél".
        const std::u32string characters = DecodeUtf8(value);
        if (characters.size() > static_cast<size_t>(maxLength))
            value = EncodeUtf8(std::u32string_view(characters).substr(0, maxLength));
    }
    // Compared after the cut, so typing into a full field raises no signal.
    if (value == Text())
        return;
    TextField::SetText(std::move(value));
    onChanged.Dispatch(*this);
}

bool TextInput::IsFocused() const {
    const Stage* stage = ExistingStage();
    return stage && stage->Focus() == this;
}

// Typed text goes to the end, where Draw shows the caret, and passes through SetText so that the
// limit and the signal apply.
void TextInput::Insert(std::string_view typed) {
    SetText(Text() + std::string(typed));
}

void TextInput::Backspace() {
    std::u32string characters = DecodeUtf8(Text());
    if (characters.empty())
        return;
    // Removes a whole code point; dropping one byte could leave broken UTF-8 behind.
    characters.pop_back();
    SetText(EncodeUtf8(characters));
}

void TextInput::Draw(Painter& painter, float parentAlpha) {
    const bool empty = Text().empty();
    UiTextStyle shownStyle = style;
    std::string shown = ShownText();
    if (empty) {
        shown = placeholder;
        // The placeholder is drawn fainter, on a copy of the style, and is never masked because
        // the password branch needs text.
        shownStyle.color = style.color.WithAlpha(style.color.a * 0.45f);
    } else if (password) {
        shown = std::string(DecodeUtf8(shown).size(), '*');
    }
    // Added after the masking, which would otherwise count the caret as one more star.
    if (IsFocused())
        shown += "|";
    shownStyle.color = shownStyle.color * tint;
    shownStyle.color.a *= parentAlpha * Alpha();
    painter.DrawText(shown, shownStyle, Size());
}

void TextInput::OnPointer(const StagePointer& event) {
    if (event.phase == PointerPhase::Ended)
        CurrentStage().SetFocus(this);
}
