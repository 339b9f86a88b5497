#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Routine.h"

#include <initializer_list>
#include <optional>
#include <string>

class HttpTransfer;

// Downloads a text with a time-out. The routine's last item is the text, or nothing when the download failed.
namespace WWWUtil {

Routine LoadTextFromWeb(std::string url, float timeoutSeconds);
// One item: the text of a finished, successful download, else nothing. The download is let go, and aborted if it
// is still under way.
Routine FinishedLoad(Ref<HttpTransfer> www);
std::optional<std::string> FinishedText(const Ref<HttpTransfer>& www);

} // namespace WWWUtil

#include "platform/base/NamedEnum.h"

NAMED_ENUM(TargetPlatformType, Editor, Android, iOS);

namespace TargetPlatformHelper {

// This build is made for Android phones and is never the engine's editor.
TargetPlatformType CurrentDeploymentPlatform();

} // namespace TargetPlatformHelper

namespace PathUtil {

// Nothing for no paths; a later rooted path replaces what came before.
std::optional<std::string> Combine(std::initializer_list<std::string> paths);
std::optional<std::string> RemoveExtension(const std::string& path);

} // namespace PathUtil
