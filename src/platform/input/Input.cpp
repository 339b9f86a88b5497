/*
 * Turns queued events into the key, pointer and text state that the game reads during a frame. The
 * input phase first expires what belonged to the last frame, then applies the queue in order. A
 * pointer going down is offered to the receivers from the top, and the one that takes it is kept
 * in the captures, which route its moves and its end. Receiver entries are shared by the list, the
 * captures and the ordered copies being walked, so one that goes dead is skipped in all of them.
 */
#include "platform/input/Input.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/StableSort.h"

#include <SDL.h>

#include <algorithm>

Input::Input() {
    FrameLoop::AddStep(FramePhase::Input, {this, &Input::RunInputPhase});
}

void Input::Push(InputEvent event) {
    queued.push_back(std::move(event));
}

void Input::AddReceiver(const Object* owner, PointerReceiver& receiver) {
    receivers.push_back(std::make_shared<Registered>(Registered{owner->GetLifetime(), &receiver}));
}

void Input::RemoveReceiver(const PointerReceiver& receiver) {
    // The entry is cleared before it is erased because captures and a walk in progress may still
    // hold it; the null receiver makes IsLive false there.
    for (const Entry& entry : receivers)
        if (entry->receiver == &receiver)
            entry->receiver = nullptr;
    std::erase_if(receivers, [](const Entry& entry) { return !entry->receiver; });
}

std::optional<Pointer> Input::FindPointer(int id) const {
    for (const Pointer& pointer : pointers)
        if (pointer.id == id)
            return pointer;
    return std::nullopt;
}

bool Input::IsKeyHeld(Key key) const {
    return std::find(held.begin(), held.end(), key) != held.end();
}

bool Input::WasKeyPressed(Key key) const {
    return std::find(pressed.begin(), pressed.end(), key) != pressed.end();
}

bool Input::WasKeyReleased(Key key) const {
    return std::find(released.begin(), released.end(), key) != released.end();
}

void Input::StartTextInput(Rect caret) {
    textInput = true;
    // Without SDL video the flag alone changes. With it, the caret is flipped: on a screen 720
    // high, a caret at y 100 and 20 high starts 600 from the top.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // The input method places its window below the caret; SDL counts from the top.
        const SDL_Rect rect{int(caret.x), int(screenSize.y - caret.y - caret.height), int(caret.width),
                            int(caret.height)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }
}

void Input::StopTextInput() {
    textInput = false;
    composition.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
}

std::string Input::Clipboard() const {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return localClipboard;
    // SDL allocates this text and the caller owns it, so it is copied and then released with
    // SDL_free.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void Input::SetClipboard(const std::string& text) {
    localClipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetClipboardText(text.c_str());
}

void Input::SetScreen(IntVec2 size, float dotsPerInch, Rect safe) {
    const bool resized = size != screenSize;
    screenSize = size;
    density = dotsPerInch;
    safeArea = safe;
    // Sent after all the fields are stored, so listeners read the new values. A change of density
    // or safe area alone sends nothing.
    if (resized)
        screenResized.Dispatch(size);
}

std::vector<Input::Entry> Input::ReceiversTopFirst() {
    // Entries whose owner has ended are dropped here, not at the moment the owner ends.
    std::erase_if(receivers, [](const Entry& entry) { return !entry->IsLive(); });
    // Reversing puts the newest first, and the stable sort keeps that order among equals: A, B and
    // C added with priorities 0, 5 and 0 come out as B, C, A.
    std::vector<Entry> ordered(receivers.rbegin(), receivers.rend());
    StableSort(ordered, [](const Entry& a, const Entry& b) {
        return a->receiver->PointerPriority() > b->receiver->PointerPriority();
    });
    return ordered;
}

void Input::RunInputPhase() {
    // A pointer that ended stays listed for the rest of its frame, so that readers can see the
    // end, and is dropped here at the next phase.
    for (std::vector<Pointer>* list : {&pointers, &rightButton}) {
        std::erase_if(*list, [](const Pointer& pointer) {
            return pointer.phase == PointerPhase::Ended || pointer.phase == PointerPhase::Canceled;
        });
        for (Pointer& pointer : *list) {
            pointer.phase = PointerPhase::Stationary;
            pointer.delta = {};
        }
    }
    // These lists last one frame. Held keys and the composition carry over until an event changes
    // them.
    pressed.clear();
    released.clear();
    typed.clear();
    wheel = {};
    // By taking each in turn: a receiver may push more.
    while (!queued.empty()) {
        InputEvent event = std::move(queued.front());
        queued.pop_front();
        std::visit([this](const auto& value) { Apply(value); }, event);
    }
}

void Input::Apply(const PointerEvent& event) {
    mouse = event.position;
    std::vector<Pointer>& list = event.button == MouseButton::Left ? pointers : rightButton;
    auto found = std::find_if(list.begin(), list.end(), [&](const Pointer& p) { return p.id == event.id; });
    if (event.phase == PointerPhase::Began) {
        if (found != list.end())
            list.erase(found);
        const Pointer pointer{event.id, PointerPhase::Began, event.position, {}, event.position, event.button};
        list.push_back(pointer);
        // Each receiver loses its hover before the press is offered to any of them, including
        // those that will not take it.
        for (const Entry& entry : ReceiversTopFirst())
            if (entry->IsLive())
                entry->receiver->Hover(std::nullopt);
        std::erase_if(captures, [&](const auto& capture) { return capture.first == event.id; });
        // The pointer is already listed by now, so one that the filter refuses still shows in the
        // frame's state though no receiver gets it.
        if (filter && !filter(pointer))
            return;
        for (const Entry& entry : ReceiversTopFirst())
            if (entry->IsLive() && entry->receiver->TakesButton(pointer.button) &&
                entry->receiver->TakePointer(pointer)) {
                captures.emplace_back(event.id, entry);
                break;
            }
        return;
    }
    if (found == list.end())
        return;
    // Sums all moves of the frame: x going from 10 to 13 and then 18 leaves a delta of 8.
    found->delta += event.position - found->position;
    found->position = event.position;
    // A pointer that went down this frame still reads as beginning until it ends.
    if (event.phase != PointerPhase::Moved || found->phase != PointerPhase::Began)
        found->phase = event.phase;
    // The receiver gets the phase of the event itself, so a move in the same frame as the press
    // arrives as Moved while the listed pointer still reads Began.
    Pointer seen = *found;
    seen.phase = event.phase;
    for (const auto& [id, entry] : std::vector(captures))
        if (id == event.id && entry->IsLive())
            entry->receiver->FollowPointer(seen);
    if (event.phase == PointerPhase::Ended || event.phase == PointerPhase::Canceled)
        std::erase_if(captures, [&](const auto& capture) { return capture.first == event.id; });
}

void Input::Apply(const HoverEvent& event) {
    mouse = event.position;
    if (pointers.empty())
        for (const Entry& entry : ReceiversTopFirst())
            if (entry->IsLive())
                entry->receiver->Hover(event.position);
}

void Input::Apply(const WheelEvent& event) {
    wheel += event.amount;
}

void Input::Apply(const KeyEvent& event) {
    if (event.down) {
        // A repeated down event adds no second held entry, but it counts as pressed again and
        // fires the signal again.
        if (!IsKeyHeld(event.key))
            held.push_back(event.key);
        pressed.push_back(event.key);
        keyPressed.Dispatch(event.key);
    } else {
        // A key that goes down and up within one frame reads as pressed and released, but not as
        // held.
        std::erase(held, event.key);
        released.push_back(event.key);
    }
}

void Input::Apply(const TextEvent& event) {
    if (event.composing) {
        // Composing text replaces the previous draft, while final text is appended, since several
        // pieces may arrive in one frame.
        composition = event.text;
        return;
    }
    composition.clear();
    typed += event.text;
}
