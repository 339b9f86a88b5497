/*
 * Plays a range of level pages with the bot and gathers a text report of those it does not pass.
 * Run walks the level numbers and their pages, reads a page's text and hands it to Verdict, which
 * parses it, plays it to its end within the call and returns a report line or nothing. The
 * coroutine yields a frame after a page that was played, then writes the report and calls done.
 */
#include "tools/bot/ZBotBatchRun.h"

#include "core/utils/FileText.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Log.h"
#include "tools/bot/ZBotTask.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <optional>

namespace ZMatch3 {

namespace {

constexpr int pagesPerLevel = 3;

} // namespace

std::string ZBotBatchRun::Verdict(const std::string& name, const std::string& pageText, int32_t addedMoves,
                                  const std::vector<ZMapMode>& playedModes, bool& played) {
    played = false;
    try {
        const Ref<ZEraseMapData> record = ZEraseMapData::FromJson(pageText);
        // Tested before played is set, so a page of another mode costs the caller no frame.
        if (std::ranges::find(playedModes, record->mode) == playedModes.end())
            return {};
        played = true;
        record->limit += addedMoves;
        ZBotTask task(record, {}, true);
        task.Run();
        if (task.isSuccess())
            return {};
        return fmt::format("fileName: {0} not pass score{1} shuffCount{2}\n", name, task.score(), task.shuffCount());
    } catch (const std::exception& failure) {
        // A page that cannot be read is no pass either.
        played = true;
        return fmt::format("fileName: {0} {1}\n", name, failure.what());
    }
}

Routine ZBotBatchRun::Run(ZBotBatchRun run) {
    std::string report;
    for (int32_t n = run.from; n <= run.to; ++n) {
        if (run.reached)
            run.reached(n);
        for (int part = 0; part < pagesPerLevel; ++part) {
            // For n = 7 the names tried are 7, 7_1 and 7_2.
            const std::string name = part == 0 ? std::to_string(n) : fmt::format("{0}_{1}", n, part);
            const std::optional<std::string> text = ReadFileText(run.folder / (name + ".json"));
            if (!text)
                continue;
            bool played = false;
            report += Verdict(name, *text, run.addedMoves, run.playedModes, played);
            if (played)
                co_await NextFrame();
        }
    }
    if (report.empty())
        report = "all pass";
    const std::filesystem::path reportPath = run.folder / reportName;
    std::ofstream stream(reportPath, std::ios::binary | std::ios::trunc);
    stream << report;
    // Closing flushes the buffer, so the test below also sees a write that failed late.
    stream.close();
    if (!stream)
        Log::Error("the batch run's report could not be written to " + reportPath.string());
    if (run.done)
        run.done(report);
}

} // namespace ZMatch3
