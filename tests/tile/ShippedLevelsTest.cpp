// The shipped tile levels as a player meets them: the level tables agree with each other and with the layouts, and
// every level is won by tapping free tiles on the board, on at least one deal.

#include "core/ZEventManager.h"
#include "core/ZGameEventComponent.h"
#include "events/Tile.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Match3.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"
#include "tile/M3Item.h"
#include "tile/M3ItemView.h"
#include "tile/M3LevelLayout.h"
#include "tile/ZTileManager.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <set>

namespace {

using Config::Table;

template <class T>
void PutShippedInService() {
    const std::string name(T::Schema().name);
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
    ASSERT_TRUE(file->Succeeded()) << name << ": " << file->Error();
    Table<T>(BackendSerializer::DeserializeRoot<T>(file->template Get<BytesAsset>()->bytes)).Init(false);
}

class ShippedLevels : public testing::Test {
protected:
    void SetUp() override {
        const auto installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
        PutShippedInService<Config::LevelConfigConfig>();
        PutShippedInService<Config::LevelCountConfig>();
        PutShippedInService<Config::LevelGroupConfig>();
        PutShippedInService<Config::LevelGlobalConfig>();
        PutShippedInService<Config::M3LevelConfig>();
    }

    int Limit() const { return Table<Config::LevelGlobalConfig>::FindBy_Id(1)->Max_Level_Limit; }

    PlayerDataWorld world;
};

TEST_F(ShippedLevels, TablesCoverEveryCountGroupAndLevel) {
    ASSERT_TRUE(Table<Config::LevelGlobalConfig>::FindBy_Id(1));
    const int limit = Limit();
    EXPECT_GE(limit, 100);

    // Groups parse, hold levels, and every level they hold has a row whose layout can be built.
    std::map<int, LevelGroupData> groups;
    for (const auto& row : Table<Config::LevelGroupConfig>::Rows()) {
        std::optional<LevelGroupData> group;
        ASSERT_NO_THROW(group.emplace(*row)) << "group " << row->Id;
        EXPECT_FALSE(group->levels.empty()) << "group " << row->Id;
        for (const int level : group->levels) {
            const auto config = Table<Config::LevelConfigConfig>::FindBy_Id(level);
            ASSERT_TRUE(config) << "level " << level << " of group " << row->Id;
            EXPECT_TRUE(M3LevelLayout::Load(config->Layout)) << "level " << level;
            EXPECT_GE(config->Difficulty, 1) << "level " << level;
            if (!config->DifficultyLow.empty())
                EXPECT_EQ(config->DifficultyLow.size(), 3u) << "level " << level;
        }
        groups.emplace(row->Id, *group);
    }
    ASSERT_TRUE(groups.contains(InGameLevelSubSystem::Loop_Level_Group));
    EXPECT_EQ(groups.at(InGameLevelSubSystem::Loop_Level_Group).levels.size(), static_cast<size_t>(limit))
        << "the newbie group holds one level per count up to the limit";

    // Every count up to the limit has its row, and each jump it offers leads to a group that can be jumped into.
    for (int count = 1; count <= limit; ++count) {
        const auto row = Table<Config::LevelCountConfig>::FindBy_LevelCount(count);
        ASSERT_TRUE(row) << "count " << count;
        EXPECT_TRUE(groups.contains(row->Level_group)) << "count " << count;
        for (const int target : row->GotoGroup) {
            ASSERT_TRUE(groups.contains(target)) << "count " << count << " jumps to group " << target;
            EXPECT_FALSE(groups.at(target).type2num.empty()) << "group " << target;
        }
    }

    // The player's level runs on past the limit: one row per level, the last one capping it.
    for (int level = 1; level <= limit; ++level) {
        const auto row = Table<Config::M3LevelConfig>::FindBy_Id(level);
        ASSERT_TRUE(row) << "player level " << level;
        EXPECT_FALSE(row->LevelFile.empty()) << "player level " << level;
    }

    // Every shape is played, and no two levels in a row are the same.
    std::set<int> layouts;
    int previous = 0;
    for (const int level : groups.at(InGameLevelSubSystem::Loop_Level_Group).levels) {
        const int layout = Table<Config::LevelConfigConfig>::FindBy_Id(level)->Layout;
        EXPECT_NE(layout, previous) << "level " << level;
        layouts.insert(layout);
        previous = layout;
    }
    EXPECT_GE(layouts.size(), 50u);
}

// The tutorial plays the first two levels, and a group of whole triples puts one kind on the tiles that it points at
// by their ids. Three kinds or fewer cannot fill the bar's seven seats without a triple, so the first level cannot be
// lost; the second has four, so that the guide for a first loss can meet one, and no more, so that it stays easy.
TEST_F(ShippedLevels, TheTutorialLevelsHoldATripleOfOneKindAndOnlyTheSecondCanBeLost) {
    for (const auto [id, kinds] : {std::pair{1, 3}, std::pair{2, 4}}) {
        const auto level = Table<Config::LevelConfigConfig>::FindBy_Id(id);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->Difficulty, kinds) << "level " << id;
        const Ref<M3LevelLayout> layout = M3LevelLayout::Load(level->Layout);
        ASSERT_TRUE(layout) << "level " << id;
        std::map<int, int> groups;
        for (const std::vector<int>& tile : layout->l.at(0).t)
            if (tile.size() > 3 && tile[3] > 0)
                ++groups[tile[3]];
        EXPECT_FALSE(groups.empty()) << "level " << id;
        for (const auto& [group, count] : groups)
            EXPECT_EQ(count % 3, 0) << "level " << id << ", group " << group;
    }
}

// Plays a level as the game's driver does: every few frames it taps a free tile that completes a pair in the bar,
// else one of a kind with enough free tiles to finish, else the kind most common on the board.
class LevelPlayer {
public:
    explicit LevelPlayer(Handle<M3GameManager> board) : board(std::move(board)) {
        events = ZGameEventComponent::Create(this->board->GetObject());
        events->Listen<GameEvents::Tile::OnEventGameFail>({this->board->GetObject(), [this] { lost = true; }});
    }

    // True when the goal count reaches 0 before the bar fills.
    bool Play() {
        constexpr int framesBetweenTaps = 24;
        constexpr int longestFrames = 60 * 600;
        for (int frame = 0; frame < longestFrames && !lost; frame += framesBetweenTaps) {
            if (board->GoalCount() == 0)
                return true;
            if (const Ref<M3Item> tile = board->IsPause() ? nullptr : Choose())
                Tap(tile);
            RunFrames(framesBetweenTaps);
        }
        return board->GoalCount() == 0 && !lost;
    }

private:
    std::vector<Ref<M3Item>> FreeTiles() const {
        std::vector<Ref<M3Item>> free;
        for (const Ref<M3Item>& item : board->m_LeftItemList)
            if (item->CanSelect() && item->m_ItemView && !board->Banner().Contains(item))
                free.push_back(item);
        return free;
    }

    Ref<M3Item> Choose() const {
        std::map<int, int> bar, freeKinds, leftKinds;
        for (const Ref<M3Item>& item : board->Banner().InBannerM3Items())
            ++bar[item->Type()];
        const std::vector<Ref<M3Item>> free = FreeTiles();
        for (const Ref<M3Item>& item : free)
            ++freeKinds[item->Type()];
        for (const Ref<M3Item>& item : board->m_LeftItemList)
            if (!board->Banner().Contains(item))
                ++leftKinds[item->Type()];
        Ref<M3Item> best;
        int bestScore = -1;
        for (const Ref<M3Item>& item : free) {
            const int kind = item->Type();
            const int inBar = bar[kind];
            int score = 0;
            if (inBar + freeKinds[kind] >= 3)
                score = 1000 + inBar * 100;
            else if (inBar > 0)
                score = 500 + inBar * 100;
            score += leftKinds[kind];
            if (score > bestScore) {
                bestScore = score;
                best = item;
            }
        }
        return best;
    }

    void Tap(const Ref<M3Item>& tile) const {
        const Vec2 point = board->m_GameCamera->WorldToScreen(tile->m_ItemView->GetObject()->Position());
        Input& input = Service<Input>();
        input.Push(PointerEvent{0, PointerPhase::Began, point});
        RunFrames(1);
        input.Push(PointerEvent{0, PointerPhase::Ended, point});
        RunFrames(1);
    }

    Handle<M3GameManager> board;
    Handle<ZGameEventComponent> events;
    bool lost = false;
};

TEST_F(ShippedLevels, EveryLevelIsWonByTapsOnSomeDeal) {
    constexpr int deals = 30;
    const Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Service<Input>().SetScreen({1280, 720}, 160);
    for (const auto& level : Table<Config::LevelConfigConfig>::Rows()) {
        const Ref<M3LevelLayout> layout = M3LevelLayout::Load(level->Layout);
        ASSERT_TRUE(layout) << "level " << level->Id;
        bool won = false;
        for (int deal = 1; deal <= deals && !won; ++deal) {
            Random::Seed(static_cast<uint64_t>(level->Id) * 100 + deal);
            ZTileManager::Instance()->UnLoadMapBoard();
            const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
            ASSERT_TRUE(board && board->m_GameCamera);
            board->SetLevelSource(layout, level->Difficulty);
            RunSeconds(3);
            ASSERT_EQ(board->m_LeftItemList.size(), static_cast<size_t>(layout->TileCount())) << "level " << level->Id;
            won = LevelPlayer(board).Play();
        }
        EXPECT_TRUE(won) << fmt::format("level {} (layout {}, {} kinds) was lost on {} deals", level->Id, level->Layout,
                                        level->Difficulty, deals);
    }
    ZTileManager::Instance()->UnLoadMapBoard();
}

} // namespace
