#pragma once

#include "ui/views/ZViewBase.h"

#include <cstdint>
#include <string>

class TextField;
class UiText;
template <class T>
class Description;

// The player's level on a canvas: the number, or the translation of `usedTid` with the number as its argument.
class ZUserLevelLabel : public ZComponentBase {
public:
    static void Describe(Description<ZUserLevelLabel>& type);

    void SetLevel(int32_t level);

    std::string usedTid;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    Handle<UiText> _levelText;
};

// The player's level in a designed package; the window sets the text field before the label starts.
class ZUserLevelLabelF : public ZComponentBase {
public:
    void SetLevel(int32_t level);

    std::string usedTid;
    Handle<TextField> _levelText;

protected:
    void OnStarted() override;
};

// The player's name on a canvas, as the bus announces it.
class ZUserNameLabel : public ZComponentBase {
public:
    static void Describe(Description<ZUserNameLabel>& type);

    Handle<UiText> label;

protected:
    void OnStarted() override;
};
