#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"

#include <any>
#include <vector>

class Injector;
class KTLoadingService;
class ShowPopupSignal;

// Keeps the back-key handlers by owner.
class IBackManager {
public:
    virtual ~IBackManager() = default;
    // Ignored without a key, and for a key that already has an entry.
    virtual void RegisterBack(Handle<Object> key, Action backAction, bool once) = 0;
    virtual void UnregisterBack(const Object* key) = 0;
};

// A stack of back-key handlers keyed by their owners: the back key runs the topmost one whose owner is still there
// and active, and at the bottom a default handler asks for the exit popup once loading has completed. A singleton of
// the game context.
class BackManager : public Object, public IBackManager {
public:
    struct BackRegistrationData {
        Action BackAction;
        Handle<Object> Key;
        bool Once = false;
    };

    void Inject(Injector& inject);
    // Registers the default entry at the bottom, and lets it act once the loading service has completed.
    void OnInjected();
    // The device's back key; the game context connects it.
    void Connect(Signal<>& applicationBackSignal);
    // The process-wide loading service.
    static KTLoadingService& LoadingService();

    void RegisterBack(Handle<Object> key, Action backAction, bool once) override;
    void UnregisterBack(const Object* key) override;

    void HandleBackEvent();
    void ReadyToPopExit();
    void OnDefaultBack();

    const std::vector<BackRegistrationData>& Entries() const;

private:
    // Whether the entry's owner is gone or switched off, so that the back key passes over it.
    static bool IsInactive(const BackRegistrationData& entry);

    std::vector<BackRegistrationData> _backList;
    bool _defaultReady = false;
    Ref<ShowPopupSignal> showPopupSignal;
};
