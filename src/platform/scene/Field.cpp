/*
 * Reads JSON values from templates into typed fields and redirects references when a tree is
 * cloned. A FieldValue is a view of one JSON value plus the two objects its paths start from; list
 * items and members inherit both. The codecs call its As methods, and a value of the wrong kind
 * ends in Fail, which throws std::invalid_argument. CloneMap has to be filled with originals and
 * copies before Remap can look references up in it.
 */
#include "platform/scene/Field.h"

#include "platform/scene/Description.h"

#include <nlohmann/json.hpp>

void NamedHandler::operator()() const {
    if (component)
        ComponentType::Of(*component)->CallHandler(*component, name);
}

// Keeps only the address of the JSON, so the document must outlive this value and those that Items
// and Members derive from it.
FieldValue::FieldValue(const Json& json, SceneObject* owner, SceneObject* root)
    : json(&json), owner(owner), root(root) {}

bool FieldValue::IsNull() const {
    return json->is_null();
}

bool FieldValue::IsText() const {
    return json->is_string();
}

bool FieldValue::IsList() const {
    return json->is_array();
}

bool FieldValue::AsBool() const {
    if (!json->is_boolean())
        Fail("true or false");
    return json->get<bool>();
}

double FieldValue::AsNumber() const {
    if (!json->is_number())
        Fail("a number");
    return json->get<double>();
}

std::string FieldValue::AsText() const {
    if (json->is_number())
        return json->dump();
    if (!IsText())
        Fail("a text");
    return json->get<std::string>();
}

std::vector<FieldValue> FieldValue::Items() const {
    if (!IsList())
        Fail("a list");
    std::vector<FieldValue> items;
    for (const Json& item : *json)
        items.emplace_back(item, owner, root);
    return items;
}

std::vector<std::pair<std::string, FieldValue>> FieldValue::Members() const {
    // Null counts as having no members: iterating over it ends at once.
    if (!json->is_object() && !IsNull())
        Fail("named values");
    std::vector<std::pair<std::string, FieldValue>> members;
    for (auto member = json->begin(); member != json->end(); ++member)
        members.emplace_back(member.key(), FieldValue(*member, owner, root));
    return members;
}

const Json& FieldValue::Raw() const {
    return *json;
}

void FieldValue::ReadNumbers(float* parts, size_t count) const {
    if (!IsList()) {
        std::fill_n(parts, count, static_cast<float>(AsNumber()));
        return;
    }
    // A shorter list leaves the remaining parts as the caller set them.
    if (json->size() > count)
        Fail("at most " + std::to_string(count) + " numbers");
    for (const FieldValue& item : Items())
        *parts++ = static_cast<float>(item.AsNumber());
}

SceneObject& FieldValue::AsObject() const {
    return Resolve(AsText());
}

NamedHandler FieldValue::AsHandler() const {
    const std::string text = AsText();
    const size_t colon = text.rfind(':');
    // Without a colon, npos + 1 wraps to 0 and the whole text is the name; "panel:Show" gives the
    // path "panel" and the name "Show".
    const std::string name = text.substr(colon + 1);
    // The climb through the parents also follows an explicit path, so the handler may be found
    // above the object named.
    for (SceneObject* object = &Resolve(colon == std::string::npos ? "." : text.substr(0, colon)); object;
         object = object->Parent()) {
        for (const auto& component : object->GetComponents<Component>())
            if (const ComponentType* type = ComponentType::Of(*component); type && type->HasHandler(name))
                return {component, name};
    }
    Fail("the name of a handler");
}

void FieldValue::Fail(const std::string& expected) const {
    throw std::invalid_argument("expected " + expected + ", found " + json->dump());
}

SceneObject& FieldValue::Resolve(const std::string& path) const {
    const bool fromRoot = path.starts_with('/');
    SceneObject* start = fromRoot ? root : owner;
    SceneObject* found = start ? start->Find(path.substr(fromRoot ? 1 : 0)).Get() : nullptr;
    if (!found)
        Fail("the path of an object");
    return *found;
}

void CloneMap::Add(const Object& original, Object& copy) {
    copies[&original] = &copy;
}

Object* CloneMap::CopyOf(const Object* original) const {
    // Entries are keyed by the address of the Object base, so a caller holding another base has to
    // cast to Object first.
    const auto found = copies.find(original);
    return found == copies.end() ? nullptr : found->second;
}

void FieldCodec<std::string>::Read(const FieldValue& value, std::string& field) {
    field = value.AsText();
}

void FieldCodec<Color>::Read(const FieldValue& value, Color& field) {
    if (value.IsList()) {
        // Starting from ones keeps a list of three opaque: [0.2, 0.4, 0.6] gets an alpha of 1.
        Vec4 parts(1);
        value.ReadNumbers(&parts.x, 4);
        field = {parts.r, parts.g, parts.b, parts.a};
    } else if (const auto parsed = Color::Parse(value.AsText())) {
        field = *parsed;
    } else {
        value.Fail("a colour");
    }
}

void FieldCodec<Rect>::Read(const FieldValue& value, Rect& field) {
    const auto parts = ReadField<Vec4>(value);
    field = {parts.x, parts.y, parts.z, parts.w};
}

void FieldCodec<NamedHandler>::Read(const FieldValue& value, NamedHandler& field) {
    field = value.IsNull() ? NamedHandler() : value.AsHandler();
}

void FieldCodec<NamedHandler>::Remap(NamedHandler& field, const CloneMap& map) {
    RemapField(field.component, map);
}
