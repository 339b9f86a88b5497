#pragma once

#include "core/time/DateTime.h"
#include "platform/base/Callback.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Routine.h"
#include "platform/base/Scheduler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Description.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Cancels the routines it was made for; dropping it does not.
class RoutineSubscription {
public:
    RoutineSubscription() = default;
    explicit RoutineSubscription(std::vector<RoutineHandle> handles);

    void Dispose();
    bool IsRunning() const;

private:
    std::vector<RoutineHandle> handles;
};

// General helpers: copies of records, a merge sort, completion of routines and a few texts.
class PellamUtil {
public:
    // Copying. A record held by pointer is copied with its own copy; an empty collection gives nothing.
    template <class T>
    static std::shared_ptr<T> DeepCopy(const std::shared_ptr<T>& src) {
        return src ? std::make_shared<T>(*src) : nullptr;
    }
    template <class T>
    static std::optional<std::vector<T>> DeepCopyArray(const std::vector<T>& srcArray) {
        if (srcArray.empty())
            return std::nullopt;
        std::vector<T> copy;
        copy.reserve(srcArray.size());
        for (const T& item : srcArray) {
            if constexpr (requires { DeepCopy(item); })
                copy.push_back(DeepCopy(item));
            else
                copy.push_back(item);
        }
        return copy;
    }
    // Lists copy their items; dictionaries share their keys and values with the source.
    template <class T>
    static std::optional<std::vector<T>> DeepCopyGenericType(const std::vector<T>& srcGeneric) {
        return DeepCopyArray(srcGeneric);
    }
    template <class Map>
        requires requires(const Map& map) { typename Map::mapped_type; }
    static std::optional<Map> DeepCopyGenericType(const Map& srcGeneric) {
        return srcGeneric.empty() ? std::nullopt : std::optional<Map>(srcGeneric);
    }

    // Sets each field that the described fields of the source class and the destination class share by name and
    // type to the source's value, as it is: handles keep naming the same objects. C++ classes have no properties
    // apart from their fields, so the fields are all there is to copy.
    template <class Source, class Destination>
    static void CopyFields(const Source& src, Destination& desc) {
        const CloneMap sameObjects;
        for (const ClassDescription::FieldEntry& from : Description<Source>::Get().fields)
            for (const ClassDescription::FieldEntry& to : Description<Destination>::Get().fields)
                if (to.name == from.name && to.type == from.type) {
                    from.copy(from.locate(const_cast<Source*>(&src)), to.locate(&desc), sameObjects);
                    break;
                }
    }
    template <class Source, class Destination>
    static void CopyFieldsAndProperties(const Source& src, Destination& desc) {
        CopyFields(src, desc);
    }

    // Sorts [left, right) ascending; right of -1 means the end. Equal items of the right half come before those of
    // the left half, as the game's replays expect.
    template <class T, class Less = std::less<T>>
    static void MergeSort(std::vector<T>& list, int left = 0, int right = -1, Less comparer = {}) {
        if (right == -1)
            right = static_cast<int>(list.size());
        if (right - left < 2)
            return;
        const int middle = left + (right - left) / 2;
        MergeSort(list, left, middle, comparer);
        MergeSort(list, middle, right, comparer);
        std::vector<T> merged;
        merged.reserve(static_cast<size_t>(right - left) + 1);
        int i = left;
        int j = middle;
        while (i < middle && j < right) {
            if (comparer(list.at(static_cast<size_t>(i)), list.at(static_cast<size_t>(j))))
                merged.push_back(std::move(list[static_cast<size_t>(i++)]));
            else
                merged.push_back(std::move(list[static_cast<size_t>(j++)]));
        }
        while (i < middle)
            merged.push_back(std::move(list[static_cast<size_t>(i++)]));
        while (j < right)
            merged.push_back(std::move(list[static_cast<size_t>(j++)]));
        std::move(merged.begin(), merged.end(), list.begin() + left);
    }

    // Routines run under `owner` and end with it.
    static RoutineSubscription OnComplete(const Object* owner, Routine enumerator, Action callback);
    // `callback` once, when every routine has finished.
    static RoutineSubscription OnAllComplete(const Object* owner, std::vector<Routine> enumerators, Action callback);
    // `callback` each time one of the routines finishes.
    static RoutineSubscription OnAnyComplete(const Object* owner, std::vector<Routine> enumerators, Action callback);
    // A routine that starts the given ones under `owner` and ends when all of them, or the first of them, have.
    static Routine AllComplete(const Object* owner, std::vector<Routine> enumerators);
    static Routine AnyComplete(const Object* owner, std::vector<Routine> enumerators);

    // Texts and values
    static std::string Capitalized(const std::string& str);
    // Throws std::invalid_argument for a name the enumeration lacks.
    template <NamedEnum T>
    static T ToEnum(std::string_view str) {
        if (const std::optional<T> value = ParseEnumText<T>(str))
            return *value;
        throw std::invalid_argument("Requested value '" + std::string(str) + "' was not found.");
    }
    // Reads "2021-3-7 9:05:00"; throws std::invalid_argument "ToDateTime Error: " and the text.
    static DateTime ToDateTime(const std::string& str);
    // "2021-3-7 9:5:0", which ToDateTime reads back.
    static std::string ToStr(DateTime time);

    // The width or the height of the canvas rectangle of `comp`'s object, beyond what its anchors span; the other
    // keeps its value.
    static void SizeDeltaX(Component& comp, float x);
    static void SizeDeltaY(Component& comp, float y);
    // The same over `duration` seconds; the other part is left alone.
    static TweenHandle DOSizeDeltaX(Component& comp, float x, float duration);
    static TweenHandle DOSizeDeltaY(Component& comp, float y, float duration);
};
