/*
 * Keeps the UiText on an object equal to the translation of a stored key. The static SetText
 * overloads find or add the label, store the key together with the kind and value of its argument,
 * and then call UpdateText. UpdateText picks the Translate call from that stored kind. Creation
 * and the manager's language event end in the same UpdateText, so the last key and argument given
 * are rendered again in the new language.
 */
#include "ui/localization/ZLocalizeLabel.h"

#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <cctype>

namespace {

// The reverse search's base() points one past the last kept character: for "  ok " first is 2 and
// last is 4, which leaves "ok". For blank text first is the end and last the beginning, so the
// comparison fails and the result is empty.
std::string Trim(const std::string& text) {
    // The parameter is unsigned because std::isspace is undefined for negative values, which the
    // bytes of non-ASCII text can be.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::ranges::find_if_not(text, space);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    return first < last ? std::string(first, last) : std::string();
}

bool IsUiFontRole(std::string_view font) {
    return font == "body" || font == "display";
}

} // namespace

void ZLocalizeLabel::Describe(Description<ZLocalizeLabel>& type) {
    type.Field("orgText", &ZLocalizeLabel::orgText);
}
REGISTER_COMPONENT(ZLocalizeLabel);

void ZLocalizeLabel::OnCreated() {
    if (!orgText.empty())
        orgText = Trim(orgText);
    // Must come before UpdateText, which does nothing while _label is null.
    _label = GetObject()->GetComponent<UiText>();
    ZLocalizationManager::Instance()->LanguangeChangeEvent().AddListener({this, &ZLocalizeLabel::OnLanguageChange});
    UpdateText();
}

void ZLocalizeLabel::OnDestroyed() {
    // An empty slot means there is no manager to unsubscribe from, so the removal is skipped.
    if (const Handle<ZLocalizationManager> manager = Service<SingletonSlot<ZLocalizationManager>>().instance)
        manager->LanguangeChangeEvent().RemoveListener({this, &ZLocalizeLabel::OnLanguageChange});
}

Handle<ZLocalizeLabel> ZLocalizeLabel::GetOrCreate(Component& comp, const std::string& text) {
    const Handle<ZLocalizeLabel> label = comp.GetObject()->GetOrAddComponent<ZLocalizeLabel>();
    // Replaces any earlier key without trimming it, and leaves the canvas text alone until
    // UpdateText runs.
    label->orgText = text;
    return label;
}

Handle<ZLocalizeLabel> ZLocalizeLabel::SetText(Component& comp, const std::string& text) {
    const Handle<ZLocalizeLabel> label = GetOrCreate(comp, text);
    // Resetting the kind keeps an argument from an earlier call out of the new text; its value
    // stays in its field, unread.
    label->_paramType = ParamType::NONE;
    label->UpdateText();
    return label;
}

Handle<ZLocalizeLabel> ZLocalizeLabel::SetText(Component& comp, const std::string& text, int32_t param) {
    const Handle<ZLocalizeLabel> label = GetOrCreate(comp, text);
    label->_paramType = ParamType::INT;
    label->_intParam = param;
    label->UpdateText();
    return label;
}

Handle<ZLocalizeLabel> ZLocalizeLabel::SetText(Component& comp, const std::string& text, float param) {
    const Handle<ZLocalizeLabel> label = GetOrCreate(comp, text);
    label->_paramType = ParamType::FLOAT;
    label->_floatParam = param;
    label->UpdateText();
    return label;
}

Handle<ZLocalizeLabel> ZLocalizeLabel::SetText(Component& comp, const std::string& text, const std::string& param) {
    const Handle<ZLocalizeLabel> label = GetOrCreate(comp, text);
    label->_paramType = ParamType::STRING;
    label->_stringParam = param;
    label->UpdateText();
    return label;
}

Handle<ZLocalizeLabel> ZLocalizeLabel::SetText(Component& comp, const std::string& text,
                                               std::vector<FormatValue> param) {
    const Handle<ZLocalizeLabel> label = GetOrCreate(comp, text);
    label->_paramType = ParamType::OBJECTS;
    label->_objectsParam = std::move(param);
    label->UpdateText();
    return label;
}

void ZLocalizeLabel::UpdateText() {
    // An empty key leaves the text on the canvas as it was; it does not clear it.
    if (!_label || orgText.empty())
        return;
    const Handle<ZLocalizationManager> manager = ZLocalizationManager::Instance();
    // Canvas texts write in the UI's font roles, whose fallbacks cover every language; a label that names a font
    // family of its own takes the language's.
    if (const auto& font = manager->CurrentFont(); font && !IsUiFontRole(_label->style.family))
        _label->style.family = *font;
    // The other argument fields may still hold values from earlier calls, so the kind alone
    // decides which one is read.
    switch (_paramType) {
    case ParamType::NONE: _label->text = manager->Translate(orgText); break;
    case ParamType::INT: _label->text = manager->Translate(orgText, _intParam); break;
    case ParamType::FLOAT: _label->text = manager->Translate(orgText, _floatParam); break;
    case ParamType::STRING: _label->text = manager->Translate(orgText, _stringParam); break;
    case ParamType::OBJECTS: _label->text = manager->Translate(orgText, _objectsParam); break;
    }
}

// The language's name is not needed, as UpdateText asks the manager for the font and the
// translation.
void ZLocalizeLabel::OnLanguageChange(std::string lang) {
    UpdateText();
}
