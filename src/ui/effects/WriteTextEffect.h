#pragma once

#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

#include <string>

class UiText;

// Types out the text of the canvas text on its object, a fixed number of characters a second, and raises its finish
// event once the whole text stands.
class WriteTextEffect : public Component {
public:
    static void Describe(Description<WriteTextEffect>& type);

    // Types the text that the text component holds now; `finishCallback` becomes the only listener added at run time.
    void StartWrite(Action finishCallback);
    void ReloadText();
    void OnStartWriter();
    void OnFinish();

    bool IsActive() const;

    // Listeners set in the scene, which StartWrite keeps.
    Signal<> myEvent;
    int charsPerSecond = 8;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    Action runtimeListener;
    bool isActive = false;
    float timer = 0;
    std::u32string words;
    Handle<UiText> mText;
};
