#pragma once

#include "events/Match3.h"
#include "platform/base/Callback.h"
#include "platform/base/Routine.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ZMatch3 {

// The editors' batch check of level pages: for every level number n of a range, the pages "n.json", "n_1.json" and
// "n_2.json" of a folder that exist are played once by the bot, headless and one page a frame; the pages it does not
// win are listed, one line each, in the folder's "temp.json", which reads "all pass" when there are none.
struct ZBotBatchRun {
    static constexpr const char* reportName = "temp.json";

    std::filesystem::path folder;
    int32_t from = 1;
    int32_t to = 50;
    // Moves added to each page's limit.
    int32_t addedMoves = 0;
    // Pages of other modes are passed by without a frame.
    std::vector<ZMapMode> playedModes{ZMapMode::MOVE};
    // Hears each level number as the run reaches it.
    Callback<void(int32_t)> reached;
    // Runs once the report is written, with the report.
    Callback<void(std::string)> done;

    // The report line of one page's text: empty when the bot wins it or when its mode is not played.
    static std::string Verdict(const std::string& name, const std::string& pageText, int32_t addedMoves,
                               const std::vector<ZMapMode>& playedModes, bool& played);
    static Routine Run(ZBotBatchRun run);
};

} // namespace ZMatch3
