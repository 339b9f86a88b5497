#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

class ZEraseMapData;

// One target of a page: how many pieces of a kind are needed and how many have been counted.
class ZLevelTargetData {
public:
    ZLvTarget target = ZLvTarget::Null;
    int32_t need = 0;
    int32_t current = 0;

    // A coin target is never finished: a coin level ends by its moves or its time.
    bool isFinished() const;
};

// Which pieces count for which target, which layer a target's pieces lie on, and the piece of a colour target.
class ZTargetHelper {
public:
    static ZLvTarget GetTarget(ZElementName e);
    static ZElementLayer GetTargetLayer(ZLvTarget t);
    static ZElementName GetTargetName(ZLvTarget t);
};

// The progress of a session towards the targets of its current page.
class ZEraseGoal {
public:
    ZEraseGoal() = default;

    // A tile page keeps the targets of the last other page. Throws ZBadPageError for a target name that is no
    // target kind, leaving the goal as it was.
    void Load(const Ref<ZEraseMapData>& mapData);
    // A piece of that name left the board or was collected.
    void CollectElement(ZElementName nm);
    // A piece of that name was generated on the board.
    void GenerateElement(ZElementName nm);
    // Every entry of the target changes; nothing happens on a tile page.
    void IncreaseTarget(ZLvTarget target, int32_t count);
    void IncreaseTargetNeed(ZLvTarget target, int32_t count);
    void AddTile(ZElementName nm);
    bool HasTarget(ZLvTarget target) const;
    bool IsTargetFinished() const;

    const std::vector<ZLevelTargetData>& targets() const;
    bool IsCoinGoal() const;
    int32_t TileGoal() const;
    void SetTileGoal(int32_t value);

private:
    bool IsTilePage() const;

    int32_t _tileGoal = 0;
    Ref<ZEraseMapData> _mapData;
    std::vector<ZLevelTargetData> _targets;
    bool _isCoinGoal = false;
};
