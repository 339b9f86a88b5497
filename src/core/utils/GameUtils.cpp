/*
 * Gathers helpers for scene objects, images, text, time, chance and geometry, most of them
 * independent of each other. The picture helpers share one process-wide state: an image is looked
 * for in the content first, then among the cached downloads, and only then fetched, and a fetched
 * picture counts only while it is the newest one asked for that image. The text helpers get the
 * player's language through the GameTexts service and wrap the result in rich-text tags. Word
 * search and hashing turn UTF-8 into UTF-16 units first, so their positions and values depend on
 * units, not bytes.
 */
#include "core/utils/GameUtils.h"

#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "core/timers/LoopedCallback.h"
#include "core/utils/GameTexts.h"
#include "platform/base/Culture.h"
#include "platform/base/Deflate.h"
#include "platform/base/Time.h"
#include "platform/base/Unicode.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Assets.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Pictures.h"
#include "platform/input/Input.h"
#include "platform/net/Http.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <execinfo.h>
#include <istream>
#include <numbers>
#include <numeric>
#include <ostream>
#include <utf8.h>

namespace {

// GroupByString builds on these three values, so changing one of them moves strings to other
// groups.
constexpr int hashSeed = 5381;
constexpr int hashMultiplier = 33;
constexpr int hashSpread = 25;
// This is 180 divided by pi.
constexpr float radiansToDegrees = 57.29578f;

// Code points above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose lower ten bits give 0xDE00.
std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t c : ToCodePoints(text)) {
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// A whole 32-bit number, with white space around it and a sign allowed.
std::optional<int> ReadInt(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    std::string_view digits = trimmed;
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses a number followed by other text, such as "12a". A number too large for
    // an int sets the error and also gives nothing.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part, so the
// result is never empty. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The second argument is a set of characters, not a suffix: each character at the end is dropped
// while it is in the set.
std::string_view TrimEnd(std::string_view text, std::string_view characters) {
    while (!text.empty() && characters.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

// Process-wide state of the picture helpers, shared by every caller on the main thread.
struct PictureState {
    // The pointer-hit list and the corners, reused by every call of the per-frame helpers.
    std::vector<Handle<Graphic>> _raycastResults;
    // Scratch space that GetRelativeBoundRect overwrites on each call, so nothing may rely on it
    // between calls.
    std::array<Vec3, 4> _corners{};
    // The last number given to a download. It tells a newer download for an image from an older
    // one and also makes the name of the downloaded art unique.
    int spriteId = 0;
    // The newest download meant for each image.
    std::map<const UiImage*, int> _imageMap;
    // Downloaded pictures by address, as made art.
    std::map<std::string, std::string, std::less<>> _wwwSpriteMap;
};

// The state is built on first use and lives until the program ends, so a reference to it stays
// valid while a routine waits.
PictureState& Pictures() {
    static PictureState state;
    return state;
}

constexpr std::string_view artFolder = "assets/arts/";

// A relative path inside the content, so that an address or a path out of it is never looked up there.
bool IsContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find("://") != std::string_view::npos ||
        path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    // Whole parts are compared, so "a..b/c" passes while "a/../c" does not.
    for (const std::string_view part : Split(path, '/'))
        if (part == "..")
            return false;
    return true;
}

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return startsWith("http://") || startsWith("https://");
}

// Downloaded pictures are art of the UI under names of this form, which no content name takes.
constexpr std::string_view downloadedArtPrefix = "download:";

// The size in pixels of an art of the content or of a downloaded one; none when there is no such picture. A path that
// names nothing is not looked up as art, so that it is not noted as missing.
std::optional<Vec2> ArtPixels(const std::string& art) {
    if (art.empty())
        return std::nullopt;
    if (!art.starts_with(downloadedArtPrefix) &&
        (!IsContentPath(art) || !Service<Assets>().Exists(typeid(BytesAsset), std::string(artFolder) + art + ".png")))
        return std::nullopt;
    const Vec2 size = Service<UiArt>().Size(art);
    // A size of zero in both directions counts as no picture, so callers never shrink an image to
    // nothing because of it.
    return size == Vec2{0} ? std::nullopt : std::optional(size);
}

// The corners of the sprite that the object draws, as the lowest and the highest point.
std::optional<std::pair<Vec3, Vec3>> SpriteBounds(SceneObject& self) {
    // The sprite may be turned, so all four corners are compared. The result is the box along the
    // world axes around it, which can be larger than the sprite itself.
    const Handle<SpriteRenderer> renderer = self.GetComponent<SpriteRenderer>();
    if (!renderer)
        return std::nullopt;
    const std::array<Vec3, 4> corners = renderer->WorldCorners();
    Vec3 low = corners[0];
    Vec3 high = corners[0];
    for (const Vec3& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return std::pair{low, high};
}

// The search goes on behind the inserted text, so a replacement that contains the token itself,
// such as a player called "UserName1", is not replaced again without end. The token must not be
// empty.
std::string ReplaceEvery(std::string text, std::string_view token, std::string_view by) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

} // namespace

// Appends the ancestors from the nearest to the root, without the object itself and without
// clearing the list. CompareHierarchy relies on this by putting the object in first.
void GameUtils::GetParents(SceneObject& A, std::vector<Handle<SceneObject>>& parents) {
    for (Handle<SceneObject> parent = A.Parent(); parent; parent = parent->Parent())
        parents.push_back(parent);
}

// A direct child with the name wins over a deeper match found before it, and of several such
// children the last wins. Deeper levels are searched only while nothing has been found. The parent
// itself is not tested, and the handle is empty when there is no match.
Handle<SceneObject> GameUtils::FindChildRecursive(SceneObject& parent, std::string_view childName) {
    Handle<SceneObject> result;
    for (const Handle<SceneObject>& child : parent.Children()) {
        if (child->name == childName)
            result = child;
        if (!result)
            result = FindChildRecursive(*child, childName);
    }
    return result;
}

void GameUtils::RemoveAllChildren(SceneObject& parent) {
    if (parent.ChildCount() == 0)
        return;
    for (const Handle<SceneObject>& child : parent.Children())
        child->Destroy();
}

// The old children are removed even when no template has the name; the root then gets nothing new
// and the result is null.
Handle<SceneObject> GameUtils::ReplaceChildByPrefab(SceneObject& rootNode, const std::string& name) {
    RemoveAllChildren(rootNode);
    const TemplateLibrary& templates = Service<TemplateLibrary>();
    return templates.Has(name) ? templates.Instantiate(name, &rootNode) : nullptr;
}

void GameUtils::SetVisible(const Component* comp, SceneObject& go, bool isVisible) {
    // Compares the object's own flag, not whether its parents are active, and calls SetActive only
    // for a real change.
    if (go.IsActiveSelf() != isVisible)
        go.SetActive(isVisible);
}

// Inactive objects are included, so that they already have the right layer when they are switched
// on later.
void GameUtils::SetLayerRecursive(SceneObject& parent, int layer) {
    parent.Visit(Search::IncludeInactive, [layer](SceneObject& object) {
        object.layer = layer;
        return true;
    });
}

// Negative means that A comes before B in the hierarchy, positive that it comes after. Both chains
// run from the object itself up to its root, and the first entry of A's chain that also stands in
// B's is the nearest common ancestor.
int GameUtils::CompareHierarchy(SceneObject& A, SceneObject& B) {
    if (&A == &B)
        return 0;
    std::vector<Handle<SceneObject>> chainA = {&A};
    std::vector<Handle<SceneObject>> chainB = {&B};
    GetParents(A, chainA);
    GetParents(B, chainB);
    for (size_t i = 0; i < chainA.size(); ++i) {
        const auto common = std::ranges::find(chainB, chainA[i]);
        if (common == chainB.end())
            continue;
        const size_t j = static_cast<size_t>(common - chainB.begin());
        // One object is an ancestor of the other here. If A is the grandparent of B, i is 0 and j
        // is 2, so the result is -2 and the ancestor comes first.
        if (i == 0 || j == 0)
            return static_cast<int>(i) - static_cast<int>(j);
        // The entries just before the common ancestor are its two children that lead to A and B,
        // so their sibling order decides.
        return chainA[i - 1]->SiblingIndex() - chainB[j - 1]->SiblingIndex();
    }
    // The objects share no ancestor, so the order of their roots decides.
    return chainA.back()->SiblingIndex() - chainB.back()->SiblingIndex();
}

void GameUtils::SetRenderLayerAndOrder(SceneObject& go, std::string_view layer, int order) {
    // An unknown layer name falls back to the default layer without an error.
    const SortingLayer sortingLayer = ::ParseEnum<SortingLayer>(layer).value_or(SortingLayer::Default);
    for (const Handle<Drawable>& drawable : go.GetComponentsInChildren<Drawable>()) {
        drawable->sortingLayer = sortingLayer;
        // All drawables get the same order, so differences in order that they had among themselves
        // are lost.
        drawable->sortingOrder = order;
    }
}

void GameUtils::DisableRaycastTargetRecursive(SceneObject& root) {
    root.Visit(Search::IncludeInactive, [](SceneObject& object) {
        // The test looks at the object itself, not at its parents: a graphic on a button's child
        // is switched off unless that child has a UiButton of its own.
        if (!object.GetComponent<UiButton>())
            for (const Handle<Graphic>& graphic : object.GetComponents<Graphic>())
                graphic->raycastTarget = false;
        return true;
    });
}

// Without a sprite renderer the object's own position stands in for the centre; GetMeshTop falls
// back in the same way.
Vec3 GameUtils::GetMeshCenter(SceneObject& self) {
    const auto bounds = SpriteBounds(self);
    return bounds ? (bounds->first + bounds->second) * 0.5f : self.Position();
}

Vec3 GameUtils::GetMeshTop(SceneObject& self) {
    const auto bounds = SpriteBounds(self);
    if (!bounds)
        return self.Position();
    const Vec3 center = (bounds->first + bounds->second) * 0.5f;
    return {center.x, bounds->second.y, center.z};
}

void GameUtils::PlayParticalSystem(SceneObject& go) {
    const Handle<ParticleSystem> system = go.GetComponent<ParticleSystem>();
    if (!system)
        return;
    system->Emit(0);
    system->Clear(true);
    // StopParticalSystem switches emission off, so it must be switched on again here or a stopped
    // effect would play without emitting.
    system->emissionEnabled = true;
    system->Play(true);
}

void GameUtils::PauseParticalSystem(SceneObject& go) {
    // Pausing leaves the emission flag and the living particles alone, unlike stopping, which
    // clears them.
    if (const Handle<ParticleSystem> system = go.GetComponent<ParticleSystem>())
        system->Pause();
}

void GameUtils::StopParticalSystem(SceneObject& go) {
    const Handle<ParticleSystem> system = go.GetComponent<ParticleSystem>();
    if (!system)
        return;
    system->emissionEnabled = false;
    system->Emit(0);
    system->Clear(true);
    system->Stop(true);
}

// The time until the effect and its child systems have run out, or -1 when an emitting one loops.
// The object must have a particle system itself, otherwise the result is 0 whatever its children
// hold.
float GameUtils::ParticleSystemLength(SceneObject& go) {
    if (!go.GetComponent<ParticleSystem>())
        return 0;
    float longest = 0;
    for (const Handle<ParticleSystem>& system : go.GetComponentsInChildren<ParticleSystem>()) {
        // This test comes before the loop test, so a looping system with its emission off neither
        // counts nor makes the result endless.
        if (!system->emissionEnabled)
            continue;
        if (system->loop)
            return -1;
        // The longest possible lifetime is used. With a delay of 0.5, a duration of 2 and a
        // lifetime of 3 the length is 3.5; with no emission over time the duration is ignored, so
        // a lifetime of 1 gives 1.5.
        const float lifetime = system->startLifetime.Max();
        const float length =
            system->startDelay + (system->rateOverTime <= 0 ? lifetime : std::max(system->duration, lifetime));
        longest = std::max(longest, length);
    }
    return longest;
}

// The rectangle has its lowest corner and size in the parent's local space. Opposite corners of
// the world rectangle are sorted by x and y first, and their depth is set to 0 before the
// conversion.
Rect GameUtils::GetRelativeBoundRect(SceneObject& parentTrans, SceneObject& trans) {
    std::array<Vec3, 4>& corners = Pictures()._corners;
    corners = RectOf(trans).WorldCorners();
    const Vec3 low{std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y), 0};
    const Vec3 high{std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y), 0};
    const Vec3 a = parentTrans.WorldToLocal(low);
    const Vec3 b = parentTrans.WorldToLocal(high);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

bool GameUtils::IsPointerOverUIObject(Canvas* uiRaycaster) {
    if (!uiRaycaster)
        return false;
    const Input& input = Service<Input>();
    // The first touch goes before the mouse, which is used only when there are no pointers.
    const Vec2 position = input.Pointers().empty() ? input.MousePosition() : input.Pointers().front().position;
    std::vector<Handle<Graphic>>& results = Pictures()._raycastResults;
    results.clear();
    results = uiRaycaster->Raycast(position);
    return !results.empty();
}

void GameUtils::SetNativeSizeWithoutUnitScale(UiImage* img) {
    if (!img)
        return;
    // The image's own art decides the size; the override is asked only when that art has none. If
    // neither has a size, the rectangle stays as it is.
    std::optional<Vec2> size = ArtPixels(img->art);
    if (!size)
        size = ArtPixels(img->overrideArt);
    if (size)
        RectOf(*img->GetObject()).SetSize(*size);
}

void GameUtils::SetResourceByPath(UiImage* img, const std::string& path, bool setNativeSize) {
    if (path.empty() || !img)
        return;
    // The picture is checked before anything is changed, so a missing one leaves both the art and
    // the size of the image untouched.
    const std::optional<Vec2> size = ArtPixels(path);
    if (!size)
        return;
    img->overrideArt = path;
    if (setNativeSize)
        RectOf(*img->GetObject()).SetSize(*size);
}

void GameUtils::OverrideSpriteByURL(Component* owner, UiImage* img, const std::string& url, bool withCache) {
    // This comes before the checks, so that even an empty address cancels a download still running
    // for the image: _setAvatar no longer finds its entry and drops the result.
    ClearImageMap(img);
    if (url.empty() || !img)
        return;
    // A handle is kept because the content load may end after the owner is gone; the download then
    // is not started.
    const Handle<Component> downloader = owner;
    // Runs once the content has been asked. A picture found there is used under its path without
    // the art folder; otherwise the cache is tried and then the web.
    const auto arrived = [downloader, image = Handle<UiImage>(img), url, withCache](bool found) {
        if (found) {
            image->overrideArt = url;
            return;
        }
        PictureState& state = Pictures();
        if (withCache)
            if (const auto cached = state._wwwSpriteMap.find(url); cached != state._wwwSpriteMap.end()) {
                image->overrideArt = cached->second;
                return;
            }
        // Only web addresses are fetched: a mail's sender picture comes from outside and may name anything.
        if (downloader && IsWebAddress(url))
            downloader->StartRoutine(_setAvatar(image, url, withCache));
    };
    // Addresses and paths that would leave the content are never looked up in it, nor are pictures it lacks, whose
    // load would only log an error.
    const std::string path = std::string(artFolder) + url;
    if (!IsContentPath(url) || !Service<Assets>().Exists(typeid(PictureAsset), path)) {
        arrived(false);
        return;
    }
    Service<Assets>().LoadAsync<PictureAsset>(
        path, {img, [arrived](const AssetHandle& load) { arrived(load->Get<PictureAsset>() != nullptr); }});
}

void GameUtils::ClearImageMap(const UiImage* comp) {
    Pictures()._imageMap.erase(comp);
}

// The arguments are taken by value, since the routine goes on after the call that started it has
// returned.
Routine GameUtils::_setAvatar(Handle<UiImage> comp, std::string url, bool withCache, Action callback) {
    PictureState& state = Pictures();
    const int id = ++state.spriteId;
    // The plain pointer serves only as a map key. It is kept apart from the handle so that the
    // entry can still be found and removed when the image is gone after the wait.
    const UiImage* const key = comp.Get();
    state._imageMap[key] = id;
    const Ref<HttpTransfer> download = Service<Http>().Get(url);
    co_await Ref<Operation>(download);
    const auto pending = state._imageMap.find(key);
    // If downloads 7 and 8 were started for one image, the map holds 8. Download 7 then finds
    // another number and stops, leaving the entry for 8 in place.
    if (pending == state._imageMap.end() || pending->second != id)
        co_return;
    // The entry goes before the outcome is checked, so a failed download or a vanished image
    // leaves none behind.
    state._imageMap.erase(pending);
    if (!comp || !download->Succeeded())
        co_return;
    Ref<Texture> texture;
    try {
        const std::string& body = download->Body();
        texture = MakeRef<Texture>(Image::Decode({reinterpret_cast<const uint8_t*>(body.data()), body.size()}));
    } catch (const std::exception&) {
        // What is not a picture leaves the image as it was.
        co_return;
    }
    const std::string art = std::string(downloadedArtPrefix) + std::to_string(id);
    // The art must be provided under its name before the image or the cache refers to that name.
    Service<UiArt>().Provide(art, std::move(texture));
    if (withCache)
        state._wwwSpriteMap.insert_or_assign(url, art);
    comp->overrideArt = art;
}

// All overloads format by the current culture, so the separators follow the player's settings. The
// 32-bit number is widened to share the 64-bit formatting.
std::string GameUtils::ToLocalizedString(int32_t num, std::string_view specifier) {
    return FormatNumber(int64_t{num}, specifier, Culture::Current());
}

std::string GameUtils::ToLocalizedString(int64_t num, std::string_view specifier) {
    return FormatNumber(num, specifier, Culture::Current());
}

std::string GameUtils::ToLocalizedString(float num, std::string_view specifier) {
    return FormatNumber(num, specifier, Culture::Current());
}

std::string GameUtils::ToLocalizedString(double num, std::string_view specifier) {
    return FormatNumber(num, specifier, Culture::Current());
}

std::string GameUtils::AddX(int64_t number) {
    return "x " + std::to_string(number);
}

std::string GameUtils::ColorText(std::string_view text, Color c) {
    // Parts outside 0 to 1 are clamped so that each takes exactly two hex digits. Red 1, green 0.5
    // and blue 0 give FF8000, as 127.5 rounds up to 128. The alpha is not written.
    const auto byte = [](float part) { return static_cast<int>(std::lround(std::clamp(part, 0.f, 1.f) * 255)); };
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(c.r), byte(c.g), byte(c.b), text);
}

std::string GameUtils::ColorSize(std::string_view text, int size) {
    return fmt::format("<size={}>{}</size>", size, text);
}

std::string GameUtils::Localization(const std::string& tid) {
    return Service<GameTexts>().Translate(tid, {});
}

std::string GameUtils::LocalizationForStory(const std::string& tid) {
    // The name is put in after the translation. Before there is a player it is empty, and the
    // token simply disappears.
    return ReplaceEvery(Localization(tid), GameTexts::kUserNameToken, Service<GameTexts>().PlayerName());
}

void GameUtils::Prompt(const std::string& text) {
    constexpr std::string_view textIdPrefix = "TID_";
    // Only a text that starts with the prefix is translated; other text is shown as given.
    Service<GameTexts>().ShowTip(text.starts_with(textIdPrefix) ? Localization(text) : text);
}

std::string GameUtils::ColorTextTranslate(const std::string& id, Color c) {
    return ColorText(Localization(id), c);
}

std::string GameUtils::ColorSizeTranslate(const std::string& id, int size) {
    return ColorSize(Localization(id), size);
}

bool GameUtils::IsConfigStringNull(const std::optional<std::string>& str) {
    if (!str)
        return true;
    const std::string_view trimmed = Trim(*str);
    // The text "_null" stands for no value, also with white space around it, just like a blank or
    // absent string.
    return trimmed.empty() || trimmed == "_null";
}

int GameUtils::CountChar(std::string_view str, char32_t ch) {
    // Counts code points, so a character of several bytes counts once.
    return static_cast<int>(std::ranges::count(ToCodePoints(str), ch));
}

// Takes numeric characters off the end only: "Level12" becomes "Level", "A1B" stays, and "12"
// becomes empty.
std::string GameUtils::CarveEndNum(std::string_view str) {
    std::u32string codePoints = ToCodePoints(str);
    while (!codePoints.empty() && IsNumeric(codePoints.back()))
        codePoints.pop_back();
    return FromCodePoints(codePoints);
}

// Makes a text that was cut off anywhere fit to show: an unfinished tag at the end is removed and
// an open colour span is closed. A text whose spans are all closed comes back unchanged.
std::string GameUtils::CheckRichTextComplete(std::string_view originInput) {
    constexpr std::string_view open = "<color";
    constexpr std::string_view close = "</color>";
    std::string text(originInput);
    const size_t lt = static_cast<size_t>(std::ranges::count(text, '<'));
    const size_t gt = static_cast<size_t>(std::ranges::count(text, '>'));
    // An odd count of opening brackets with one unclosed means a tag was cut short: "Hi <col"
    // becomes "Hi ". A cut closing tag after one opening tag makes the count even and is handled
    // below.
    if (lt > gt && lt % 2 == 1)
        return text.substr(0, text.rfind('<'));

    size_t from = 0;
    while (true) {
        const size_t start = text.find(open, from);
        if (start == std::string::npos)
            return text;
        const size_t end = text.find(close, start);
        if (end == std::string::npos)
            break;
        // The next search starts at the closing tag, which does not contain the opening text, so
        // finished spans are passed one by one.
        from = end;
    }
    // A colour span is open: drop a half-written closing tag and close it.
    const size_t tail = close.size() - 1;
    // An unfinished closing tag has at most 7 characters, so only that many are searched. In
    // "<color=red>Hi</co" the "</co" is cut off and the full tag is added.
    if (text.size() >= tail) {
        const std::string_view last = std::string_view(text).substr(text.size() - tail);
        if (last.ends_with('<'))
            text.pop_back();
        else if (const size_t cut = last.find("</"); cut != std::string_view::npos)
            text.resize(text.size() - tail + cut);
    }
    return text + std::string(close);
}

std::string GameUtils::StackTrace() {
    constexpr int deepest = 64;
    std::array<void*, deepest> frames{};
    const int count = backtrace(frames.data(), deepest);
    char** symbols = backtrace_symbols(frames.data(), count);
    std::string text;
    for (int i = 0; i < count; ++i) {
        // "binary(function+offset) [address]": the binary stands for the file, the function for the method.
        const std::string_view symbol = symbols ? symbols[i] : "";
        // From "app(Run+0x1c) [0x1]" come the file "app" and the function "Run". Without a bracket
        // the whole symbol is the file and the function is empty.
        const size_t open = symbol.find('(');
        const size_t plus = symbol.find('+', open);
        const std::string_view file = symbol.substr(0, open);
        const std::string_view function =
            open == std::string_view::npos ? "" : symbol.substr(open + 1, std::min(plus, symbol.find(')')) - open - 1);
        text += fmt::format("\r\n FileName: {} FullName: {} Function: {} Line: {}", file, "", function, 0);
    }
    // backtrace_symbols returns one allocated block that also holds the strings, so it is freed
    // once, after the last view into it has been used.
    std::free(static_cast<void*>(symbols));
    return text;
}

// Parts that are not whole numbers are skipped without notice, so "1, 2,x,,3" gives 1, 2 and 3,
// and positions in the result need not match those in the text. Former content of the list is
// dropped.
void GameUtils::SplitStringToIds(std::vector<int>& result, std::string_view str, char sep) {
    result.clear();
    for (const std::string_view part : Split(str, sep))
        if (const std::optional<int> id = ReadInt(part))
            result.push_back(*id);
}

std::string GameUtils::JoinIdsToString(const std::vector<int>& ids, char sep) {
    return fmt::format("{}", fmt::join(ids, std::string_view(&sep, 1)));
}

void GameUtils::SplitStringToIdArrays(std::vector<std::vector<int>>& results, std::string_view str, char sepBase,
                                      char sepLeft, char sepRight) {
    results.clear();
    std::string packed(str);
    std::erase(packed, ' ');
    const std::string trimChars{sepRight, sepBase};
    // With ',' '[' and ']' the text "[1,2],[3,4]" splits at '[' into an empty piece, "1,2]," and
    // "3,4]". Trimming the ends leaves "1,2" and "3,4". Groups without a number are left out.
    for (const std::string_view piece : Split(packed, sepLeft)) {
        const std::string_view trimmed = TrimEnd(Trim(piece), trimChars);
        if (trimmed.empty())
            continue;
        std::vector<int> ids;
        SplitStringToIds(ids, trimmed, sepBase);
        if (!ids.empty())
            results.push_back(std::move(ids));
    }
}

// Reads "name:80" and ignores what follows a second colon. Both outputs are written only after the
// checks, so they keep their values when this throws.
void GameUtils::ParseHost(std::string_view host, std::string& addr, int& port) {
    const std::vector<std::string_view> parts = Split(host, ':');
    if (parts.size() < 2)
        throw std::invalid_argument(fmt::format("\"{}\" names no port", host));
    const std::optional<int> number = ReadInt(parts[1]);
    if (!number)
        throw std::invalid_argument(fmt::format("\"{}\" has no port number", host));
    addr = parts[0];
    port = *number;
}

int GameUtils::Bool2Int(bool b) {
    return b ? 1 : 0;
}

bool GameUtils::Int2Bool(int i) {
    return i != 0;
}

// Treats look-alike characters as the same, whatever their case: 'O' equals '0', and 'I', 'l' and
// '1' equal each other.
bool GameUtils::SameCharForBadWord(char16_t a, char16_t b) {
    const auto lower = [](char16_t c) { return static_cast<char16_t>(ToLower(c)); };
    a = lower(a);
    b = lower(b);
    if (a == b)
        return true;
    const auto inClass = [a, b](std::u16string_view members) {
        return members.find(a) != std::u16string_view::npos && members.find(b) != std::u16string_view::npos;
    };
    return inClass(u"0o") || inClass(u"il1");
}

// For each position this gives the length of the longest proper prefix of the pattern that also
// ends there: "abab" gives 0, 0, 1, 2. KMPSearch uses it to go on after a mismatch without
// stepping back in the text.
void GameUtils::LongestPrefixSuffix(std::u16string_view pattern, std::vector<int>& lpsArray) {
    lpsArray.assign(pattern.size(), 0);
    size_t length = 0;
    for (size_t i = 1; i < pattern.size();) {
        if (pattern[i] == pattern[length]) {
            lpsArray[i++] = static_cast<int>(++length);
        } else if (length > 0) {
            // Falls back to the next shorter prefix and tests the same character again, so i must
            // not move here.
            length = static_cast<size_t>(lpsArray[length - 1]);
        } else {
            lpsArray[i++] = 0;
        }
    }
}

// Gives the start of each match in UTF-16 units, with look-alikes counted as equal: "f00" searched
// for "oo" gives 1. An empty pattern gives no match.
std::vector<int> GameUtils::KMPSearch(std::string_view text, std::string_view pattern) {
    const std::u16string haystack = ToUtf16(text);
    const std::u16string needle = ToUtf16(pattern);
    std::vector<int> found;
    if (haystack.size() < needle.size() || needle.empty())
        return found;
    if (haystack == needle)
        return {0};
    std::vector<int> lps;
    LongestPrefixSuffix(needle, lps);
    size_t i = 0;
    size_t j = 0;
    while (i < haystack.size()) {
        if (SameCharForBadWord(haystack[i], needle[j])) {
            ++i;
            ++j;
        }
        if (j == needle.size()) {
            found.push_back(static_cast<int>(i - j));
            // Going on from the table instead of from 0 also finds matches that overlap: "aaa"
            // holds "aa" at 0 and 1.
            j = static_cast<size_t>(lps[j - 1]);
        } else if (i < haystack.size() && !SameCharForBadWord(haystack[i], needle[j])) {
            if (j > 0)
                j = static_cast<size_t>(lps[j - 1]);
            else
                ++i;
        }
    }
    return found;
}

uint32_t GameUtils::HashString(std::string_view str) {
    const std::u16string units = ToUtf16(str);
    uint32_t hash = hashSeed;
    // Runs from the last unit to the first, with unsigned arithmetic that wraps on overflow. An
    // empty string gives 5381, and "a" gives 5381 * 33 ^ 97 = 177604.
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        hash = (hash * hashMultiplier) ^ *unit;
    return hash;
}

int GameUtils::GroupByString(std::string_view str, int groupCount) {
    if (groupCount < 1)
        throw std::invalid_argument("There must be at least one group");
    // Each group covers 25 neighbouring remainders. With 4 groups "a" gives 177604 % 100 = 4 and
    // so group 0, while the empty string gives 81 and group 3. The product of groupCount and 25
    // must fit in an int.
    return static_cast<int>(HashString(str) % static_cast<uint32_t>(groupCount * hashSpread) / hashSpread);
}

std::vector<uint8_t> GameUtils::CompressToArray(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> packed = Deflate::Compress(data);
    // The packed result is longer than the deflate output by these bytes, which DecompressToArray
    // passes on to Inflate together with the rest.
    packed.insert(packed.end(), lastArray.begin(), lastArray.end());
    return packed;
}

std::vector<uint8_t> GameUtils::DecompressToArray(const std::vector<uint8_t>& data) {
    return Deflate::Inflate(data);
}

void GameUtils::CopyToDst(std::istream& source, std::ostream& destination, int bufferLength) {
    // At least one byte of buffer is kept, since with none each read would return nothing and copy
    // nothing.
    std::vector<char> buffer(static_cast<size_t>(std::max(bufferLength, 1)));
    while (source) {
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually fills only part of the buffer and fails the stream, so the count,
        // not the stream state, says how much to write.
        const std::streamsize read = source.gcount();
        if (read <= 0)
            break;
        destination.write(buffer.data(), read);
    }
}

int32_t GameUtils::GetUnixTimeStamp() {
    return static_cast<int32_t>(Time::UtcSeconds());
}

DateTime GameUtils::GetTimeStamp() {
    // Counts from the stable time of ZTimeUtils, whereas GetUnixTimeStamp reads Time directly, so
    // the two need not agree.
    return ZTimeUtils::epochStart().AddSeconds(ZTimeUtils::GetLocalStableTime());
}

DateTime GameUtils::GetTimeStamp(int seconds) {
    return GetTimeStamp().AddSeconds(seconds);
}

std::string GameUtils::GetLocalizedTime(int hour, int min, int sec) {
    constexpr int noon = 12;
    if (Culture::Current().language != "en")
        return FormatInvariant("{0:D2}:{1:D2}:{2:D2}", hour, min, sec);
    if (hour <= noon - 1)
        return FormatInvariant("{0:D2}:{1:D2}:{2:D2} am", hour, min, sec);
    // Noon stays 12 and later hours lose 12, so 13:05:09 reads "01:05:09 pm". Midnight reads "00"
    // with am.
    return FormatInvariant("{0:D2}:{1:D2}:{2:D2} pm", hour == noon ? hour : hour - noon, min, sec);
}

std::string GameUtils::GetFormattedTime(int time) {
    constexpr int hour = 3600;
    constexpr int minute = 60;
    const auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    // From one hour on the seconds are dropped: 3725 gives "1" and "02" for hours and minutes,
    // while 125 gives "02" and "05" for minutes and seconds.
    if (time >= hour)
        return Service<GameTexts>().Translate(
            "TID_CODE_HOUR_MIN", {FormatValue(std::to_string(time / hour)), twoDigits(time % hour / minute)});
    return Service<GameTexts>().Translate("TID_CODE_MIN_SECOND", {twoDigits(time / minute), twoDigits(time % minute)});
}

std::string GameUtils::DurationToHMS(int64_t duration) {
    constexpr int64_t hour = 3600;
    constexpr int64_t minute = 60;
    // The hours appear only when there are any: 125 gives "02:05" and 3725 gives "01:02:05".
    if (duration < hour)
        return FormatInvariant("{0:D2}:{1:D2}", duration / minute, duration % minute);
    return FormatInvariant("{0:D2}:{1:D2}:{2:D2}", duration / hour, duration % hour / minute, duration % minute);
}

// Each index is chosen in proportion to its weight. With weights 1, 3 and 6 a draw of 3.5 passes
// the first, leaves 2.5 and falls into the second, so the result is 1.
int GameUtils::RandomIndexByWeight(const std::vector<int>& weight) {
    const int total = std::accumulate(weight.begin(), weight.end(), 0);
    float rest = Random::Range(0.f, static_cast<float>(total));
    for (size_t i = 0; i < weight.size(); ++i) {
        if (rest < static_cast<float>(weight[i]))
            return static_cast<int>(i);
        rest -= static_cast<float>(weight[i]);
    }
    // Reached when the draw equals the total or rounding leaves a rest; the last index is then
    // taken. An empty list gives -1.
    return static_cast<int>(weight.size()) - 1;
}

bool GameUtils::FloatEqual(float left, float right) {
    const float difference = left - right;
    // As a negated test this also holds for a NaN difference, so two equal infinities count as
    // equal, and so does NaN with anything. The other scalar comparisons work alike.
    return !(difference > kFloatEpsilon || difference < -kFloatEpsilon);
}

bool GameUtils::FloatApproximateEqual(float left, float right) {
    const float difference = left - right;
    return !(difference > kFloatApproximateEpsilon || difference < -kFloatApproximateEpsilon);
}

bool GameUtils::DoubleEqual(double left, double right) {
    const double difference = left - right;
    return !(difference > kDoubleEpsilon || difference < -kDoubleEpsilon);
}

// Each axis is compared on its own, so the tolerance forms a box, not a sphere.
bool GameUtils::VectorEqual(Vec3 left, Vec3 right) {
    return FloatEqual(left.x, right.x) && FloatEqual(left.y, right.y) && FloatEqual(left.z, right.z);
}

bool GameUtils::VectorApproximateEqual(Vec3 left, Vec3 right) {
    return FloatApproximateEqual(left.x, right.x) && FloatApproximateEqual(left.y, right.y) &&
           FloatApproximateEqual(left.z, right.z);
}

bool GameUtils::NearlyVectorZero(Vec3 vec) {
    return vec.x < kFloatApproximateEpsilon && vec.y < kFloatApproximateEpsilon && vec.z < kFloatApproximateEpsilon;
}

Vec3 GameUtils::ConvertToV3(Vec4 v) {
    return {v.x, v.y, v.z};
}

Vec2 GameUtils::ConvertToV2(Vec3 v) {
    return {v.x, v.y};
}

Vec2 GameUtils::ConvertToXZ(Vec3 v) {
    return {v.x, v.z};
}

Vec2 GameUtils::JitterDir(Vec2 dir, float range) {
    // A point inside the unit circle, drawn evenly over its area.
    const float angle = Random::Range(0.f, 2 * std::numbers::pi_v<float>);
    // Area grows with the square of the radius, so without the root the points would crowd near
    // the centre.
    const float radius = std::sqrt(Random::Value());
    const Vec2 jittered = dir + Vec2(std::cos(angle), std::sin(angle)) * radius * range;
    const float length = glm::length(jittered);
    // The result has length 1, or is zero when the jitter cancels the direction exactly, which
    // avoids a division by zero.
    return length > 0 ? jittered / length : Vec2(0);
}

// Ignores z and leaves the distance squared, so compare it with a squared limit: (0, 0) and (3, 4)
// give 25.
float GameUtils::DistSqVector2(Vec3 p, Vec3 q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
}

// The result holds angles in degrees with the turn about z, not a quaternion: x 0 and y 1 give 90.
Vec3 GameUtils::DirToQuat(float x, float y) {
    return {0, 0, std::atan2(y, x) * radiansToDegrees};
}

Vec3 GameUtils::DirToQuat(float x, float y, float addAngle) {
    return {0, 0, std::atan2(y, x) * radiansToDegrees + addAngle};
}

// The angle is in radians, unlike the degrees of DirToQuat; a positive one turns x towards y.
Vec2 GameUtils::Rotate(Vec2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The curve has one control point and is quadratic: at t = 0.5 the start, control and end points
// weigh 0.25, 0.5 and 0.25. Values of t outside 0 to 1 run past the ends.
Vec3 GameUtils::CalculateCubicBezierPoint(float t, Vec3 startPos, Vec3 controlPos, Vec3 endPos) {
    const float u = 1 - t;
    return u * u * startPos + 2 * u * t * controlPos + t * t * endPos;
}

// Eases from a to b, slow at both ends. For a positive factor c runs from 0 to 1 in the first half
// and from 1 to 2 in the second, so the halves meet midway between a and b. A factor of 0.5 gives
// circular arcs.
float GameUtils::CircBoth(float a, float b, float t, float factor) {
    t = std::clamp(t, 0.f, 1.f);
    float c = 0;
    if (t < 0.5f) {
        c = 1 - std::pow(1 - 4 * t * t, factor);
    } else {
        const float u = 2 * t - 2;
        c = std::pow(1 - u * u, factor) + 1;
    }
    return a + (b - a) * 0.5f * c;
}

int GameUtils::FastDistance(float xDiff, float zDiff) {
    const int a = std::abs(static_cast<int>(xDiff));
    const int b = std::abs(static_cast<int>(zDiff));
    const int m = std::min(a, b);
    // Estimates the length with whole numbers and no root: 30 and 40 give 70 - 15 - 7 + 1 = 49
    // where the true length is 50. Fractions of the inputs are cut off before.
    return a + b - (m >> 1) - (m >> 2) + (m >> 4);
}

int GameUtils::FastDistance(Vec3 src, Vec3 dst) {
    return FastDistance(dst.x - src.x, dst.z - src.z);
}

// Returns -1 when too near, 1 when too far and 0 within the limits, which themselves count as
// within. The distance is the estimate over x and z, so height plays no part.
int GameUtils::CheckDistance(Vec3 src, Vec3 dst, int distanceMin, int distanceMax) {
    const int distance = std::max(0, FastDistance(src, dst));
    if (distance < distanceMin)
        return -1;
    return distance > distanceMax ? 1 : 0;
}

// Uses the true distance in three dimensions and widens the range by the radius at both ends: with
// limits 5 and 10 and a radius of 1, distances from 4 to 11 give 0.
int GameUtils::CheckDistance(Vec3 src, Vec3 dst, float radiusDst, float distanceMin, float distanceMax) {
    const float distance = std::max(0.f, glm::distance(src, dst));
    if (distance + radiusDst < distanceMin)
        return -1;
    return distance - radiusDst > distanceMax ? 1 : 0;
}

// Tells which point is nearer to org: -1 for left, 1 for right, 0 for a tie. Squared lengths keep
// the same order as lengths, so no root is needed, but the tie tolerance then applies to the
// squares.
int GameUtils::CheckDistance(Vec3 org, Vec3 left, Vec3 right) {
    const Vec3 toLeft = left - org;
    const Vec3 toRight = right - org;
    const float leftSquared = glm::dot(toLeft, toLeft);
    const float rightSquared = glm::dot(toRight, toRight);
    if (FloatEqual(leftSquared, rightSquared))
        return 0;
    return leftSquared < rightSquared ? -1 : 1;
}

Handle<LoopedCallback> GameUtils::ScheduleTimedCallback(SceneObject& go, float timeInterval, Callback<bool()> action) {
    return ZTimerManager::ScheduleTimedCallback(go, timeInterval, std::move(action));
}
