#include "ui/popup/PopupConfig.h"

#include "platform/canvas/Selectables.h"
#include "platform/scene/SceneObject.h"
#include "ui/popup/PopupView.h"

#include <gmock/gmock.h>

namespace {

// A validator given to the configuration decides each character typed into the field it names: here digits are
// refused and the first letter is written upper-case.
TEST(PopupConfig, AnInputFieldsValidatorDecidesEachCharacterTypedIntoIt) {
    const Handle<SceneObject> window = SceneObject::Create("window");
    const Handle<PopupView> popup = window->AddComponent<PopupView>();
    const Handle<SceneObject> name = SceneObject::Create("name", window);
    const Handle<UiInputField> field = name->AddComponent<UiInputField>();
    name->AddComponent<PopupElementView>();

    std::vector<std::pair<std::string, int>> asked;
    PopupConfig config;
    config.AddValidateInput("name", [&](const std::string& text, int position, char32_t typed) -> char32_t {
        asked.emplace_back(text, position);
        if (typed >= U'0' && typed <= U'9')
            return 0;
        return position == 0 && typed >= U'a' && typed <= U'z' ? typed - U'a' + U'A' : typed;
    });
    config.ApplyToPopup(*popup);

    field->Insert("ab1c");
    EXPECT_EQ(field->Text(), "Abc");
    EXPECT_THAT(asked,
                testing::ElementsAre(std::pair<std::string, int>{"", 0}, std::pair<std::string, int>{"A", 1},
                                     std::pair<std::string, int>{"Ab", 2}, std::pair<std::string, int>{"Ab", 2}));
    field->Insert("7");
    EXPECT_EQ(field->Text(), "Abc");
    // Text set by code is not typed, so it is not checked.
    field->SetText("x1");
    EXPECT_EQ(field->Text(), "x1");
}

} // namespace
