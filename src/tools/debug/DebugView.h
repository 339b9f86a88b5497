#pragma once

#include "match3/rules/board/ZCoordinate.h"
#include "platform/scene/Component.h"

class TextRenderer;
template <class T>
class Description;

// The label of one board cell on a debug board: its coordinates, and a lock while the cell is blocked.
class DebugView : public Component {
public:
    static void Describe(Description<DebugView>& description);

    ZCoordinate coordinate;
    Handle<TextRenderer> label;

protected:
    void OnFrame() override;
};
