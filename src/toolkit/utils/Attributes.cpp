/*
 * Holds small value types: an asset name fixed at construction, and a highlight colour built from
 * public channels with alpha 1.
 */
#include "toolkit/utils/Attributes.h"

AssetDefaultNameAttribute::AssetDefaultNameAttribute(std::string assetName) : assetName(std::move(assetName)) {}

const std::string& AssetDefaultNameAttribute::AssetName() const {
    return assetName;
}

Color OnSearchHighlightableAttribute::HighlightColor() const {
    return {R, G, B, 1};
}

IOSDeviceUtil::IOSDeviceUtil() = default;

AssetBundleUtils::AssetBundleUtils() = default;
