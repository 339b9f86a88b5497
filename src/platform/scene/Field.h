#pragma once

#include "platform/base/Color.h"
#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/OrderedMap.h"
#include "platform/scene/SceneObject.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// A handler of a component, named in a template. Unlike an Action it follows that component into a clone.
struct NamedHandler {
    void operator()() const;

    Handle<Component> component;
    std::string name;
};

// A value in a template, on its way into a field. Reading it as something it is not throws.
class FieldValue {
public:
    // References are resolved from `owner`, or from `root` when they start with a slash.
    explicit FieldValue(const Json& json, SceneObject* owner = nullptr, SceneObject* root = nullptr);

    bool IsNull() const;
    bool IsText() const;
    bool IsList() const;
    bool AsBool() const;
    double AsNumber() const;
    std::string AsText() const;
    std::vector<FieldValue> Items() const;
    std::vector<std::pair<std::string, FieldValue>> Members() const;
    const Json& Raw() const;

    // Fills the leading `count` parts from a list of numbers, or all of them from a single number.
    void ReadNumbers(float* parts, size_t count) const;
    // The object at a path such as "panel/title", "../icon", "/hud" or ".".
    SceneObject& AsObject() const;
    // The handler named by "path:Handler", or by "Handler" on the nearest component at or above the owner that has it.
    NamedHandler AsHandler() const;

    [[noreturn]] void Fail(const std::string& expected) const;

private:
    SceneObject& Resolve(const std::string& path) const;

    const Json* json;
    SceneObject* owner;
    SceneObject* root;
};

// The copy of each object and component of a cloned tree.
class CloneMap {
public:
    void Add(const Object& original, Object& copy);
    // Null for whatever lies outside the tree.
    Object* CopyOf(const Object* original) const;

private:
    std::unordered_map<const Object*, Object*> copies;
};

// How a field of type T is read from a template and, where it can refer into the tree, redirected in a clone.
// Other kinds of field, such as assets, add a specialisation next to their class.
template <class T>
struct FieldCodec;

template <class T>
void RemapField(T& field, const CloneMap& map) {
    if constexpr (requires { FieldCodec<T>::Remap(field, map); })
        FieldCodec<T>::Remap(field, map);
}

template <class T>
T ReadField(const FieldValue& value) {
    T field{};
    FieldCodec<T>::Read(value, field);
    return field;
}

template <class T>
    requires std::is_arithmetic_v<T>
struct FieldCodec<T> {
    static void Read(const FieldValue& value, T& field) {
        if constexpr (std::is_same_v<T, bool>)
            field = value.AsBool();
        else
            field = static_cast<T>(value.AsNumber());
    }
};

template <class T>
    requires std::is_enum_v<T>
struct FieldCodec<T> {
    static void Read(const FieldValue& value, T& field) {
        if constexpr (NamedEnum<T>) {
            if (value.IsText()) {
                const std::optional<T> named = ParseEnum<T>(value.AsText());
                if (!named)
                    value.Fail(std::string("one of ") + EnumDeclaration(T{}));
                field = *named;
                return;
            }
        }
        field = static_cast<T>(static_cast<int>(value.AsNumber()));
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const FieldValue& value, std::string& field);
};

template <>
struct FieldCodec<Color> {
    static void Read(const FieldValue& value, Color& field);
};

template <>
struct FieldCodec<Rect> {
    static void Read(const FieldValue& value, Rect& field);
};

template <glm::length_t Length>
struct FieldCodec<glm::vec<Length, float>> {
    static void Read(const FieldValue& value, glm::vec<Length, float>& field) { value.ReadNumbers(&field.x, Length); }
};

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const FieldValue& value, Handle<T>& field) {
        if (value.IsNull())
            field = nullptr;
        else if constexpr (std::is_same_v<T, SceneObject>)
            field = &value.AsObject();
        else {
            field = value.AsObject().template GetComponent<T>();
            if (!field)
                value.Fail("an object with the field's kind of component");
        }
    }
    static void Remap(Handle<T>& field, const CloneMap& map) {
        if (Object* copy = map.CopyOf(dynamic_cast<const Object*>(field.Get())))
            field = dynamic_cast<T*>(copy);
    }
};

template <>
struct FieldCodec<NamedHandler> {
    static void Read(const FieldValue& value, NamedHandler& field);
    static void Remap(NamedHandler& field, const CloneMap& map);
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(const FieldValue& value, std::optional<T>& field) {
        field = value.IsNull() ? std::nullopt : std::optional(ReadField<T>(value));
    }
    static void Remap(std::optional<T>& field, const CloneMap& map) {
        if (field)
            RemapField(*field, map);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const FieldValue& value, std::vector<T>& field) {
        field.clear();
        for (const FieldValue& item : value.Items())
            field.push_back(ReadField<T>(item));
    }
    static void Remap(std::vector<T>& field, const CloneMap& map) {
        if constexpr (!std::is_arithmetic_v<T>)
            for (T& item : field)
                RemapField(item, map);
    }
};

template <class T>
struct FieldCodec<OrderedMap<std::string, T>> {
    static void Read(const FieldValue& value, OrderedMap<std::string, T>& field) {
        field.clear();
        for (const auto& [key, item] : value.Members())
            field[key] = ReadField<T>(item);
    }
    static void Remap(OrderedMap<std::string, T>& field, const CloneMap& map) {
        for (auto& [key, item] : field)
            RemapField(item, map);
    }
};
