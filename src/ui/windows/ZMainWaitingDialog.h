#pragma once

#include "core/ZSingleton.h"
#include "ui/views/ZViewBase.h"

#include <string>

namespace Common {
class UI_WaitingDialog;
}
template <class T>
class Description;

// The network wait spinner. It shows while any show request is open: shows and hides are counted.
class ZMainWaitingDialog : public ZSingletonView<ZMainWaitingDialog, ZViewBase>, public NeverMadeOnDemand {
public:
    static void Describe(Description<ZMainWaitingDialog>& type);

    void ShowWaiting(const std::string& tid = {});
    void HideWaiting();
    // The message line: hidden for no text; a text key is translated.
    void SetUp(const std::string& tid);
    int WaitingDepth() const;
    bool IsShown() const;

    // Degrees per second.
    float rotateSpeed = 360;

protected:
    void OnViewStarted() override;
    void OnFrame() override;

private:
    // Takes the component of the panel among the children, showing it only while a request is open.
    void FindNode();

    Handle<Common::UI_WaitingDialog> _node;
    int waitingDepth = 0;
};
