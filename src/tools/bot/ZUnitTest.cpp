/*
 * Reads scripted level checks from JSON, plays their actions on a headless board and compares the
 * result with their goals. FromJson fills the data, Init turns names into enum values, and
 * ZUnitRunner feeds one action to the flow whenever it waits for input. The loop ends when the
 * level ends or when input is wanted and no action is left; only then are the goals judged.
 */
#include "tools/bot/ZUnitTest.h"

#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Log.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ZMatch3 {

namespace {

// Looks the text up in the enum's own name table, so "tap" and "TAP" both give Tap. The argument
// what only words the error message.
template <class T>
T ParseIgnoringCase(const std::string& text, std::string_view what) {
    const std::optional<int> value = EnumTableOf<T>().ValueOfIgnoringCase(text);
    if (!value)
        throw std::invalid_argument(fmt::format("unknown {0} \"{1}\"", what, text));
    return static_cast<T>(*value);
}

// A missing or non-object entry gives the zero coordinate rather than an error, and a missing x or
// y counts as 0.
ZCoordinate ReadCoordinate(const Json& json, std::string_view key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_object())
        return ZCoordinate::zero;
    return ZCoordinate(it->value("x", 0), it->value("y", 0));
}

// The pointer refers into json and lives no longer than it does. Null stands for a missing key or
// a value that is no array, and the callers then leave their list empty.
const Json* Array(const Json& json, std::string_view key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_array() ? &*it : nullptr;
}

} // namespace

ZUnitTestData ZUnitTestData::FromJson(std::string_view text) {
    ZUnitTestData data;
    try {
        const Json json = Json::parse(text);
        if (!json.is_object())
            throw std::invalid_argument("a level check is a JSON object");
        data.levelName = json.value("levelName", std::string());
        data.description = json.value("description", std::string());
        data.canDrop = json.value("canDrop", false);
        if (const Json* actions = Array(json, "actions"))
            for (const Json& entry : *actions) {
                TestAction action;
                action.actionName = entry.value("actionName", std::string());
                // The number is cast without a range check. Init overwrites it from the name;
                // without Init, DoAction answers false for a value that is neither Tap nor Move.
                action.action = static_cast<ActionType>(entry.value("action", 0));
                action.from = ReadCoordinate(entry, "from");
                action.to = ReadCoordinate(entry, "to");
                data.actions.push_back(std::move(action));
            }
        if (const Json* goals = Array(json, "goals"))
            for (const Json& entry : *goals) {
                TestGoal goal;
                goal.typeName = entry.value("typeName", std::string());
                goal.type = static_cast<GoalType>(entry.value("type", 0));
                goal.elementName = entry.value("elementName", std::string());
                goal.element = static_cast<ZElementName>(entry.value("element", 0));
                goal.elementCount = entry.value("elementCount", 0);
                data.goals.push_back(std::move(goal));
            }
    } catch (const nlohmann::json::exception& error) {
        // Parser and type errors become the one exception type callers expect. The "is a JSON
        // object" failure above is already of that type and passes this handler untouched.
        throw std::invalid_argument(fmt::format("a level check that cannot be read: {0}", error.what()));
    }
    return data;
}

void ZUnitTestData::Init() {
    for (TestAction& action : actions)
        action.action = ParseIgnoringCase<ActionType>(action.actionName, "action");
    for (TestGoal& goal : goals) {
        goal.type = ParseIgnoringCase<GoalType>(goal.typeName, "goal");
        // A goal without an element name, such as a plain Success goal, keeps the number read from
        // the file.
        if (goal.elementName.empty())
            continue;
        std::string upper = goal.elementName;
        // The lambda takes unsigned char because std::toupper is undefined for negative values,
        // which a plain char can hold.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const std::optional<ZElementName> element = ZEnumText::FindName(upper);
        if (!element)
            throw std::invalid_argument(fmt::format("unknown element \"{0}\"", goal.elementName));
        goal.element = *element;
    }
}

ZUnitTest::ZUnitTest(ZUnitTestData taskData) : _taskData(std::move(taskData)) {}

int32_t ZUnitTest::actionCount() const {
    return static_cast<int32_t>(_taskData.actions.size());
}

bool ZUnitTest::DoAction(ZEraseFlow* eraseFlow, int32_t actionIdx) const {
    if (!eraseFlow || actionIdx < 0 || actionIdx >= actionCount())
        return false;
    const ZUnitTestData::TestAction& action = _taskData.actions[static_cast<size_t>(actionIdx)];
    switch (action.action) {
    case ZUnitTestData::ActionType::Tap: return eraseFlow->Tap(action.from);
    case ZUnitTestData::ActionType::Move: return eraseFlow->Swap(action.from, action.to);
    default: return false;
    }
}

// Goals are joined by "and": the first that fails decides, and a check without goals passes. An
// element count must match exactly, so 3 pieces fail a goal of 2.
bool ZUnitTest::IsTaskPassed(const ZEraseMap& map, bool isSucceed) const {
    for (const ZUnitTestData::TestGoal& goal : _taskData.goals) {
        if (goal.type == ZUnitTestData::GoalType::ElementCount) {
            const auto row = Config::Table<Config::M3ElementConfig>::FindBy_Id(goal.element);
            if (!row) {
                Log::Error(fmt::format("No element row for {0}", ZEnumText::NameOf(goal.element)));
                return false;
            }
            // The layer comes from the element's table row, which is why a missing row fails the
            // goal.
            if (map.CountElementOfName(row->Id, row->Layer) != goal.elementCount)
                return false;
        } else if (goal.type == ZUnitTestData::GoalType::Success && !isSucceed) {
            return false;
        }
    }
    return true;
}

const ZUnitTestData& ZUnitTest::data() const {
    return _taskData;
}

// Takes the data as it stands and does not call Init, so names count only if the caller has
// resolved them before.
ZUnitRunner::ZUnitRunner(Ref<ZEraseMapData> mapData, ZUnitTestData taskData) : _unitTask(std::move(taskData)) {
    _eraseMap = MakeRef<ZEraseMap>(mapData, nullptr, true);
    _runtimeData = MakeRef<ZEraseRuntimeData>(0, std::vector<Ref<ZEraseMapData>>{mapData}, std::vector<std::string>{},
                                              nullptr, ZGameMode::NORMAL);
    _eraseFlow = MakeRef<ZEraseFlow>(_runtimeData, nullptr, nullptr, this);
    _eraseFlow->SetAi(true);
    if (!_unitTask.data().canDrop)
        _eraseFlow->DisableDrop();
}

ZUnitRunner::~ZUnitRunner() = default;

bool ZUnitRunner::Run() {
    _eraseFlow->Start(_eraseMap, true);
    _isEnded = false;
    int32_t next = 0;
    for (int64_t tick = 0; !_isEnded; ++tick) {
        if (tick >= maxTicks) {
            Log::Error(fmt::format("Level check never settled: {0}", _unitTask.data().description));
            return false;
        }
        _eraseFlow->Tick();
        if (_isEnded || !_isWaitingForInput)
            continue;
        // With two actions the third wait for input ends the check. EraseEnd has not been called
        // by then, so a Success goal fails here while element counts can still pass.
        if (next >= _unitTask.actionCount())
            break;
        if (!_unitTask.DoAction(_eraseFlow.get(), next)) {
            Log::Error("操作失败！");
            return false;
        }
        _isWaitingForInput = false;
        ++next;
    }
    // Also reached when the level ends early; actions not yet made are then left out and the goals
    // are judged on the board as it is.
    return _unitTask.IsTaskPassed(*_eraseMap, _isSuccess);
}

void ZUnitRunner::EraseEnd(EraseEndType type) {
    _isEnded = true;
    _isSuccess = type != EraseEndType::FAILED;
}

void ZUnitRunner::WaitForInput() {
    _isWaitingForInput = true;
}

ZEraseMap& ZUnitRunner::map() {
    return *_eraseMap;
}

} // namespace ZMatch3
