#include "platform/sdk/NativeHelper.h"

#include "platform/net/OpenUrl.h"
#include "platform/sdk/Answer.h"

#include <cctype>
#include <cstdlib>
#include <fmt/format.h>

namespace {

// Percent-escapes all but unreserved characters, so that no field can add another.
std::string EscapeUrlPart(const std::string& text) {
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@')
            escaped += static_cast<char>(c);
        else
            escaped += fmt::format("%{:02X}", c);
    }
    return escaped;
}

// The language of a locale such as "ja_JP.UTF-8"; empty for the C or POSIX locale and for none.
std::string LocaleLanguage(const std::string& locale) {
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    return language == "C" || language == "POSIX" ? std::string() : language;
}

// The rules of a locale's language; the invariant ones for the C or POSIX locale and for none.
Culture LocaleCulture(const std::string& locale) {
    const std::string language = LocaleLanguage(locale);
    return language.empty() ? Culture::Invariant() : Culture::ForLanguage(language);
}

} // namespace

std::unique_ptr<NativeHelper> NativeHelper::MakeDefault() {
    return std::make_unique<DesktopHelper>();
}

DesktopHelper::DesktopHelper()
    : DesktopHelper([](const std::string& name) {
          const char* value = std::getenv(name.c_str());
          return std::string(value ? value : "");
      }) {}

DesktopHelper::DesktopHelper(Environment environment) : environment(std::move(environment)) {}

DeviceFacts DesktopHelper::Device() const {
    const std::string language = LocaleLanguage(Locale("LC_MESSAGES"));
    // Numbers and dates may follow different locales; the culture is named after the one of its dates.
    Culture culture = LocaleCulture(Locale("LC_TIME"));
    const Culture numbers = LocaleCulture(Locale("LC_NUMERIC"));
    culture.decimalSeparator = numbers.decimalSeparator;
    culture.groupSeparator = numbers.groupSeparator;
    culture.negativeSign = numbers.negativeSign;
    culture.percentSymbol = numbers.percentSymbol;
    return {"Desktop", "Linux", language.empty() ? "en" : language, std::move(culture)};
}

std::string DesktopHelper::Locale(const std::string& category) const {
    for (const std::string& name : {std::string("LC_ALL"), category, std::string("LANG")})
        if (std::string value = environment(name); !value.empty())
            return value;
    return {};
}

void DesktopHelper::Share(std::string, std::string, Callback<void(bool)> done) {
    Answer<bool>(std::move(done), false).GiveLater(false);
}

void DesktopHelper::SendEmail(std::string to, std::string subject, std::string body, Callback<void(bool)> done) {
    Answer<bool>(std::move(done), false).GiveLater(OpenUrl(MailAddress(to, subject, body)));
}

std::string DesktopHelper::MailAddress(const std::string& to, const std::string& subject, const std::string& body) {
    return fmt::format("mailto:{}?subject={}&body={}", EscapeUrlPart(to), EscapeUrlPart(subject), EscapeUrlPart(body));
}
