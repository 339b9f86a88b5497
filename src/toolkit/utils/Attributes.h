#pragma once

#include "platform/base/Color.h"

#include <string>

// Names the default asset of a configuration object class.
class AssetDefaultNameAttribute {
public:
    explicit AssetDefaultNameAttribute(std::string assetName);

    const std::string& AssetName() const;

private:
    std::string assetName;
};

// Marks a settings field that the editor's search highlights, in this colour.
class OnSearchHighlightableAttribute {
public:
    float R = 1;
    float G = 1;
    float B = 0;
    bool CheckChildren = true;

    Color HighlightColor() const;
};

// Placeholders kept for the platforms that would fill them.
class IOSDeviceUtil {
public:
    IOSDeviceUtil();
};

class AssetBundleUtils {
public:
    AssetBundleUtils();
};
