#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"

#include <vector>

class ZBeginnerPackItem;
template <class T>
class Description;

// The beginner offers side by side; a verified purchase closes it.
class ZMainBeginnerPackDetailDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Beginner_Pack_Detail_Dialog";

    static void Describe(Description<ZMainBeginnerPackDetailDialog>& type);

    // A hook point: everything is set up when the dialog starts.
    void Init();
    void OnClose() override;

    std::vector<Handle<ZBeginnerPackItem>> items;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
};
