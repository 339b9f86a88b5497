#include "platform/base/Culture.h"

#include "platform/base/Service.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct CurrentCulture {
    Culture culture = Culture::Invariant();
};

// Separators of the languages the game is written in, and of a few neighbours.
struct Separators {
    std::string_view language;
    std::string_view decimal;
    std::string_view group;
};

constexpr std::string_view noBreakSpace = "\u00a0";
constexpr std::string_view narrowNoBreakSpace = "\u202f";

constexpr std::array knownSeparators = {
    Separators{"en", ".", ","},
    Separators{"zh", ".", ","},
    Separators{"ja", ".", ","},
    Separators{"ko", ".", ","},
    Separators{"th", ".", ","},
    Separators{"de", ",", "."},
    Separators{"es", ",", "."},
    Separators{"it", ",", "."},
    Separators{"pt", ",", "."},
    Separators{"id", ",", "."},
    Separators{"tr", ",", "."},
    Separators{"nl", ",", "."},
    Separators{"fr", ",", narrowNoBreakSpace},
    Separators{"ru", ",", noBreakSpace},
    Separators{"pl", ",", noBreakSpace},
    Separators{"uk", ",", noBreakSpace},
};

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

Culture Culture::ForLanguage(std::string_view code) {
    Culture culture;
    culture.language = code;
    std::ranges::transform(culture.language, culture.language.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "zh-CN" and "pt_BR" follow their language.
    const std::string_view base = std::string_view(culture.language).substr(0, culture.language.find_first_of("-_"));
    for (const Separators& known : knownSeparators)
        if (known.language == base) {
            culture.decimalSeparator = known.decimal;
            culture.groupSeparator = known.group;
        }
    return culture;
}

const Culture& Culture::Current() {
    return Service<CurrentCulture>().culture;
}

void Culture::SetCurrent(Culture culture) {
    Service<CurrentCulture>().culture = std::move(culture);
}
