/*
 * Supplies the small steps from which classic-mode dialogs are put together: filling labels and
 * icons, styling texts, placing slots and reading config rows. Nothing is remembered between
 * calls; each function works on the objects it is handed. The placing functions count only slots
 * that are active themselves, so slots have to be switched on or off before they are placed, as
 * ShowGoalProgress does. Where a table has no fitting row, the function keeps what is on screen or
 * gives back 0 or null.
 */
#include "match3/dialogs/M3DialogKit.h"

#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "platform/base/NamedEnum.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Painter.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

void M3Target::Describe(Description<M3Target>& type) {
    type.Field("root", &M3Target::root)
        .Field("icon", &M3Target::icon)
        .Field("num", &M3Target::num)
        .Field("displayNum", &M3Target::displayNum)
        .Field("reach", &M3Target::reach);
}

namespace M3DialogKit {

// Coins are counted in pieces and shown in tens.
constexpr int32_t coinsPerPiece = 10;

Vec2 LaidOutCanvasOrigin(Canvas& canvas) {
    Vec2 origin{0};
    if (const Handle<Camera> camera = Camera::ForLayer(canvas.GetObject()->layer)) {
        const Rect pixels = camera->PixelViewport();
        const Vec2 target = camera->TargetSize();
        // Turns a viewport measured from the top into a corner measured from the bottom: on a
        // target 1080 high, a viewport at y 0 with height 1000 has its lower edge at 80.
        origin = {pixels.x, target.y - pixels.y - pixels.height};
        // An empty viewport is not passed on, and an unchanged size is not set again.
        if (pixels.width >= 1 && pixels.height >= 1 && canvas.ScreenSize() != Vec2(pixels.width, pixels.height))
            canvas.SetScreenSize({pixels.width, pixels.height});
    }
    // Runs without a camera too; the origin is then 0, 0.
    canvas.Layout();
    return origin;
}

void Show(const Handle<SceneObject>& object, bool visible) {
    if (object)
        object->SetActive(visible);
}

void SetText(const Handle<UiText>& label, const std::string& text) {
    if (label)
        label->text = text;
}

std::string Translate(const std::string& key) {
    return LocalizationUtil::Translate(key);
}

std::string Translate(const std::string& key, int32_t value) {
    return LocalizationUtil::Translate(key, value);
}

void ShowSprite(const Handle<UiImage>& icon, const std::string& path) {
    // An empty path keeps the picture the icon has.
    if (icon && !path.empty())
        icon->overrideArt = path;
}

void ShowGoalIcon(const Handle<UiImage>& icon, ZLvTarget target) {
    if (!icon)
        return;
    // The lookup goes by the enumerator's name, so the table's ids have to match those names
    // letter for letter.
    const auto row = Config::Table<Config::M3GoalConfig>::FindBy_Id(std::string(EnumName(target)));
    if (!row || row->Resource.empty())
        return;
    icon->overrideArt = elementsPath + row->Resource;
    // Set together with the picture, so a slot reused for another goal does not keep the last
    // goal's scale.
    icon->GetObject()->localScale = Vec3(row->Scale, row->Scale, row->Scale);
}

void ShowGoalProgress(std::vector<M3Target>& slots, const ZEraseRuntimeData& runtime) {
    // Hidden first, so that slots filled for an earlier, longer list of goals do not stay on
    // screen.
    for (M3Target& slot : slots)
        Show(slot.root, false);
    const auto& targets = runtime.goal().targets();
    for (size_t k = 0; k < targets.size() && k < slots.size(); ++k) {
        const ZLevelTargetData& target = targets[k];
        M3Target& slot = slots[k];
        Show(slot.root, true);
        ShowGoalIcon(slot.icon, target.target);
        const bool finished = target.isFinished();
        Show(slot.reach, finished);
        // Three cases: a finished goal has its mark and no text, 12 collected coin pieces read
        // "120" without a need, and other goals read like "3/10".
        if (finished)
            SetText(slot.num, "");
        else if (target.target == ZLvTarget::COIN)
            SetText(slot.num, std::to_string(target.current * coinsPerPiece));
        else
            SetText(slot.num, fmt::format("{0}/{1}", target.current, target.need));
    }
    std::vector<SceneObject*> row;
    for (const M3Target& slot : slots)
        row.push_back(slot.root.Get());
    // Comes after the loop, because the centring depends on which slots were switched on there.
    CentreRow(row);
}

void StyleTexts(SceneObject& root) {
    // A line takes about this share of its box's height; sizes stay between the small and the headline size.
    constexpr float lineShare = 0.62f;
    constexpr float smallest = 16;
    constexpr float largest = 56;
    constexpr float lightText = 0.9f;
    // Inactive texts are included, so parts of the dialog shown later have the look already.
    for (const Handle<UiText>& label : root.GetComponentsInChildren<UiText>(Search::IncludeInactive)) {
        UiTextStyle& style = label->style;
        const float height = RectOf(*label->GetObject()).Size().y;
        // A box 50 high gives size 31. One 20 high would give 12.4 and is raised to 16; one 100
        // high would give 62 and is cut to 56.
        style.size = std::clamp(height * lineShare, smallest, largest);
        style.align = TextAlign::Center;
        style.valign = TextVAlign::Middle;
        style.fit = TextFit::Shrink;
        style.color = Color::White();
        const Color shown = label->color;
        // All three channels must be above the limit: white passes, while a cream of 1, 1, 0.8
        // keeps the plain face.
        if (shown.r > lightText && shown.g > lightText && shown.b > lightText) {
            style.family = "display";
            style.outline = 2;
            style.outlineColor = Color{0, 0, 0, 0.25f};
        }
    }
}

void MatchTextSizes(const std::vector<Handle<UiText>>& labels) {
    std::optional<float> shared;
    for (const Handle<UiText>& label : labels)
        if (label && !label->text.empty()) {
            // The size as seen after shrinking: 40 at scale 0.75 counts as 30, so beside a label
            // of 32 at scale 1 the shared size is 30.
            const float fitted = label->style.size * label->Layout().scale;
            shared = shared ? std::min(*shared, fitted) : fitted;
        }
    // With no text to measure, the sizes stay as they are. Otherwise empty labels, though not
    // measured, receive the shared size as well.
    if (!shared)
        return;
    for (const Handle<UiText>& label : labels)
        if (label)
            label->style.size = *shared;
}

void CentreRow(const std::vector<SceneObject*>& slots) {
    // Slots stand a third of their width apart.
    constexpr float pitch = 1.3f;
    std::vector<RectTransform*> shown;
    for (SceneObject* slot : slots)
        if (slot && slot->IsActiveSelf())
            shown.push_back(&RectOf(*slot));
    // The count is made a float before 1 is taken off, so an empty row does not wrap around. Three
    // slots 100 wide stand at -130, 0 and 130, two at -65 and 65. Each slot is placed by its own
    // width, so even spacing needs equal widths.
    const float middle = (static_cast<float>(shown.size()) - 1) / 2;
    for (size_t k = 0; k < shown.size(); ++k)
        shown[k]->anchoredPosition.x = (static_cast<float>(k) - middle) * shown[k]->Size().x * pitch;
}

void CentreGrid(const std::vector<SceneObject*>& slots, size_t columns) {
    // Slots stand a third of their width apart, and rows a twentieth of their height.
    constexpr float pitch = 1.3f;
    constexpr float rowPitch = 1.05f;
    std::vector<RectTransform*> shown;
    for (SceneObject* slot : slots)
        if (slot && slot->IsActiveSelf())
            shown.push_back(&RectOf(*slot));
    // Zero columns would divide by zero below.
    if (shown.empty() || columns == 0)
        return;
    // Rounds up: 5 slots in 2 columns need 3 rows.
    const size_t rows = (shown.size() + columns - 1) / columns;
    const float middleRow = (static_cast<float>(rows) - 1) / 2;
    for (size_t k = 0; k < shown.size(); ++k) {
        const size_t row = k / columns;
        // The last row may be short. With 5 slots in 2 columns it holds 5 - 4 = 1, whose middle is
        // 0, so that slot stands in the centre.
        const size_t inRow = std::min(columns, shown.size() - row * columns);
        const float middle = (static_cast<float>(inRow) - 1) / 2;
        const Vec2 size = shown[k]->Size();
        // Y grows upwards, so the first row gets the greatest value: three rows 100 high lie at
        // 105, 0 and -105.
        shown[k]->anchoredPosition = {(static_cast<float>(k % columns) - middle) * size.x * pitch,
                                      (middleRow - static_cast<float>(row)) * size.y * rowPitch};
    }
}

void SpreadColumn(const std::vector<SceneObject*>& items, SceneObject& above, SceneObject& below) {
    std::vector<RectTransform*> shown;
    float filled = 0;
    for (SceneObject* item : items)
        if (item && item->IsActiveSelf()) {
            shown.push_back(&RectOf(*item));
            filled += shown.back()->Size().y;
        }
    if (shown.empty())
        return;
    const RectTransform& upper = RectOf(above);
    const RectTransform& lower = RectOf(below);
    const float top = upper.anchoredPosition.y - upper.Size().y / 2;
    const float bottom = lower.anchoredPosition.y + lower.Size().y / 2;
    // One gap more than items, as there is one at either end. Between 200 and -200, two items 100
    // high leave 200 for 3 gaps of about 66.7, and their middles land near 83.3 and -83.3. Items
    // too tall for the room make the gap negative and overlap evenly.
    const float gap = (top - bottom - filled) / static_cast<float>(shown.size() + 1);
    float y = top;
    for (RectTransform* item : shown) {
        y -= gap + item->Size().y / 2;
        item->anchoredPosition.y = y;
        y -= item->Size().y / 2;
    }
}

void WireButton(SceneObject* root, std::string_view path, Action action) {
    if (!root)
        return;
    // An empty path means that root is itself the button.
    const Handle<SceneObject> object = path.empty() ? Handle<SceneObject>(root) : root->Find(path);
    // The action joins the listeners already there, so wiring the same button twice runs it twice
    // per press.
    if (const Handle<UiButton> button = object ? object->GetComponent<UiButton>() : nullptr)
        button->onClick.AddListener(std::move(action));
}

Ref<Config::GameConfig::Row> GameConfig() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// 0 when the config row is absent.
int32_t EnterLife() {
    const auto settings = GameConfig();
    return settings ? settings->EnterLife : 0;
}

// Row ids count continues from 1: with none used, row 1 is asked for. In a table of rows 1 to 5,
// seven used continues ask for row 8 and get row 5. An empty table gives null.
Ref<Config::M3TimesPriceConfig::Row> ContinuePrice(int32_t continueTimes) {
    if (auto row = Config::Table<Config::M3TimesPriceConfig>::FindBy_Id(continueTimes + 1))
        return row;
    Ref<Config::M3TimesPriceConfig::Row> last;
    int32_t greatest = -1;
    for (const auto& row : Config::Table<Config::M3TimesPriceConfig>::Rows())
        if (row && row->Id > greatest) {
            greatest = row->Id;
            last = row;
        }
    return last;
}

bool HasExtraBooster(const std::vector<std::string>& boosters) {
    // Entries may be empty strings, which stand for no booster, so the length of the list alone
    // says nothing.
    return std::ranges::any_of(boosters, [](const std::string& id) { return !id.empty(); });
}

} // namespace M3DialogKit
