#pragma once

#include "platform/base/TextFormat.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class UiText;
template <class T>
class Description;

// Keeps the canvas text on its object in the current language: the translation of a key, formatted with one
// argument or a list of them, refreshed on every language change.
class ZLocalizeLabel : public Component {
public:
    enum class ParamType { NONE = 0, INT = 1, FLOAT = 2, STRING = 3, OBJECTS = 4 };

    static void Describe(Description<ZLocalizeLabel>& type);

    // The label on comp's object, added when there is none, showing the key `text` (taken as it is).
    static Handle<ZLocalizeLabel> GetOrCreate(Component& comp, const std::string& text);
    static Handle<ZLocalizeLabel> SetText(Component& comp, const std::string& text);
    static Handle<ZLocalizeLabel> SetText(Component& comp, const std::string& text, int32_t param);
    static Handle<ZLocalizeLabel> SetText(Component& comp, const std::string& text, float param);
    static Handle<ZLocalizeLabel> SetText(Component& comp, const std::string& text, const std::string& param);
    static Handle<ZLocalizeLabel> SetText(Component& comp, const std::string& text, std::vector<FormatValue> param);

    void UpdateText();
    void OnLanguageChange(std::string lang);

    // The text key; templates may set it.
    std::string orgText;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    ParamType _paramType = ParamType::NONE;
    Handle<UiText> _label;
    int32_t _intParam = 0;
    float _floatParam = 0;
    std::string _stringParam;
    std::vector<FormatValue> _objectsParam;
};
