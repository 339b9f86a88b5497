#include "match3/rules/ZEraseMsg.h"

#include "match3/rules/board/ZEraseElement.h"
#include "platform/script/ScriptEnvironment.h"
#include "tables/Table.h"

#include <algorithm>

namespace {

// Room for `more` messages at the end of a response's list. A response gathers its messages one or a few at a time,
// most of them a handful or more, so the list starts with room for a handful and grows by doubling from there.
void MakeRoom(std::vector<Ref<ZEraseMsg>>& list, size_t more) {
    constexpr size_t handful = 8;
    const size_t needed = list.size() + more;
    if (needed > list.capacity())
        list.reserve(std::max({needed, 2 * list.capacity(), handful}));
}

} // namespace

void ZEraseMsgResponse::Reuse() {
    *this = ZEraseMsgResponse();
}

ZEraseMsgResponse& ZEraseMsgResponse::Animate(const Ref<IEraseAnim>& anim) {
    if (anim)
        _anims.push_back(anim);
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::Animate(const std::vector<Ref<IEraseAnim>>& anims) {
    for (const Ref<IEraseAnim>& anim : anims)
        Animate(anim);
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::Erase(const Ref<ZEraseElement>& e) {
    if (!e)
        return *this;
    // A response mostly erases a handful of pieces, which are looked through in place; from a few more on, they are
    // hashed, where every response that erased one made and let go a hashed set's table and a node for each.
    constexpr size_t lookedThrough = 16;
    if (_erases.size() < lookedThrough) {
        const size_t count = _erases.size();
        for (size_t at = 0; at < count; ++at)
            if (_erases[at].get() == e.get())
                return *this;
        _erases.push_back(e);
        return *this;
    }
    if (_erased.empty())
        for (const Ref<ZEraseElement>& erased : _erases)
            _erased.insert(erased.get());
    if (_erased.insert(e.get()).second)
        _erases.push_back(e);
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::Gen(const ZCoordinate& co, ZElementName name, float delay,
                                          CanGenerate canGenerate, GenElement onGenerate, ElementAction callback) {
    const bool known =
        std::any_of(_gens.begin(), _gens.end(), [&](const GenData& gen) { return gen.co == co && gen.name == name; });
    if (!known)
        _gens.push_back({co, name, delay, std::move(canGenerate), std::move(onGenerate), std::move(callback)});
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::Modify(const Ref<ZEraseElement>& e, ZElementName n, float delay,
                                             ModifyElement onModify, ElementAction callback) {
    if (!ContainModifyData(e, n))
        _modifes.push_back({e, n, delay, std::move(onModify), std::move(callback)});
    return *this;
}

bool ZEraseMsgResponse::ContainModifyData(const Ref<ZEraseElement>& e, ZElementName n) const {
    return std::any_of(_modifes.begin(), _modifes.end(),
                       [&](const ModifyData& modify) { return modify.element == e && modify.toName == n; });
}

ZEraseMsgResponse& ZEraseMsgResponse::Pattern(const Ref<ZEraseMsg>& msg) {
    if (!msg)
        return *this;
    MakeRoom(_patterns, 1);
    _patterns.push_back(msg);
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::Pattern(const std::vector<Ref<ZEraseMsg>>& msgs) {
    MakeRoom(_patterns, msgs.size());
    // While no script has filled a slot the messages are added here, as the single form would add them; otherwise
    // each goes through it, so that a patch of it takes effect.
    if (script::AnySlotFilled()) {
        for (const Ref<ZEraseMsg>& msg : msgs)
            Pattern(msg);
        return *this;
    }
    const size_t count = msgs.size();
    for (size_t at = 0; at < count; ++at)
        if (msgs[at])
            _patterns.push_back(msgs[at]);
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::SwapBack() {
    _swapType = SwapType::INVAILD;
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::SwapReversible() {
    _swapType = SwapType::REVERSIBLE;
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::SwapIrreversible() {
    _swapType = SwapType::IRREVERSIBLE;
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::SpecialSwap() {
    _isSpecialSwap = true;
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::AddScore(std::string_view m3ScoreKey) {
    if (m3ScoreKey.empty())
        return *this;
    // The row's level score is not read: both scores grow by the same points.
    if (const auto row = Config::Table<Config::M3ScoreConfig>::FindBy_Id(std::string(m3ScoreKey))) {
        _score += row->Score;
        _levelScore += row->Score;
    }
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::GenSpecial() {
    ++_genSpecial;
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::BlockCell(const ZCoordinate& co, int32_t segCount) {
    _blockCells.push_back({co, segCount});
    return *this;
}

ZEraseMsgResponse& ZEraseMsgResponse::Target(ZElementName name) {
    _targets.push_back(name);
    return *this;
}

std::vector<ZCoordinate> ZEraseMsgResponse::GetUnstableCoodinats() const {
    std::vector<ZCoordinate> cells;
    const auto add = [&](const ZCoordinate& co) {
        if (std::find(cells.begin(), cells.end(), co) == cells.end())
            cells.push_back(co);
    };
    for (const GenData& gen : _gens)
        add(gen.co);
    for (const ModifyData& modify : _modifes)
        if (modify.element)
            add(modify.element->coordinate());
    return cells;
}

const std::vector<Ref<IEraseAnim>>& ZEraseMsgResponse::anims() const {
    return _anims;
}

const std::vector<Ref<ZEraseMsg>>& ZEraseMsgResponse::patterns() const {
    return _patterns;
}

const std::vector<Ref<ZEraseElement>>& ZEraseMsgResponse::erases() const {
    return _erases;
}

const std::vector<ZEraseMsgResponse::ModifyData>& ZEraseMsgResponse::modifes() const {
    return _modifes;
}

const std::vector<ZEraseMsgResponse::GenData>& ZEraseMsgResponse::gens() const {
    return _gens;
}

const std::vector<ZEraseMsgResponse::BlockCellData>& ZEraseMsgResponse::blockCells() const {
    return _blockCells;
}

const std::vector<ZElementName>& ZEraseMsgResponse::targets() const {
    return _targets;
}

int32_t ZEraseMsgResponse::score() const {
    return _score;
}

int32_t ZEraseMsgResponse::levelScore() const {
    return _levelScore;
}

int32_t ZEraseMsgResponse::genSpecial() const {
    return _genSpecial;
}

ZEraseMsgResponse::SwapType ZEraseMsgResponse::swapType() const {
    return _swapType;
}

bool ZEraseMsgResponse::isSpecialSwap() const {
    return _isSpecialSwap;
}
