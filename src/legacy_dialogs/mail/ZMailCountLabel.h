#pragma once

#include "ui/views/ZViewBase.h"

#include <cstdint>

class UiText;
template <class T>
class Description;

// The number of unread mails on the mail button, as the bus announces it: hidden while there is none.
class ZMailCountLabel : public ZComponentBase {
public:
    static void Describe(Description<ZMailCountLabel>& type);

    void SetCount(int32_t count);

    // The text on the label's object, or another one given in its template.
    Handle<UiText> label;

protected:
    void OnStarted() override;
};
