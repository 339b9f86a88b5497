/*
 * Builds the popup's data, taking texts, buttons and callbacks by value and moving them into the
 * members.
 */
#include "core/utils/CommonData.h"

#include <algorithm>

// A color of 5 becomes 1 and one of -3 becomes 0.
BtnData::BtnData(std::string title, int color, Action callback)
    : callback(std::move(callback)), title(std::move(title)), color(std::clamp(color, 0, 1)) {}

// `btn2` may be null, which stands for a popup with one button; otherwise the button stays shared
// with whoever else holds the pointer.
CommonData::CommonData(std::string titleId, std::string message, BtnData btn1, std::shared_ptr<BtnData> btn2,
                       bool showClose)
    : btn1(std::move(btn1)), btn2(std::move(btn2)) {
    set_title(std::move(titleId));
    set_message(std::move(message));
    set_showClose(showClose);
}

const std::string& CommonData::title() const {
    return titleText;
}

void CommonData::set_title(std::string value) {
    titleText = std::move(value);
}

const std::string& CommonData::message() const {
    return messageText;
}

void CommonData::set_message(std::string value) {
    messageText = std::move(value);
}

bool CommonData::showClose() const {
    return closeShown;
}

void CommonData::set_showClose(bool value) {
    closeShown = value;
}
