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

} // namespace

std::unique_ptr<NativeHelper> NativeHelper::MakeDefault() {
    return std::make_unique<DesktopHelper>();
}

DeviceFacts DesktopHelper::Device() const {
    const char* language = std::getenv("LANG");
    std::string code = language && *language ? language : "en";
    code = code.substr(0, code.find_first_of("_.@"));
    return {"Desktop", "Linux", code == "C" || code == "POSIX" ? "en" : code};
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
