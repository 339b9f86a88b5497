#pragma once

#include "platform/base/Callback.h"

#include <memory>
#include <string>

// One button of a popup: what a click does, its title and its look (0 or 1).
struct BtnData {
    BtnData() = default;
    // A look outside 0..1 is clamped.
    BtnData(std::string title, int color, Action callback);

    Action callback;
    std::string title;
    int color = 0;
};

// What a feature hands to the common message popup. A second button selects the two-button layout.
class CommonData {
public:
    // `titleId` is a title that the caller has already translated.
    CommonData(std::string titleId, std::string message, BtnData btn1, std::shared_ptr<BtnData> btn2, bool showClose);

    const std::string& title() const;
    void set_title(std::string value);
    const std::string& message() const;
    void set_message(std::string value);
    bool showClose() const;
    void set_showClose(bool value);

    BtnData btn1;
    std::shared_ptr<BtnData> btn2;

private:
    std::string titleText;
    std::string messageText;
    bool closeShown = false;
};
