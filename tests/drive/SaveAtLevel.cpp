// Moves the players saved in a data folder on to a later level, recording each level on the way as won the way a won
// level does: the level becomes the finished one and the next one the level to play; with --tile-levels the tile
// levels' record counts it too, so that the tile level built next is the one of that count. The saves are read and
// written by the game's own player data, so a journey can reach what opens late in the game from a save that the game
// wrote, without playing every level first. With --adverts-watched the day's count of watched adverts is set too, for
// journeys of a player who has used up the day's adverts. Not installed.

#include "app/LaunchOptions.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "playerdata/ZJumpGroupData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "schema/records/Daily.h"
#include "schema/records/Purchase.h"
#include "schema/records/UserData.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "tile/InGameLevelSubSystem.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int recordFailure = 1;

// Records the tile levels before `level` as won outside any jump, as the level flow counts a win: within the level
// limit the count and its level group's position move on, past it the position in the loop group. A jump pending or
// under way is dropped, so that the level of the count is the one played next.
void RecordTileLevelsWon(ZJumpGroupData& tiles, int level) {
    tiles.UseJumpGroup(false);
    tiles.JumpInLevelGroup(0);
    tiles.LeftLevelCount4Jump(0);
    const int32_t limit = InGameLevelSubSystem::Max_Level_Limit();
    while (tiles.PlayedLevelCount() + tiles.MaxLevelGroupIndex() + 1 < level) {
        const int32_t played = tiles.PlayedLevelCount();
        if (played >= limit) {
            tiles.MaxLevelGroupIndex(tiles.MaxLevelGroupIndex() + 1);
            continue;
        }
        if (const auto row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(played + 1))
            tiles.LevelGroupIndex()[row->Level_group] += 1;
        tiles.PlayedLevelCount(played + 1);
    }
}

// Chooses the tile skin. A configured skin is first given whole, as collecting its pieces would, since only a whole
// skin can be chosen; one that the tables do not list yet, whose faces the content may already carry, is chosen as
// it is.
void UseSkin(Data::UserData& document, int skinId) {
    if (!document.skinData)
        document.skinData = MakeRef<Data::SkinData>();
    if (const Ref<Config::SkinConfig::Row> row = Config::Table<Config::SkinConfig>::FindBy_Id(skinId)) {
        Ref<Data::SkinData::Skin>& owned = document.skinData->skin[skinId];
        if (!owned)
            owned = MakeRef<Data::SkinData::Skin>();
        owned->skinId = skinId;
        owned->curCount = std::max(owned->curCount, row->NeedCount);
    }
    document.skinData->curSkinId = skinId;
}

// Reads the options and records the levels in every save of the folder; returns the exit status.
int Record(int argc, char** argv) {
    CLI::App app("Records the levels before one as won in the saves of a data folder", "dovecroft-save-at-level");
    std::string folder;
    int level = 0;
    app.add_option("--data-dir", folder, "A data folder that the game has written a save in")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--level", level, "The level to play next")->required()->check(CLI::Range(2, 100000));
    bool tileLevels = false;
    app.add_flag("--tile-levels", tileLevels, "Count the levels on the way in the tile levels' record too");
    int skin = 0;
    app.add_option("--skin", skin, "The tile skin to use, given whole to the player first")->check(CLI::PositiveNumber);
    int advertsWatched = -1;
    app.add_option("--adverts-watched", advertsWatched, "The rewarded adverts watched today")
        ->check(CLI::NonNegativeNumber);
    // The save records when it was written; a later run on an earlier clock would take that time as its own.
    int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    app.add_option("--now", now, "Unix time of the clock that the game runs on")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    try {
        ProvideService<Clock>(std::make_unique<VirtualClock>(now));
        OpenDataDir(folder);
        if (!Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()))
            throw std::runtime_error("the game's content cannot be opened");
        ZTableManager::Instance().ReloadTables("tables", 0);
        const std::string stem = fs::path(ZUserDataLogic::LocalFilePath()).filename().string();
        int moved = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Set-aside and half-written files carry a suffix after the player's id.
            if (!entry.is_regular_file() || !name.starts_with(stem) || name.find('.') != std::string::npos)
                continue;
            const std::string userId = name.substr(stem.size());
            const Ref<Data::UserData> document = ZUserDataLogic::ReadLocalUserData(userId);
            if (!document)
                throw std::runtime_error("the save " + name + " cannot be read");
            ZUserData player;
            player.Load(document);
            if (tileLevels) {
                ZJumpGroupData tiles(player);
                RecordTileLevelsWon(tiles, level);
            }
            if (skin > 0)
                UseSkin(*document, skin);
            if (advertsWatched >= 0) {
                if (!document->adsData)
                    document->adsData = MakeRef<Data::AdsData>();
                document->adsData->currentDayAdsNumber = advertsWatched;
            }
            for (int won = player.GetLevel(); won < level; ++won) {
                player.SetFinishedLevel(won);
                player.SetLevel(won + 1);
            }
            ZUserDataLogic::WriteLocalUserData(player);
            ++moved;
        }
        if (moved == 0)
            throw std::runtime_error("the folder holds no save");
    } catch (const std::exception& error) {
        std::cerr << "dovecroft-save-at-level: " << error.what() << std::endl;
        return recordFailure;
    }
    return 0;
}

} // namespace

// Whatever escapes, of any kind, ends the program with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return Record(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "dovecroft-save-at-level: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "dovecroft-save-at-level: it stopped on an unknown error" << std::endl;
    }
    return recordFailure;
}
