#pragma once

#include "core/ZSingleton.h"
#include "ui/dialogs/ZViewDialog.h"

#include <string>
#include <vector>

// The toolkit dialog stack: the home screen, the level's HUD, story dialogs and the loading screen. It loads the
// windows from "FUIDialogs/" templates, tells them when they gain and lose the top, plays their transitions and
// announces every push and pop on the bus. The loading screen stands apart and counts as the top while it shows.
// The main scene holds it; it is never made on demand.
class ZFUIManager : public ZSingletonView<ZFUIManager, ZViewBase>, public NeverMadeOnDemand {
public:
    static void Describe(Description<ZFUIManager>& type);

    static constexpr int SORTING_ORDER = ZViewDialog::SORTING_ORDER;

    // Pushing and popping
    // The new dialog, or null when its template cannot be loaded; `callback` runs once it has appeared.
    Handle<ZViewDialog> PushDialog(const std::string& name, Action callback = {});
    // Null when a stacked dialog has that name already.
    Handle<ZViewDialog> PushDialogIfNotExist(const std::string& name);
    // False, with the callback run at once, when the dialog is not stacked or is closing.
    bool PopDialog(Handle<ZViewDialog> dialog, Action callback = {});
    // False, without the callback, when no stacked dialog has that name.
    bool PopDialog(const std::string& dialogName, Action callback = {});
    // Pops from the top, without events, until at most `level` dialogs remain.
    void ClearDialogsTillLevel(int level);
    void ClearDialogs();

    // Lookups
    Handle<ZViewDialog> GetTop() const;
    Handle<ZViewDialog> FindDialogByName(const std::string& dialogName) const;
    int FindDialogIndex(const ZViewDialog* dialog) const;
    const std::vector<Handle<ZViewDialog>>& Dialogs() const;

    // Moves each dialog's panel back by its index along the depth axis, from where it stands.
    void ResetOrder();

    // The loading screen
    // Throws when the loading screen cannot be made; the callback then does not run.
    void ShowLoadingDialog(Action callback);
    void HideLoadingDialog();
    Handle<ZViewDialogLoading> LoadingDialog() const;

    Handle<ZViewDialog> LoadDialog(const std::string& name);

    std::string lastTimePushDialogName;
    Handle<SceneObject> contentTrans;

private:
    Handle<ZViewDialog> LoadTemplate(const std::string& path, DialogParentType parentType);

    std::vector<Handle<ZViewDialog>> _dialogs;
    Handle<ZViewDialogLoading> _loading;
};
