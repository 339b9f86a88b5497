#pragma once

#include "core/time/DateTime.h"
#include "core/timers/LoopedCallback.h"
#include "platform/base/Callback.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Random.h"
#include "platform/base/Routine.h"
#include "platform/base/TextFormat.h"
#include "platform/scene/SceneObject.h"

#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class Canvas;
class ParticleSystem;
class RectTransform;
class UiImage;

// The game's general helpers for scene objects, texts, parsing, time stamps, chance and small geometry.
class GameUtils {
public:
    // Hierarchy search; `parent` itself is never tested.

    // A matching direct child later in the order wins over earlier ones; the first subtree with a hit ends the
    // deep search.
    static Handle<SceneObject> FindChildRecursive(SceneObject& parent, std::string_view childName);
    template <class T>
    static Handle<T> FindChildRecursiveNameAndType(SceneObject& parent, std::string_view childName) {
        Handle<T> remembered;
        for (const Handle<SceneObject>& child : parent.Children()) {
            if (child->name == childName)
                if (const Handle<T> found = child->GetComponent<T>())
                    return found;
            if (!remembered)
                remembered = FindChildRecursiveNameAndType<T>(*child, childName);
        }
        return remembered;
    }
    // Depth first, parents before their children.
    template <class T>
    static Handle<T> FindChildTypeRecursive(SceneObject& parent) {
        for (const Handle<SceneObject>& child : parent.Children()) {
            if (const Handle<T> own = child->GetComponent<T>())
                return own;
            if (const Handle<T> below = FindChildTypeRecursive<T>(*child))
                return below;
        }
        return nullptr;
    }
    template <class T>
    static std::vector<Handle<T>>& FindChildTypeRecursive(SceneObject& parent, std::vector<Handle<T>>& list) {
        for (const Handle<SceneObject>& child : parent.Children()) {
            if (const Handle<T> own = child->GetComponent<T>())
                list.push_back(own);
            FindChildTypeRecursive<T>(*child, list);
        }
        return list;
    }
    template <class T>
    static Handle<T> FindParentType(SceneObject& self) {
        return self.GetComponentInParent<T>();
    }
    // Appends the parent, the grandparent and so on up to the root.
    static void GetParents(SceneObject& A, std::vector<Handle<SceneObject>>& parents);

    // Components
    template <class T>
    static Handle<T> GetComponent(const Object& uo) {
        if (const auto* object = dynamic_cast<const SceneObject*>(&uo))
            return object->GetComponent<T>();
        if (const auto* component = dynamic_cast<const Component*>(&uo))
            return component->GetObject()->GetComponent<T>();
        throw std::logic_error("GetComponent takes a scene object or a component");
    }
    template <class T>
    static Handle<T> GetComponentInSelfOrChild(SceneObject& trans) {
        const Handle<T> own = trans.GetComponent<T>();
        return own ? own : trans.GetComponentInChildren<T>();
    }
    template <class T>
    static Handle<T> GetOrAddComponent(SceneObject& go) {
        return go.GetOrAddComponent<T>();
    }

    // Children, visibility and layers

    // The children are destroyed at the end of the frame; until then they are still counted.
    static void RemoveAllChildren(SceneObject& parent);
    // Removes the children, then places an instance of the named template under `rootNode`; none when the library
    // has no such template (the children are removed all the same).
    static Handle<SceneObject> ReplaceChildByPrefab(SceneObject& rootNode, const std::string& name);
    // Changes the object only when its own active flag differs, so that no callbacks run needlessly.
    static void SetVisible(const Component* comp, SceneObject& go, bool isVisible);
    static void SetLayerRecursive(SceneObject& parent, int layer);
    // Negative when A comes before B in hierarchy order, positive after, 0 for the same object.
    static int CompareHierarchy(SceneObject& A, SceneObject& B);

    // Drawing and input

    // Every drawable of `go` and its active descendants draws in that sorting layer ("Default" for an unknown name)
    // and order.
    static void SetRenderLayerAndOrder(SceneObject& go, std::string_view layer, int order);
    // Canvas graphics in the subtree stop taking the pointer, except those of buttons.
    static void DisableRaycastTargetRecursive(SceneObject& root);
    // The centre of the sprite drawn by `self`, or its top middle; its position when it draws none.
    static Vec3 GetMeshCenter(SceneObject& self);
    static Vec3 GetMeshTop(SceneObject& self);

    // Particle effects; each does nothing when the object has no particle system of its own.
    static void PlayParticalSystem(SceneObject& go);
    static void PauseParticalSystem(SceneObject& go);
    static void StopParticalSystem(SceneObject& go);
    // Seconds until the effect of the object and its active descendants is over; -1 when an emitting system loops.
    static float ParticleSystemLength(SceneObject& go);

    // Canvas placement and pictures

    // The rectangle of `trans` in the space of `parentTrans`, with a non-negative size whatever the rotation.
    static Rect GetRelativeBoundRect(SceneObject& parentTrans, SceneObject& trans);
    // Whether the canvas has a graphic under the pointer (the first touch, else the mouse); false without a canvas.
    static bool IsPointerOverUIObject(Canvas* uiRaycaster);
    // Sizes the image's rectangle to its picture's pixels; nothing without a picture.
    static void SetNativeSizeWithoutUnitScale(UiImage* img);
    // Shows the picture at a content path over the image; an unknown path changes nothing.
    static void SetResourceByPath(UiImage* img, const std::string& path, bool setNativeSize);
    // Shows a picture over the image: the content picture at `url` when there is one, else one downloaded from `url`
    // (http or https only) as a routine of `owner`. The newest request for an image wins, whichever download ends
    // first. With `withCache`, downloads are kept by address for the process.
    static void OverrideSpriteByURL(Component* owner, UiImage* img, const std::string& url, bool withCache);
    // Forgets the image's pending download, so that it is not shown when it arrives.
    static void ClearImageMap(const UiImage* comp);
    static Routine _setAvatar(Handle<UiImage> comp, std::string url, bool withCache, Action callback = {});

    // Numbers in the current language
    static std::string ToLocalizedString(int32_t num, std::string_view specifier);
    static std::string ToLocalizedString(int64_t num, std::string_view specifier);
    static std::string ToLocalizedString(float num, std::string_view specifier);
    static std::string ToLocalizedString(double num, std::string_view specifier);
    static std::string AddX(int64_t number);

    // Translations; an unknown id comes back as it is.
    static std::string Localization(const std::string& tid);
    // With the player's name for every "UserName".
    static std::string LocalizationForStory(const std::string& tid);
    // Shows a short tip, translated first when it is a "TID_" id.
    static void Prompt(const std::string& text);
    static std::string ColorTextTranslate(const std::string& id, Color c);
    static std::string ColorSizeTranslate(const std::string& id, int size);

    // Rich text and text tests
    static std::string ColorText(std::string_view text, Color c);
    static std::string ColorSize(std::string_view text, int size);
    // Absent, blank, or "_null" around white space: the tables' marker for no text.
    static bool IsConfigStringNull(const std::optional<std::string>& str);
    static int CountChar(std::string_view str, char32_t ch);
    // Without its trailing numerals of any script.
    static std::string CarveEndNum(std::string_view str);
    // Makes a prefix of a rich text whole: a cut tag is dropped and an open colour span closed.
    static std::string CheckRichTextComplete(std::string_view originInput);
    static std::string StackTrace();
    template <class Map>
    static std::string ToPrettyString(const Map& dict) {
        std::string text = "{";
        for (const auto& [key, value] : dict)
            text += fmt::format(" {}={} ", key, value);
        return text + "}";
    }

    // Parsing and joining

    // Names in either case when `ignoreCase` is set, or a value's number; throws std::invalid_argument otherwise.
    template <NamedEnum T>
    static T ParseEnum(std::string_view k, bool ignoreCase = false) {
        if (const std::optional<T> value = ParseEnumText<T>(k, ignoreCase))
            return *value;
        throw std::invalid_argument("Requested value '" + std::string(k) + "' was not found.");
    }
    // Parts that are not whole numbers are skipped.
    static void SplitStringToIds(std::vector<int>& result, std::string_view str, char sep);
    static std::string JoinIdsToString(const std::vector<int>& ids, char sep);
    // "(1,2),(3,4)" gives [1, 2] and [3, 4].
    static void SplitStringToIdArrays(std::vector<std::vector<int>>& results, std::string_view str, char sepBase,
                                      char sepLeft, char sepRight);
    // Throws std::invalid_argument without ":" or a port number.
    static void ParseHost(std::string_view host, std::string& addr, int& port);
    static int Bool2Int(bool b);
    static bool Int2Bool(int i);

    // The bad-word search, in UTF-16 positions, with look-alike characters counted as equal.
    static std::vector<int> KMPSearch(std::string_view text, std::string_view pattern);
    static void LongestPrefixSuffix(std::u16string_view pattern, std::vector<int>& lpsArray);
    static bool SameCharForBadWord(char16_t a, char16_t b);
    static uint32_t HashString(std::string_view str);
    static int GroupByString(std::string_view str, int groupCount);

    // Raw deflate with one byte 0 after the stream. Inflating stops beyond a generous bound and throws
    // CompressionError, as it does for bytes that are not a stream.
    static constexpr std::array<uint8_t, 1> lastArray = {0};
    static std::vector<uint8_t> CompressToArray(const std::vector<uint8_t>& data);
    static std::vector<uint8_t> DecompressToArray(const std::vector<uint8_t>& data);
    static void CopyToDst(std::istream& source, std::ostream& destination, int bufferLength);

    template <class T, class Collection>
    static std::unordered_set<T>& AddRange(std::unordered_set<T>& set, const Collection& block) {
        set.insert(std::begin(block), std::end(block));
        return set;
    }
    template <class Collection>
    static auto CollectionToArray(const Collection& col) {
        return std::vector(std::begin(col), std::end(col));
    }

    // Time stamps
    static int32_t GetUnixTimeStamp();
    // The game clock as a UTC date.
    static DateTime GetTimeStamp();
    static DateTime GetTimeStamp(int seconds);
    // Localized like the language's "D2" clock: "09:05:03 am" in English.
    static std::string GetLocalizedTime(int hour, int min, int sec);
    static std::string DurationToHMS(int64_t duration);
    // Hours and minutes from an hour on, else minutes and seconds, in the language's own words.
    static std::string GetFormattedTime(int time);

    // Chance
    static int RandomIndexByWeight(const std::vector<int>& weight);
    template <class T>
    static const T& RandomElementByWeight(const std::vector<T>& list, const std::vector<int>& weight) {
        return list.at(static_cast<size_t>(RandomIndexByWeight(weight)));
    }
    template <class T>
    static const T& RandomElement(const std::vector<T>& list) {
        if (list.empty())
            throw std::out_of_range("RandomElement of an empty list");
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
    // Never leaves an element in its place: the result is one cycle through all positions.
    template <class T>
    static void ArrayShuffle(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            const int j = Random::Range(0, i);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // Comparisons with fixed tolerances
    static constexpr float kFloatEpsilon = 1e-6f;
    static constexpr float kFloatApproximateEpsilon = 0.01f;
    static constexpr double kDoubleEpsilon = static_cast<double>(1e-8f);
    static bool FloatEqual(float left, float right);
    static bool FloatApproximateEqual(float left, float right);
    static bool DoubleEqual(double left, double right);
    static bool VectorEqual(Vec3 left, Vec3 right);
    static bool VectorApproximateEqual(Vec3 left, Vec3 right);
    // Each part below 0.01; a negative part of any size counts as below.
    static bool NearlyVectorZero(Vec3 vec);

    // Vectors, directions and curves
    static Vec3 ConvertToV3(Vec4 v);
    static Vec2 ConvertToV2(Vec3 v);
    static Vec2 ConvertToXZ(Vec3 v);
    static Vec2 JitterDir(Vec2 dir, float range);
    static float DistSqVector2(Vec3 p, Vec3 q);
    // The rotation about z as Euler angles in degrees.
    static Vec3 DirToQuat(float x, float y);
    static Vec3 DirToQuat(float x, float y, float addAngle);
    static Vec2 Rotate(Vec2 v, float angle);
    // A quadratic curve with one control point, whatever its name says.
    static Vec3 CalculateCubicBezierPoint(float t, Vec3 startPos, Vec3 controlPos, Vec3 endPos);
    static float CircBoth(float a, float b, float t, float factor);

    // Distances
    static int FastDistance(float xDiff, float zDiff);
    static int FastDistance(Vec3 src, Vec3 dst);
    static int CheckDistance(Vec3 src, Vec3 dst, int distanceMin, int distanceMax);
    static int CheckDistance(Vec3 src, Vec3 dst, float radiusDst, float distanceMin, float distanceMax);
    static int CheckDistance(Vec3 org, Vec3 left, Vec3 right);

    // Timers: `action` every interval of real time until it answers true, it is stopped, or `go` is gone.
    static Handle<LoopedCallback> ScheduleTimedCallback(SceneObject& go, float timeInterval, Callback<bool()> action);
};
