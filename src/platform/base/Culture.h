#pragma once

#include <string>
#include <string_view>

// How one language writes numbers and short dates. The current culture is a service that localization sets with the
// language.
struct Culture {
    // Fixed rules that never change with the language: for data, logs and analytics.
    static const Culture& Invariant();
    // The rules of a language code such as "EN" or "de"; an unknown code gets the invariant rules under its name.
    static Culture ForLanguage(std::string_view code);

    static const Culture& Current();
    static void SetCurrent(Culture culture);

    // Lower case, as given to ForLanguage; empty for the invariant culture.
    std::string language;
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string percentSymbol = "%";
    // A date pattern with day, month and year only, such as "dd.MM.yyyy".
    std::string shortDatePattern = "MM/dd/yyyy";
};
