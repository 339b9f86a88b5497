/*
 * Holds a widget package on behalf of a panel, taking it at creation or at an earlier ui() call,
 * and giving it back on destruction or a language change. `_pkg` names the package held and is
 * empty when there is none, which keeps taking and releasing paired however often they are called.
 */
#include "ui/components/ZUIPanel.h"

#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/base/Service.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Packages.h"
#include "ui/packages/UIPackageManager.h"

void ZUIPanel::Describe(Description<ZUIPanel>& type) {
    type.Base<WidgetPanel>();
}
REGISTER_COMPONENT(ZUIPanel);

void ZUIPanel::OnCreated() {
    WidgetPanel::OnCreated();
    HoldPackage();
    // The handle is kept so that OnDestroyed can remove the listener, whose callback uses this
    // panel.
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        _listener = bus->Listen<ZSettingEvents::ChangeLanguage>({this, [this] { OnChangeLanguage(); }});
}

void ZUIPanel::HoldPackage() {
    if (packageName.empty() || !_pkg.empty())
        return;
    // On failure `_pkg` stays empty, so a later call can try again.
    if (!UIPackageManager::Instance()->AddPackage(packageName))
        return;
    // The manager's hold keeps the package for the run; this one is the panel's own.
    Service<Packages>().AddPackage(packageName);
    // Release goes by this copy, even if packageName has changed since.
    _pkg = packageName;
}

void ZUIPanel::ReleasePackage() {
    if (_pkg.empty())
        return;
    if (Packages* packages = ExistingService<Packages>())
        packages->RemovePackage(_pkg);
    _pkg.clear();
}

void ZUIPanel::OnChangeLanguage() {
    ReleasePackage();
    ResetUI();
}

Container* ZUIPanel::ui() {
    if (IsCreated())
        return WidgetPanel::ui();
    // Before creation the package is taken first, so the base finds it held when asked for its
    // component.
    if (!packageName.empty() && _pkg.empty())
        HoldPackage();
    return WidgetPanel::ui();
}

void ZUIPanel::OnDestroyed() {
    // The base is torn down while the package is still held.
    WidgetPanel::OnDestroyed();
    ReleasePackage();
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->RemoveListener(_listener);
}

bool ZUIPanel::HoldsPackage() const {
    return !_pkg.empty();
}
