#pragma once

#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Ref.h"
#include "tables/Table.h"

#include <string>
#include <vector>

// Puts the shipped element rows into service; the message and swap tables stay empty unless a test gives rows.
void UseShippedElementRows();
// Puts the shipped message and swap rows into service as well.
void UseShippedRuleRows();
// Puts the shipped level rows into service.
void UseShippedLevelRows();
// A shipped level page by its file name, as a level row names it ("levels/m3/level_1"), read and checked as the game
// reads it.
Ref<ZEraseMapData> LoadShippedPage(const std::string& levelFile);

template <class T>
void UseRows(std::vector<Ref<typename T::Row>> rows) {
    auto table = MakeRef<T>();
    table->rows = std::move(rows);
    Config::Table<T>(table).Init(false);
}

// A page whose OBJECT layer is written as rows of codes, the top row first, separated by spaces: A to F are the
// colours, '.' an empty cell, '#' a hole, '~' an air cell, '?' a random piece, S a stone; any other word is an
// element name.
Ref<ZEraseMapData> PageFromRows(const std::vector<std::string>& rowsTopDown);
// A layer of the same form for another layer of the page.
void AddLayer(ZEraseMapData& page, const std::string& layer, const std::vector<std::string>& rowsTopDown);
// A creator of the given entries in order.
ZEraseMapData::CreatorData Creator(std::vector<ZEraseMapData::KeyValue> entries,
                                   CreatorType type = CreatorType::Default);
// A plain 9 × 9 page of five colours and 25 moves, refilled from the top row, whose goal is out of reach, so that
// a game plays all its moves.
Ref<ZEraseMapData> PlainBotPage();
// The OBJECT layer of a board in the codes above, the top row first; '#' also for air cells.
std::vector<std::string> BoardRows(const ZEraseMap& map);
