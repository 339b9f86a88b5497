// Feeds arbitrary text to the level page reader, the way a downloaded bundle could. A page is either refused with a
// reason, or a board is built from it and survives drops, refills, shuffles and booster placement.

#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The board needs the element rows that the game ships.
void UseShippedElementRows() {
    if (!Service<ContentLibrary>().Open(ContentLibrary::FindInstalled())) {
        std::fputs("the built content is missing\n", stderr);
        std::abort();
    }
    const std::string name(Config::M3ElementConfig::Schema().name);
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
    const auto bytes = file->Get<BytesAsset>();
    if (!bytes)
        std::abort();
    Config::Table<Config::M3ElementConfig>(BackendSerializer::DeserializeRoot<Config::M3ElementConfig>(bytes->bytes))
        .Init(false);
}

void Play(ZEraseMap& board) {
    board.HasPossibleMove();
    board.GetHintMove();
    for (int step = 0; step < 3 * board.height() + 2; ++step)
        board.DropOneSeg();
    board.CheckAndShuffle(true);
    board.FindItemReplace(3, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseShippedElementRows();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Ref<ZEraseMapData> page;
    try {
        page = ZEraseMapData::LoadPage(text);
    } catch (const ZBadPageError& refused) {
        if (std::string_view(refused.what()).empty())
            std::abort();
        return 0;
    }
    ZEraseRandom::Reseed(static_cast<int32_t>(size));
    // A page that passed its check must make a board; anything thrown here is a fault of the check.
    ZEraseMap board(page, nullptr, true);
    Play(board);
    // What the editor writes reads back the same.
    if (ZEraseMapData::LoadPage(page->ToJson())->ToJson() != page->ToJson())
        std::abort();
    return 0;
}
