#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZEraseMap;
class ZEraseMapData;

namespace ZMatch3 {

// A scripted level check: the moves to make on a level page and what must hold once they are made. Written as JSON
// with the field names as keys; missing keys keep their defaults.
class ZUnitTestData {
public:
    NESTED_NAMED_ENUM(ActionType, Move = 0, Tap = 1);
    NESTED_NAMED_ENUM(GoalType, Success = 0, ElementCount = 1);

    class TestAction {
    public:
        std::string actionName;
        ActionType action = ActionType::Move;
        ZCoordinate from;
        ZCoordinate to;
    };

    class TestGoal {
    public:
        std::string typeName;
        GoalType type = GoalType::Success;
        std::string elementName;
        ZElementName element = ZElementName::NULL_;
        int32_t elementCount = 0;
    };

    // Reads a check file; text that is no such object fails with std::invalid_argument.
    static ZUnitTestData FromJson(std::string_view text);
    // Fills the numbers from the names, which are read ignoring letter case. An unknown name fails with
    // std::invalid_argument.
    void Init();

    std::string levelName;
    std::string description;
    bool canDrop = false;
    std::vector<TestAction> actions;
    std::vector<TestGoal> goals;
};

// Makes one action of a check and judges its goals.
class ZUnitTest {
public:
    explicit ZUnitTest(ZUnitTestData taskData);

    int32_t actionCount() const;
    // Whether the flow took the move; false without a flow or past the last action.
    bool DoAction(ZEraseFlow* eraseFlow, int32_t actionIdx) const;
    bool IsTaskPassed(const ZEraseMap& map, bool isSucceed) const;
    const ZUnitTestData& data() const;

private:
    ZUnitTestData _taskData;
};

// Plays a check on its level page without views and tells whether it passed.
class ZUnitRunner : public IEraseFlowListener {
public:
    // Far beyond any check: a check that settles within none of them fails.
    static constexpr int64_t maxTicks = 100000;

    ZUnitRunner(Ref<ZEraseMapData> mapData, ZUnitTestData taskData);
    ~ZUnitRunner() override;

    bool Run();

    void EraseEnd(EraseEndType type) override;
    void WaitForInput() override;

    ZEraseMap& map();

private:
    Ref<ZEraseMap> _eraseMap;
    Ref<ZEraseRuntimeData> _runtimeData;
    Ref<ZEraseFlow> _eraseFlow;
    ZUnitTest _unitTask;
    bool _isWaitingForInput = false;
    bool _isEnded = false;
    bool _isSuccess = false;
};

} // namespace ZMatch3
