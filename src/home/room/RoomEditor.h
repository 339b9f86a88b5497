#pragma once

#include "platform/scene/Component.h"

template <class T>
class Description;

// Markers that the room designers' tools put on a room's template; the game gives them no behaviour.
namespace RoomEditor {

class RoomEditor : public Component {
public:
    static void Describe(Description<RoomEditor>& type);
};

class RoomDialogEditor : public Component {
public:
    static void Describe(Description<RoomDialogEditor>& type);
};

class FurnitureGroupEditor : public Component {
public:
    static void Describe(Description<FurnitureGroupEditor>& type);
};

class FurnitureEditor : public Component {
public:
    static void Describe(Description<FurnitureEditor>& type);
};

} // namespace RoomEditor
