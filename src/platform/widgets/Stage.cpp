/*
 * Runs widgets in two layers, popups over root: it routes pointers, typed text and focus to them,
 * advances their animations and draws them. The constructor hooks the stage into the frame loop
 * and the input service. A press remembers its target and the List or Slider around it, and later
 * events with the same pointer id go to those two, wherever the pointer is. Presses, focus and
 * typing fields are kept as handles and tested before use, because a handler may free a widget.
 */
#include "platform/widgets/Stage.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Visuals.h"

#include <algorithm>
#include <vector>

Stage::Stage() : root(std::make_unique<Container>()), popups(std::make_unique<Container>()) {
    root->SetName("root");
    popups->SetName("popups");
    SetDesignSize(designSize);
    FrameLoop::AddStep(FramePhase::Tweens, {this, [this] { Advance(Time::UnscaledDelta()); }});
    // Retired widgets live until this step, so one can be taken out during its own callback.
    FrameLoop::AddStep(FramePhase::Destruction, {this, [this] { retired.clear(); }});
    Input& input = Service<Input>();
    input.AddReceiver(this, *this);
    Service<TapTargets>().AddSource({this, [this] { return Controls(); }});
    // Typed text and editing keys go to the focused field.
    FrameLoop::AddStep(FramePhase::Update, {this, [this] {
                                                if (focus && !Service<Input>().TypedText().empty())
                                                    TypeText(Service<Input>().TypedText());
                                            }});
    input.keyPressed.AddListener({this, [this](Key key) {
                                      if (key == Key::Backspace)
                                          Backspace();
                                      else if (key == Key::Enter)
                                          Submit();
                                  }});
}

bool Stage::TakePointer(const Pointer& pointer) {
    if (pointerFilter && !pointerFilter(pointer.position))
        return false;
    return HandleScreenPointer(pointer.id, PointerPhase::Began, pointer.position);
}

void Stage::FollowPointer(const Pointer& pointer) {
    // TakePointer has already handled the start, so a Began arriving here goes on as a move and
    // does not open a second press.
    if (pointer.phase != PointerPhase::Stationary)
        HandleScreenPointer(pointer.id, pointer.phase == PointerPhase::Began ? PointerPhase::Moved : pointer.phase,
                            pointer.position);
}

Stage::~Stage() {
    MarkDead();
    popups.reset();
    root.reset();
    // Cleared last, which also frees what is retired while the layers come down.
    retired.clear();
}

void Stage::SetDesignSize(Vec2 size) {
    designSize = size;
    SetScreenSize(screenSize);
}

void Stage::SetScreenSize(Vec2 pixels) {
    screenSize = pixels;
    // The smaller ratio lets the whole design size fit. A design of 1000 by 500 on a screen of
    // 2000 by 1500 gives min(2, 3) = 2, and the layers become 1000 by 750, filling the screen.
    contentScale = std::min(pixels.x / designSize.x, pixels.y / designSize.y);
    const Vec2 filled = pixels / contentScale;
    for (Container* layer : {root.get(), popups.get()}) {
        layer->SetScale(Vec2{contentScale});
        layer->SetSize(filled);
    }
}

// The layers carry the content scale in their own matrices, so stage points are the screen's pixels, y down; taking
// the scale off here as well would put every pointer off by the content scale on any screen but the design size.
Vec2 Stage::StageToScreen(Vec2 point) const {
    return {point.x, screenSize.y - point.y};
}

Vec2 Stage::ScreenToStage(Vec2 point) const {
    return {point.x, screenSize.y - point.y};
}

Widget* Stage::HitTest(Vec2 point) {
    // The reverse of the drawing order, so that the widget in front is found first.
    for (Container* layer : {popups.get(), root.get()})
        if (Widget* hit = layer->HitTest(layer->StageToLocal(point)))
            return hit;
    return nullptr;
}

namespace {

// Named widgets that act on a click, in front-to-back order: later children are drawn over earlier ones.
void CollectControls(Widget& widget, std::vector<Widget*>& found) {
    // Returning here leaves out the children too.
    if (!widget.IsVisible() || widget.IsDisposed() || !widget.IsTouchable())
        return;
    if (const Group* group = widget.GetGroup().Get(); group && !group->IsVisible())
        return;
    if (const Container* container = dynamic_cast<const Container*>(&widget))
        for (int i = container->ChildCount() - 1; i >= 0; --i)
            CollectControls(container->ChildAt(i), found);
    const bool acts = widget.Kind() == WidgetKind::Button || widget.onClick.HasListeners();
    if (acts && !widget.Name().empty())
        found.push_back(&widget);
}

} // namespace

std::vector<TapTarget> Stage::Controls() {
    std::vector<Widget*> found;
    for (Container* layer : {popups.get(), root.get()})
        CollectControls(*layer, found);
    std::vector<TapTarget> targets;
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    for (Widget* widget : found) {
        const Vec2 centre = widget->LocalToStage(widget->Size() / 2.f);
        // Only where a tap would really land on it, and not on something drawn over it; a control slid off the screen
        // still answers a point out there, which no finger reaches.
        bool reached = false;
        // Climbs from the widget hit, so that a tap on a label inside a button counts as reaching
        // the button.
        for (Widget* hit = HitTest(centre); hit && !reached; hit = hit->Parent().Get())
            reached = hit == widget;
        if (reached && screen.Contains(StageToScreen(centre)))
            targets.push_back({widget->Name(), StageToScreen(centre)});
    }
    return targets;
}

Widget* Stage::FindDragger(Widget* from) const {
    for (Widget* widget = from; widget; widget = widget->Parent().Get())
        if (widget->Kind() == WidgetKind::List || widget->Kind() == WidgetKind::Slider)
            return widget;
    return nullptr;
}

bool Stage::HandleScreenPointer(int id, PointerPhase phase, Vec2 screenPoint) {
    return HandlePointer({id, phase, ScreenToStage(screenPoint), {}});
}

bool Stage::HandlePointer(StagePointer event) {
    // While touch is off, events are swallowed and the press is dropped, so its moves do not
    // resume when touch comes back on.
    if (!touchEnabled) {
        presses.erase(event.id);
        return true;
    }
    if (event.phase == PointerPhase::Began) {
        Widget* hit = HitTest(event.point);
        if (popups->ChildCount() > 0) {
            // Only the last popup takes presses. One outside it closes that popup and is used up,
            // so it does not reach what lies beneath.
            Widget& top = popups->ChildAt(popups->ChildCount() - 1);
            bool inside = false;
            for (Widget* widget = hit; widget; widget = widget->Parent().Get())
                inside = inside || widget == &top;
            if (!inside) {
                HidePopup(top);
                return true;
            }
        }
        if (focus) {
            // A press anywhere but on the focused field ends its editing.
            bool onFocused = false;
            for (Widget* widget = hit; widget; widget = widget->Parent().Get())
                onFocused = onFocused || widget == focus.Get();
            if (!onFocused)
                SetFocus(nullptr);
        }
        if (!hit)
            return false;
        // The local copy stays valid if a handler changes presses, and its dragger is tested again
        // after the target's handler has run.
        Press press{hit, FindDragger(hit), event.point};
        presses[event.id] = press;
        hit->OnPointer(event);
        // The dragger hears the press as well, unless it is the widget hit, which has just had it.
        if (press.dragger && press.dragger.Get() != hit && press.dragger->Kind() == WidgetKind::Slider)
            press.dragger->OnPointer(event);
        if (press.dragger && press.dragger->Kind() == WidgetKind::List && press.dragger.Get() != hit)
            press.dragger->OnPointer(event);
        return true;
    }
    // A pointer that went down on no widget has no press; the result only tells whether it is over
    // one now.
    const auto found = presses.find(event.id);
    if (found == presses.end())
        return HitTest(event.point) != nullptr;
    Press& press = found->second;
    if (event.phase == PointerPhase::Moved) {
        // Past the threshold the list takes over from the widget inside it, which is told Canceled
        // so that it drops the press. A slider does not take over: it gets the moves alongside the
        // target.
        if (!press.dragging && glm::length(event.point - press.start) > dragThreshold && press.dragger &&
            press.dragger->Kind() == WidgetKind::List && press.dragger.Get() != press.target.Get()) {
            press.dragging = true;
            if (press.target)
                press.target->OnPointer({event.id, PointerPhase::Canceled, event.point, {}});
        }
        // A target that is its own dragger takes this branch, or a slider would get each move
        // twice.
        if (press.dragging || press.target.Get() == press.dragger.Get()) {
            if (press.dragger)
                press.dragger->OnPointer(event);
        } else if (press.target) {
            press.target->OnPointer(event);
            if (press.dragger && press.dragger->Kind() == WidgetKind::Slider)
                press.dragger->OnPointer(event);
        }
        return true;
    }
    // The press refers to the entry in the map, so the entry is erased only after Release has used
    // it.
    Release(press, event);
    presses.erase(event.id);
    return true;
}

void Stage::Release(Press& press, const StagePointer& event) {
    const Handle<Widget> target = press.target;
    if (press.dragger && press.dragger.Get() != target.Get())
        press.dragger->OnPointer(event);
    if (!target)
        return;
    // After a list took over, letting go ends the target's press without a click.
    if (press.dragging || event.phase == PointerPhase::Canceled) {
        target->OnPointer({event.id, PointerPhase::Canceled, event.point, {}});
        return;
    }
    target->OnPointer(event);
    // A click counts where the pointer was let go over the widget it went down on.
    bool over = false;
    // Climbing the parents lets a release over a child count. The target is tested again below
    // because its own handler may have freed it.
    for (Widget* widget = HitTest(event.point); widget; widget = widget->Parent().Get())
        over = over || widget == target.Get();
    if (over && target)
        target->Click(event.point);
}

void Stage::TypeText(std::string_view text) {
    if (TextInput* input = focus.Get())
        input->Insert(text);
}

void Stage::Backspace() {
    if (TextInput* input = focus.Get())
        input->Backspace();
}

void Stage::Submit() {
    if (TextInput* input = focus.Get())
        input->onSubmit.Dispatch(*input);
}

TextInput* Stage::Focus() const {
    return focus.Get();
}

void Stage::SetFocus(TextInput* input) {
    const Handle<TextInput> previous = focus;
    if (previous.Get() == input)
        return;
    focus = input;
    // Text input is switched only between no field and some field; going from one field straight
    // to another leaves it running.
    if (input && !previous)
        Service<Input>().StartTextInput(input->StageBounds());
    else if (!input && previous)
        Service<Input>().StopTextInput();
    // Told last, so that a listener already finds the new focus.
    if (previous)
        previous->onFocusOut.Dispatch(*previous);
}

Widget& Stage::ShowPopup(std::unique_ptr<Widget> popup, std::optional<Vec2> at) {
    Widget& shown = popups->AddChild(std::move(popup));
    const Vec2 area = popups->Size();
    // Without a position the popup is centred: 400 by 300 in an area of 1000 by 750 lands at (300,
    // 225).
    shown.SetPosition(at.value_or((area - shown.Size()) / 2.f));
    return shown;
}

void Stage::HidePopup(Widget& popup) {
    // A widget that is not directly in the popup layer is left alone.
    if (popup.Parent().Get() == popups.get())
        popups->RemoveChild(popup);
}

void Stage::ScheduleTyping(TextField& field) {
    // A field kept twice would be advanced twice per frame.
    if (std::none_of(typing.begin(), typing.end(), [&](const auto& kept) { return kept.Get() == &field; }))
        typing.emplace_back(&field);
}

void Stage::Retire(std::unique_ptr<Widget> widget) {
    if (widget)
        retired.push_back(std::move(widget));
}

void Stage::Draw(Painter& painter) {
    for (Container* layer : {root.get(), popups.get()}) {
        if (layer->IsPlacedInPanel())
            continue;
        // Each layer's matrix holds the content scale, so it has to be set before that layer
        // draws.
        painter.SetTransform(layer->StageMatrix());
        layer->Draw(painter, 1);
    }
}

namespace {

void AdvanceLists(Widget& widget, float seconds) {
    // The cast relies on only a List reporting this kind.
    if (widget.Kind() == WidgetKind::List)
        static_cast<List&>(widget).Advance(seconds);
    if (auto* container = dynamic_cast<Container*>(&widget))
        for (int i = 0; i < container->ChildCount(); ++i)
            AdvanceLists(container->ChildAt(i), seconds);
}

} // namespace

void Stage::Advance(float seconds) {
    // A transition's completion may start, stop or free others.
    const std::vector<Transition*> due(running.begin(), running.end());
    // Goes through a copy of the pointers. A transition freed by an earlier completion has to be
    // gone from running by then, since that check comes before the pointer is used.
    for (Transition* transition : due)
        if (running.contains(transition))
            Log::Guard([&] { transition->Advance(seconds); });
    for (const Handle<TextField>& field : typing)
        if (field)
            field->AdvanceTyping(seconds);
    // Done after the step, so that fields which finished in this frame drop out at once, along
    // with freed ones.
    std::erase_if(typing, [](const Handle<TextField>& field) { return !field || !field->IsTyping(); });
    AdvanceLists(*root, seconds);
    AdvanceLists(*popups, seconds);
}
