#pragma once

#include "core/toolkit/ArgumentValidator.h"
#include "platform/base/Color.h"
#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/scene/SceneObject.h"

#include <any>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace DictionaryExtentions {

// Widens every single-precision value to double precision, keeping its fraction.
void FloatsToDoubles(OrderedMap<std::string, std::any>& dictionary);

} // namespace DictionaryExtentions

namespace StringExtentions {

std::string EncodeTo64(const std::string& text);
// Throws std::invalid_argument for text that is not Base64.
std::string DecodeFrom64(const std::string& text);
// Reads "#rrggbb" (the first character is not looked at); nothing when it cannot.
std::optional<Color> ToRgbColor(const std::string& text);

} // namespace StringExtentions

namespace ComponentExtensions {

// On the component's own object first, then up through its parents.
template <class T>
Handle<T> GetComponentInParents(const Component& component) {
    return component.GetObject()->GetComponentInParent<T>();
}

} // namespace ComponentExtensions

namespace ObjectExtensions {

template <class T>
bool IsMissing(const T& value) {
    if constexpr (requires { value.has_value(); })
        return !value.has_value();
    else if constexpr (requires { value == nullptr; })
        return value == nullptr;
    else
        return false;
}

// Missing, or a sequence (a text too) without elements; any other value is not empty.
template <class T>
bool IsNullOrEmpty(const T& value) {
    if (IsMissing(value))
        return true;
    if constexpr (requires { std::begin(value) == std::end(value); })
        return std::begin(value) == std::end(value);
    else if constexpr (requires { std::begin(*value) == std::end(*value); })
        return std::begin(*value) == std::end(*value);
    else
        return false;
}

// The empty text for a missing object; indented only when asked.
template <class T>
std::string ToJsonString(const T& obj, std::optional<int> indent = std::nullopt) {
    if (IsMissing(obj))
        return {};
    if constexpr (requires { Json(*obj); } && !std::is_constructible_v<Json, const T&>)
        return Json(*obj).dump(indent.value_or(-1));
    else
        return Json(obj).dump(indent.value_or(-1));
}

// A shallow copy.
template <class T>
T Clone(const T& source) {
    return T(source);
}

// A copy through JSON.
template <class T>
T DeepClone(const T& source) {
    return Json(source).template get<T>();
}

template <class Range, class Action>
void ForEach(const Range& objs, Action action) {
    for (const auto& element : objs)
        action(element);
}

template <class T>
bool ReferenceEquals(const T& self, const T& o) {
    return &self == &o;
}

template <class T>
void CheckNullWithException(const T& obj, const std::string& paramName, const std::string& message = {}) {
    if (IsMissing(obj))
        throw message.empty() ? ArgumentNullError(paramName) : ArgumentNullError(paramName, message);
}

template <class T>
void CheckNullOrEmptyWithException(const T& obj, const std::string& paramName, const std::string& message = {}) {
    if (IsNullOrEmpty(obj))
        throw message.empty() ? ArgumentNullError(paramName) : ArgumentNullError(paramName, message);
}

} // namespace ObjectExtensions
