#pragma once

#include "platform/base/Callback.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "ui/views/ZViewBase.h"

#include <cstdint>
#include <string>
#include <vector>

class TextRenderer;
class ZEraseMap;
class ZUserData;

// The cheat panel of a tester's device: a live information list (version, user, last dialog, memory, story and
// tutorial step, values that features publish), the history of dialog pushes and pops, and a column of buttons and
// input fields that change the player's data, open windows and fire debug events. It floats over the dialogs,
// drawn with the immediate-mode GUI, and stays until the scene ends.
class ZCommonDebugDialog : public ZComponentBase {
public:
    static void Describe(Description<ZCommonDebugDialog>& description);

    // Creates the panel on a tester's device; nothing elsewhere.
    static Handle<ZCommonDebugDialog> Load();

    void OnShow();
    void UpdateDict();
    void UpdateUIInfoDebug();
    void OnClientCmd(const std::string& cmd);
    // A hook point for scripts; every log message of the application reaches it.
    void HandleException(const std::string& condition, const std::string& stackTrace, int type);
    void AddButton(const std::string& text, Action callback);
    void AddInputField(Callback<void(std::string)> callback, bool onEditEnd);

    // Presses the button with this label, as the tester's tap does; false when there is none.
    bool Press(const std::string& label);
    const std::vector<std::string>& ButtonLabels() const { return _buttonLabels; }
    bool PanelVisible() const { return panel; }
    const std::string& InfoText() const { return logLabel; }
    const std::string& HistoryText() const { return uiInfoText; }
    // Types into the n-th input field (from 0) and ends the edit.
    void TypeInto(int field, const std::string& text);

    // The values typed into the input fields, shared by the buttons.
    struct Captured {
        std::string taskId;
        std::string level;
        int64_t coinVal = 0;
        std::string delta;
        std::string deltaTime;
        int32_t CollectVal = 0;
    };
    Captured captured;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    struct Entry {
        std::string label;
        Action pressed;
        // An input field instead of a button.
        bool field = false;
        bool onEditEnd = false;
        Callback<void(std::string)> typed;
        std::string text;
    };

    void SetupButtons();
    void SetupPlayerButtons();
    void SetupFeatureButtons();
    void SetupHomeButtons();
    void SetupOfferButtons();
    void OnGUI();
    void Refresh(const std::string& key, const std::string& value);
    std::string MemoryText() const;
    std::string LastDialog() const;

    bool panel = false;
    bool scrollInfo = true;
    bool scrollLog = false;
    std::string logLabel;
    std::string uiInfoText;
    OrderedMap<std::string, std::string> _logDict;
    std::string _strUIHistory;
    std::vector<Entry> _entries;
    std::vector<std::string> _buttonLabels;
};

// Labels one match-3 board cell with its coordinates and a lock mark for a blocked cell.
class DebugView : public Component {
public:
    static void Describe(Description<DebugView>& description);
    // The label's text for a cell; "锁" follows for a blocked cell.
    static std::string LabelOf(int x, int y, bool blocked);

    int x = 0;
    int y = 0;
    Ref<ZEraseMap> EraseMap;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    Handle<TextRenderer> _text;
};

// An empty component kept for scenes that carry it.
class ZDebugFPS : public Component {
public:
    static void Describe(Description<ZDebugFPS>& description);
};
