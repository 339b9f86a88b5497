#pragma once

#include "core/ZGameEventComponent.h"
#include "platform/widgets/WidgetPanel.h"

#include <string>

template <class T>
class Description;

// A toolkit panel that holds its package while it lives, and builds its component anew, in the new language's
// branch, after a language change.
class ZUIPanel : public WidgetPanel {
public:
    static void Describe(Description<ZUIPanel>& type);

    Container* ui() override;
    bool HoldsPackage() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void HoldPackage();
    void ReleasePackage();
    void OnChangeLanguage();

    std::string _pkg;
    ZGameEventComponent::ListenerHandle _listener;
};
