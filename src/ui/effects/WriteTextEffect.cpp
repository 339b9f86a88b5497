/*
 * Reveals a text by writing a growing prefix of a stored copy to the text component. OnCreated
 * takes the copy and blanks the component; each active frame then passes through OnStartWriter
 * until OnFinish restores the whole text and notifies the listeners. The copy is in code points,
 * so a prefix never splits a multi-byte character.
 */
#include "ui/effects/WriteTextEffect.h"

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/base/Unicode.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <exception>

void WriteTextEffect::Describe(Description<WriteTextEffect>& type) {
    type.Field("charsPerSecond", &WriteTextEffect::charsPerSecond);
}

void WriteTextEffect::OnCreated() {
    ReloadText();
    if (mText)
        mText->text.clear();
    timer = 0;
    isActive = true;
    // A rate of zero would leave the typing at no characters for good.
    charsPerSecond = std::max(charsPerSecond, 1);
}

void WriteTextEffect::ReloadText() {
    mText = GetObject()->GetComponent<UiText>();
    words = mText ? ToCodePoints(mText->text) : std::u32string();
}

// The full text must be in the component before this call, since ReloadText copies what it finds
// there.
void WriteTextEffect::StartWrite(Action finishCallback) {
    ReloadText();
    isActive = true;
    timer = 0;
    runtimeListener = std::move(finishCallback);
}

void WriteTextEffect::OnFrame() {
    if (isActive)
        OnStartWriter();
}

void WriteTextEffect::OnStartWriter() {
    const auto shown = static_cast<size_t>(timer * static_cast<float>(charsPerSecond));
    // Strictly greater, so the whole text is written before the finish: at 8 a second, 5
    // characters finish when the count reaches 6, after 0.75 seconds.
    if (shown > words.size()) {
        OnFinish();
        return;
    }
    if (mText)
        mText->text = FromCodePoints(words.substr(0, shown));
    timer += Time::Delta();
}

void WriteTextEffect::OnFinish() {
    // Cleared before the listeners run, so one that calls StartWrite leaves the new run active.
    isActive = false;
    timer = 0;
    if (mText)
        mText->text = FromCodePoints(words);
    try {
        myEvent.Dispatch();
        if (runtimeListener)
            runtimeListener();
    } catch (const std::exception& error) {
        Log::Error(std::string("问题: ") + error.what());
    }
}

REGISTER_COMPONENT(WriteTextEffect);

bool WriteTextEffect::IsActive() const {
    return isActive;
}
