/*
 * Registers four marker components whose descriptions expose no fields.
 */
#include "home/room/RoomEditor.h"

#include "platform/scene/Description.h"

using RoomEditor::FurnitureEditor;
using RoomEditor::FurnitureGroupEditor;
using RoomEditor::RoomDialogEditor;

// Written in full because the class shares its namespace's name, and a bare RoomEditor here means
// the namespace.
REGISTER_COMPONENT(RoomEditor::RoomEditor);
REGISTER_COMPONENT(RoomDialogEditor);
REGISTER_COMPONENT(FurnitureGroupEditor);
REGISTER_COMPONENT(FurnitureEditor);

void RoomEditor::RoomEditor::Describe(Description<RoomEditor>&) {}

void RoomDialogEditor::Describe(Description<RoomDialogEditor>&) {}

void FurnitureGroupEditor::Describe(Description<FurnitureGroupEditor>&) {}

void FurnitureEditor::Describe(Description<FurnitureEditor>&) {}
