#include "match3/rules/flow/ZEraseFlow.h"

#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/ZSwapOverUtil.h"
#include "match3/rules/timeline/ZSegmentConfig.h"

ZEraseFlow::ZEraseFlow(Ref<ZEraseMap> map) : _map(std::move(map)) {}

const Ref<ZEraseMap>& ZEraseFlow::map() const {
    return _map;
}

ZTimelineExecutor& ZEraseFlow::timeline() {
    return _timeline;
}

void ZEraseFlow::Start() {
    _timeline.StartTimeline();
    _timeline.InsertDropSegment(*this);
}

void ZEraseFlow::Tick() {
    _timeline.Tick();
}

bool ZEraseFlow::isWaitingForInput() const {
    return _waitingForInput;
}

void ZEraseFlow::SetWaitingForInput(bool waiting) {
    _waitingForInput = waiting;
}

bool ZEraseFlow::operatableWhileSegmentsNotEmpty() const {
    return operationBlockCount <= 0;
}

void ZEraseFlow::DisableDrop() {
    _dropEnabled = false;
}

void ZEraseFlow::EnableDrop() {
    _dropEnabled = true;
}

bool ZEraseFlow::isDropEnabled() const {
    return _dropEnabled;
}

void ZEraseFlow::SetBot(bool bot) {
    _bot = bot;
}

bool ZEraseFlow::isBot() const {
    return _bot;
}

std::optional<ZElementSet> ZEraseFlow::DropOneSeg() {
    if (!_dropEnabled)
        return std::nullopt;
    ZElementSet moved = _map->DropOneSeg();
    if (_bot)
        for (const Ref<ZEraseElement>& piece : moved)
            piece->dropInfo()->Clear();
    return moved;
}

std::vector<Ref<ZEraseMsg>> ZEraseFlow::AutoMatchPattern() {
    return {};
}

void ZEraseFlow::ChainOver() {
    ++chainCount;
    _waitingForInput = true;
}

void ZEraseFlow::Combo() {
    ++comboCount;
}

void ZEraseFlow::DoMove() {
    ++moveCount;
}

std::vector<Ref<ZEraseMsg>> ZEraseFlow::SwapPatternMsgs(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to) {
    std::vector<Ref<ZEraseMsg>> messages;
    for (const Ref<ZEraseElement>& piece : {from, to}) {
        const Ref<ZErasePattern> pattern = ZPatternUtil::FindEasyPattern(*_map, piece->coordinate());
        if (!pattern)
            continue;
        auto msg = MakeRef<ZEraseMsg>();
        msg->name = pattern->name;
        msg->msg = ZEraseDefine::MsgFromPattern(pattern->name);
        msg->elements = pattern->elements;
        msg->center = piece->coordinate();
        msg->segCount = ZEraseConfig::segConfig().Normal_Element_Erase_Seg;
        messages.push_back(msg);
    }
    return messages;
}

void ZEraseFlow::DoSwap(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                        const std::vector<Ref<ZEraseMsg>>& patterns, ZEraseMsgResponse& rsp) {
    const std::string action = ZSwapOverUtil::GetActionName(from->GetGroupString(), to->GetGroupString());
    if (action != ZSwapOverUtil::DEFAULT_ACTION || patterns.empty())
        return;
    rsp.SwapReversible().Pattern(patterns);
}

Ref<ZEraseMsg> ZEraseFlow::DoubleTapPattern(const ZCoordinate& co) {
    auto msg = MakeRef<ZEraseMsg>();
    msg->msg = std::string(ZEraseDefine::MSG_DOUBLE_TAP);
    msg->elements = {co};
    msg->center = co;
    return msg;
}

void ZEraseFlow::DealOnePattern(const ZEraseMsg& msg, ZEraseMsgResponse& rsp) {}

std::vector<Ref<ZEraseElement>> ZEraseFlow::PlayRsp(ZEraseMsgResponse& rsp) {
    return {};
}

void ZEraseFlow::StablizeMoveDone(ZEraseMsgResponse& rsp) {}

bool ZEraseFlow::StablizeDropDone(ZEraseMsgResponse& rsp) {
    return false;
}

void ZEraseFlow::AddAnims(const std::vector<Ref<IEraseAnim>>& anims) {}

void ZEraseFlow::PlaySwapAnim(const Ref<ZEraseElement>& element, bool isFrom, bool needFx, bool horizontal,
                              bool checkEnd) {}

void ZEraseFlow::PlaySpecialSwapAnim(const ZCoordinate& cf, const ZCoordinate& ct) {}

const ZEraseRuntimeData* ZEraseFlow::runtimeData() const {
    return nullptr;
}

std::optional<std::vector<ZCoordinate>> ZEraseFlow::TakeIntroCells() {
    return std::nullopt;
}
