/*
 * Builds a language's number and date rules from a fixed table and keeps the current culture in a
 * service. ForLanguage starts from the member defaults, which are also the invariant rules, and
 * overwrites three of them for a known language. Current returns a reference to the object that
 * SetCurrent assigns to, so code that needs steady rules must take a copy.
 */
#include "platform/base/Culture.h"

#include "platform/base/Service.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct CurrentCulture {
    // Until SetCurrent is called, Current yields the invariant rules.
    Culture culture = Culture::Invariant();
};

// Separators and short dates of the languages the game is written in, and of a few neighbours.
struct LanguageRules {
    std::string_view language;
    std::string_view decimal;
    std::string_view group;
    std::string_view shortDate;
};

// Both spaces take several bytes in UTF-8, so a group separator must be handled as text, not as
// one char.
constexpr std::string_view noBreakSpace = "\u00a0";
constexpr std::string_view narrowNoBreakSpace = "\u202f";

constexpr std::array knownLanguages = {
    LanguageRules{"en", ".", ",", "M/d/yyyy"},
    LanguageRules{"zh", ".", ",", "yyyy/M/d"},
    LanguageRules{"ja", ".", ",", "yyyy/MM/dd"},
    LanguageRules{"ko", ".", ",", "yyyy-MM-dd"},
    LanguageRules{"th", ".", ",", "d/M/yyyy"},
    LanguageRules{"de", ",", ".", "dd.MM.yyyy"},
    LanguageRules{"es", ",", ".", "dd/MM/yyyy"},
    LanguageRules{"it", ",", ".", "dd/MM/yyyy"},
    LanguageRules{"pt", ",", ".", "dd/MM/yyyy"},
    LanguageRules{"id", ",", ".", "dd/MM/yyyy"},
    LanguageRules{"tr", ",", ".", "dd.MM.yyyy"},
    LanguageRules{"nl", ",", ".", "d-M-yyyy"},
    LanguageRules{"fr", ",", narrowNoBreakSpace, "dd/MM/yyyy"},
    LanguageRules{"ru", ",", noBreakSpace, "dd.MM.yyyy"},
    LanguageRules{"pl", ",", noBreakSpace, "dd.MM.yyyy"},
    LanguageRules{"uk", ",", noBreakSpace, "dd.MM.yyyy"},
};

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

Culture Culture::ForLanguage(std::string_view code) {
    Culture culture;
    culture.language = code;
    // Going through unsigned char matters: tolower is undefined for the negative values that a
    // plain char can hold.
    std::ranges::transform(culture.language, culture.language.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "zh-CN" and "pt_BR" follow their language.
    const std::string_view base = std::string_view(culture.language).substr(0, culture.language.find_first_of("-_"));
    // "PT_br" keeps the name "pt_br" but matches "pt". The base is a view into culture.language,
    // which must therefore stay unchanged during this search.
    for (const LanguageRules& known : knownLanguages)
        if (known.language == base) {
            culture.decimalSeparator = known.decimal;
            culture.groupSeparator = known.group;
            culture.shortDatePattern = known.shortDate;
        }
    return culture;
}

const Culture& Culture::Current() {
    return Service<CurrentCulture>().culture;
}

void Culture::SetCurrent(Culture culture) {
    Service<CurrentCulture>().culture = std::move(culture);
}
