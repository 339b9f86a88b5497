/*
 * Loads a text over HTTP as a routine, and holds small helpers for the platform and for paths.
 * LoadTextFromWeb starts the transfer, waits on a WaitForWWW, logs a failure or time-out, and lets
 * FinishedText decide what the last item is.
 */
#include "core/toolkit/WWWUtil.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/PDYieldInstruction.h"
#include "platform/base/Service.h"
#include "platform/net/Http.h"

#include <filesystem>

namespace WWWUtil {

std::optional<std::string> FinishedText(const Ref<HttpTransfer>& www) {
    if (!www)
        return std::nullopt;
    if (!www->IsDone()) {
        www->Abort();
        return std::nullopt;
    }
    if (!www->Succeeded())
        return std::nullopt;
    return www->Body();
}

Routine FinishedLoad(Ref<HttpTransfer> www) {
    if (std::optional<std::string> text = FinishedText(www))
        co_yield *text;
    else
        co_yield std::any();
}

Routine LoadTextFromWeb(std::string url, float timeoutSeconds) {
    const Ref<HttpTransfer> download = Service<Http>().Get(url);
    co_yield PDYield(std::make_shared<WaitForWWW>(download, timeoutSeconds));
    // The wait ends in one of two ways: the transfer is done, well or badly, or time ran out and
    // it is still running.
    if (download->IsDone() && !download->Succeeded())
        Logger::CustomFormat("Received error on " + url + "!\n" + download->Error(), LogLevel::Error);
    else if (!download->IsDone())
        Log::Info("Timeout retrieving " + url + ".");
    // After a time-out this call also aborts the transfer, so it must come after the checks above.
    if (std::optional<std::string> text = FinishedText(download))
        co_yield *text;
    else
        co_yield std::any();
}

} // namespace WWWUtil

namespace TargetPlatformHelper {

TargetPlatformType CurrentDeploymentPlatform() {
    return TargetPlatformType::Android;
}

} // namespace TargetPlatformHelper

namespace PathUtil {

std::optional<std::string> Combine(std::initializer_list<std::string> paths) {
    if (paths.size() == 0)
        return std::nullopt;
    std::filesystem::path joined;
    for (const std::string& path : paths)
        joined /= path;
    return joined.string();
}

std::optional<std::string> RemoveExtension(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    // Only the last extension goes: "a/b.tar.gz" becomes "a/b.tar".
    return std::filesystem::path(path).replace_extension().string();
}

} // namespace PathUtil
