#pragma once

#include <memory>
#include <string>

// The flags that the build writes into the content as "BuildSettings"; without them, the values of a new instance.
class BuildSettings {
public:
    static constexpr const char* resourcePath = "assets/arts/configuration/buildsettings";

    // Loaded on first use and kept.
    static std::shared_ptr<BuildSettings> Current();

    // Fixed for this build.
    bool finalBuild() const;
    std::string buildEnv() const;

    bool allowDebugging = false;
    std::string backend = "clang";
    bool dev = false;
    bool buildAppBundle = false;
    std::string playerType = "Completed";
    std::string svnversion = "no";
    bool upload = false;
    int buildNumber = 0;
    std::string originalApk;
    bool binaryMode = false;
    bool exportAsGoogleAndroidProject = false;
    bool disableBitcode = true;
    bool IsChinese = false;
};
