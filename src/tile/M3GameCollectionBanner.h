#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "tile/M3Item.h"

#include <set>
#include <vector>

class M3GameManager;
class SceneObject;

// The slot bar: takes tiles from the board, seats each beside its kind, clears three of a kind, keeps the goal count
// moving and declares the level lost when seven tiles rest in it without a triple. One bar lives as long as its board.
class M3GameCollectionBanner : public Object {
public:
    explicit M3GameCollectionBanner(Handle<M3GameManager> board);

    void Init(std::vector<Vec3> seats, float totalHideTime);

    // Taking and landing. A tile is refused when all seats are taken, before anything about it changes.
    bool Add(Ref<M3Item> item, Action callback);
    void OnItemDropFinished(Ref<M3Item> item);
    void RemoveColletionItems(std::vector<Ref<M3Item>> list);

    // Queries.
    bool IsExistItem() const;
    bool IsExistFlyingItem() const;
    int M3ItemCount() const;
    std::vector<Ref<M3Item>> InBannerM3Items() const;
    bool Contains(const Ref<M3Item>& item) const;
    OrderedMap<int, std::vector<Ref<M3Item>>> GroupByType() const;
    std::set<int> TypesHashSet() const;
    int SameTypeGroupCount(int targetCount) const;
    bool IsFull() const;
    const std::vector<Ref<M3Item>>& CollectedItems() const;

    // Seats and views.
    void ResetSeats(std::vector<Vec3> seats);
    const std::vector<Vec3>& Seats() const;
    void Refresh();
    void HideExist();
    void OnShuffleStart(SceneObject* tempRoot);
    void OnShuffleFinished();
    void Clear();

    // Back steps.
    std::vector<Ref<M3Item>> Back(int count);
    void BackM3Item(Ref<M3Item> item);
    void BackLast();
    void ReviveBack(int step, Action callback);
    void BackSuccess(Ref<M3Item> item);
    void GenFlash4Item(Ref<M3Item> item);

    Ref<M3Item> m_LastDropItem;

private:
    void SendToSeats();
    void JudgeFail();
    void DeclareFail();
    void ClearTriple(std::vector<Ref<M3Item>> triple);
    std::vector<Ref<M3Item>>& KindList(int kind);
    static void RemoveFrom(std::vector<Ref<M3Item>>& list, const Ref<M3Item>& item);

    Handle<M3GameManager> board;
    std::vector<Ref<M3Item>> m_CollectedItemList;
    std::vector<Vec3> m_CollectionBannerSeat;
    std::vector<Ref<M3Item>> m_FlyingItemList;
    OrderedMap<int, std::vector<Ref<M3Item>>> m_GroupWithSameTypeDict;
    std::vector<Ref<M3Item>> m_ReviveBackItemList;
    Action m_ReviveCallback;
    float m_TotalHideTime = 0;
    // Triples whose clear animation is running; the fail waits for them.
    int pendingTriples = 0;
};
