#include "tables/ZGameConfig.h"

namespace {
const std::string kFontRoot = "/usr/share/fonts/truetype/";
const std::string kRounded = "Fonts/Quicksand";
const std::string kHan = "Fonts/WenQuanYi Micro Hei";
} // namespace

const std::map<std::string, std::string>& ZGameConfig::FontByLanguage() {
    static const std::map<std::string, std::string> fonts{
        {"CHS", kHan},    {"JP", kHan},     {"EN", kRounded}, {"DE", kRounded},
        {"FR", kRounded}, {"IT", kRounded}, {"KR", kHan},
    };
    return fonts;
}

const std::map<std::string, std::vector<std::string>>& ZGameConfig::FontFiles() {
    // Each family falls back on the others, so that a name or an emoji in another script still shows.
    static const std::map<std::string, std::vector<std::string>> files{
        {kRounded,
         {kFontRoot + "quicksand/Quicksand-Medium.ttf", kFontRoot + "wqy/wqy-microhei.ttc",
          kFontRoot + "noto/NotoColorEmoji.ttf"}},
        {kHan,
         {kFontRoot + "wqy/wqy-microhei.ttc", kFontRoot + "quicksand/Quicksand-Medium.ttf",
          kFontRoot + "noto/NotoColorEmoji.ttf"}},
    };
    return files;
}
