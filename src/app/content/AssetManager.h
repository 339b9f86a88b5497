#pragma once

#include <optional>
#include <string>

// The one door through which game code reads content by path. Paths are short ("tables/0/AdConfig_0.bytes"); the
// bundles hold them lower-cased under "assets/arts/".
namespace AssetManager {

enum class AssetKind { Template, Texture, Data, Other };

// "Assets/Arts/" in front unless it is there (in any case), the kind's extension when the name has none, all
// lower-cased.
std::string FixedPathName(const std::string& pathName, AssetKind kind);
// Adds "." and the extension unless the last path element has an extension.
std::string AppendExtension(const std::string& name, const std::string& extension);
// A path already rooted in "Assets/" keeps its folders below the art root: "Assets/Luas/a.txt" is read from
// "assets/arts/luas/a.txt".
std::string BundleAddress(const std::string& path);
// The bytes of a text or binary asset; nothing when it is missing, with the error logged.
std::optional<std::string> LoadMomentSync(const std::string& pathName);
// The text of an asset; empty when it is missing.
std::string LoadText(const std::string& path);
// The bytes of a config table file (a text asset, named as FixedPathName names it); nothing, without a log, when the
// asset is missing, so that the caller can try another group.
std::optional<std::string> LoadConfigBinSync(const std::string& name);
std::optional<std::string> LoadConfigSync(const std::string& name);

} // namespace AssetManager
