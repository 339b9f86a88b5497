#include "core/utils/GameUtils.h"

#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "core/timers/LoopedCallback.h"
#include "platform/base/Culture.h"
#include "platform/base/Deflate.h"
#include "platform/base/Time.h"
#include "platform/base/Unicode.h"
#include "platform/scene/Templates.h"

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

constexpr int hashSeed = 5381;
constexpr int hashMultiplier = 33;
constexpr int hashSpread = 25;
constexpr float radiansToDegrees = 57.29578f;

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
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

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

std::string_view TrimEnd(std::string_view text, std::string_view characters) {
    while (!text.empty() && characters.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

} // namespace

void GameUtils::GetParents(SceneObject& A, std::vector<Handle<SceneObject>>& parents) {
    for (Handle<SceneObject> parent = A.Parent(); parent; parent = parent->Parent())
        parents.push_back(parent);
}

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

Handle<SceneObject> GameUtils::ReplaceChildByPrefab(SceneObject& rootNode, const std::string& name) {
    RemoveAllChildren(rootNode);
    const TemplateLibrary& templates = Service<TemplateLibrary>();
    return templates.Has(name) ? templates.Instantiate(name, &rootNode) : nullptr;
}

void GameUtils::SetVisible(const Component* comp, SceneObject& go, bool isVisible) {
    if (go.IsActiveSelf() != isVisible)
        go.SetActive(isVisible);
}

void GameUtils::SetLayerRecursive(SceneObject& parent, int layer) {
    parent.Visit(Search::IncludeInactive, [layer](SceneObject& object) {
        object.layer = layer;
        return true;
    });
}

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
        if (i == 0 || j == 0)
            return static_cast<int>(i) - static_cast<int>(j);
        return chainA[i - 1]->SiblingIndex() - chainB[j - 1]->SiblingIndex();
    }
    return chainA.back()->SiblingIndex() - chainB.back()->SiblingIndex();
}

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
    const auto byte = [](float part) { return static_cast<int>(std::lround(std::clamp(part, 0.f, 1.f) * 255)); };
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(c.r), byte(c.g), byte(c.b), text);
}

std::string GameUtils::ColorSize(std::string_view text, int size) {
    return fmt::format("<size={}>{}</size>", size, text);
}

bool GameUtils::IsConfigStringNull(const std::optional<std::string>& str) {
    if (!str)
        return true;
    const std::string_view trimmed = Trim(*str);
    return trimmed.empty() || trimmed == "_null";
}

int GameUtils::CountChar(std::string_view str, char32_t ch) {
    return static_cast<int>(std::ranges::count(ToCodePoints(str), ch));
}

std::string GameUtils::CarveEndNum(std::string_view str) {
    std::u32string codePoints = ToCodePoints(str);
    while (!codePoints.empty() && IsNumeric(codePoints.back()))
        codePoints.pop_back();
    return FromCodePoints(codePoints);
}

std::string GameUtils::CheckRichTextComplete(std::string_view originInput) {
    constexpr std::string_view open = "<color";
    constexpr std::string_view close = "</color>";
    std::string text(originInput);
    const size_t lt = static_cast<size_t>(std::ranges::count(text, '<'));
    const size_t gt = static_cast<size_t>(std::ranges::count(text, '>'));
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
        from = end;
    }
    // A colour span is open: drop a half-written closing tag and close it.
    const size_t tail = close.size() - 1;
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
        const size_t open = symbol.find('(');
        const size_t plus = symbol.find('+', open);
        const std::string_view file = symbol.substr(0, open);
        const std::string_view function =
            open == std::string_view::npos ? "" : symbol.substr(open + 1, std::min(plus, symbol.find(')')) - open - 1);
        text += fmt::format("\r\n FileName: {} FullName: {} Function: {} Line: {}", file, "", function, 0);
    }
    std::free(static_cast<void*>(symbols));
    return text;
}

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

void GameUtils::LongestPrefixSuffix(std::u16string_view pattern, std::vector<int>& lpsArray) {
    lpsArray.assign(pattern.size(), 0);
    size_t length = 0;
    for (size_t i = 1; i < pattern.size();) {
        if (pattern[i] == pattern[length]) {
            lpsArray[i++] = static_cast<int>(++length);
        } else if (length > 0) {
            length = static_cast<size_t>(lpsArray[length - 1]);
        } else {
            lpsArray[i++] = 0;
        }
    }
}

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
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        hash = (hash * hashMultiplier) ^ *unit;
    return hash;
}

int GameUtils::GroupByString(std::string_view str, int groupCount) {
    if (groupCount < 1)
        throw std::invalid_argument("There must be at least one group");
    return static_cast<int>(HashString(str) % static_cast<uint32_t>(groupCount * hashSpread) / hashSpread);
}

std::vector<uint8_t> GameUtils::CompressToArray(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> packed = Deflate::Compress(data);
    packed.insert(packed.end(), lastArray.begin(), lastArray.end());
    return packed;
}

std::vector<uint8_t> GameUtils::DecompressToArray(const std::vector<uint8_t>& data) {
    return Deflate::Inflate(data);
}

void GameUtils::CopyToDst(std::istream& source, std::ostream& destination, int bufferLength) {
    std::vector<char> buffer(static_cast<size_t>(std::max(bufferLength, 1)));
    while (source) {
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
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
    return FormatInvariant("{0:D2}:{1:D2}:{2:D2} pm", hour == noon ? hour : hour - noon, min, sec);
}

std::string GameUtils::DurationToHMS(int64_t duration) {
    constexpr int64_t hour = 3600;
    constexpr int64_t minute = 60;
    if (duration < hour)
        return FormatInvariant("{0:D2}:{1:D2}", duration / minute, duration % minute);
    return FormatInvariant("{0:D2}:{1:D2}:{2:D2}", duration / hour, duration % hour / minute, duration % minute);
}

int GameUtils::RandomIndexByWeight(const std::vector<int>& weight) {
    const int total = std::accumulate(weight.begin(), weight.end(), 0);
    float rest = Random::Range(0.f, static_cast<float>(total));
    for (size_t i = 0; i < weight.size(); ++i) {
        if (rest < static_cast<float>(weight[i]))
            return static_cast<int>(i);
        rest -= static_cast<float>(weight[i]);
    }
    return static_cast<int>(weight.size()) - 1;
}

bool GameUtils::FloatEqual(float left, float right) {
    const float difference = left - right;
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
    const float radius = std::sqrt(Random::Value());
    const Vec2 jittered = dir + Vec2(std::cos(angle), std::sin(angle)) * radius * range;
    const float length = glm::length(jittered);
    return length > 0 ? jittered / length : Vec2(0);
}

float GameUtils::DistSqVector2(Vec3 p, Vec3 q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
}

Vec3 GameUtils::DirToQuat(float x, float y) {
    return {0, 0, std::atan2(y, x) * radiansToDegrees};
}

Vec3 GameUtils::DirToQuat(float x, float y, float addAngle) {
    return {0, 0, std::atan2(y, x) * radiansToDegrees + addAngle};
}

Vec2 GameUtils::Rotate(Vec2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec3 GameUtils::CalculateCubicBezierPoint(float t, Vec3 startPos, Vec3 controlPos, Vec3 endPos) {
    const float u = 1 - t;
    return u * u * startPos + 2 * u * t * controlPos + t * t * endPos;
}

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
    return a + b - (m >> 1) - (m >> 2) + (m >> 4);
}

int GameUtils::FastDistance(Vec3 src, Vec3 dst) {
    return FastDistance(dst.x - src.x, dst.z - src.z);
}

int GameUtils::CheckDistance(Vec3 src, Vec3 dst, int distanceMin, int distanceMax) {
    const int distance = std::max(0, FastDistance(src, dst));
    if (distance < distanceMin)
        return -1;
    return distance > distanceMax ? 1 : 0;
}

int GameUtils::CheckDistance(Vec3 src, Vec3 dst, float radiusDst, float distanceMin, float distanceMax) {
    const float distance = std::max(0.f, glm::distance(src, dst));
    if (distance + radiusDst < distanceMin)
        return -1;
    return distance - radiusDst > distanceMax ? 1 : 0;
}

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
