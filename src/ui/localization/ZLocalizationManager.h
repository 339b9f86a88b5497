#pragma once

#include "core/ZSingleton.h"
#include "core/utils/GameTexts.h"
#include "platform/base/Culture.h"
#include "platform/base/Signal.h"
#include "platform/base/TextFormat.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Orders language codes without regard to letter case, so that "EN", "En" and "en" name one language.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Translates text keys into the player's language from the text table, and keeps the font family and the number
// rules of that language. Every language change is announced, also one to the language already current.
class ZLocalizationManager : public ZSingleton<ZLocalizationManager> {
public:
    static constexpr std::string_view DEFAULT_LANG = "EN";
    static inline std::string TEXT_INTEGER_FORMAT_SPECIFIER = "F0";
    static inline std::string TEXT_DICIMAL_FORMAT_SPECIFIER = "F2";
    // The token in a text that stands for the player's name.
    static constexpr std::string_view USER_NAME_TOKEN = GameTexts::kUserNameToken;

    // The state of the service; Init starts it afresh.
    struct Data {
        std::map<std::string, std::string, CaseInsensitiveLess> _langFont;
        std::map<std::string, bool, CaseInsensitiveLess> _langValid;
        std::map<std::string, Culture, CaseInsensitiveLess> _specificCultures;
        std::string _currentLang = std::string(DEFAULT_LANG);
        Signal<std::string> LanguangeChangeEvent;
        // A font family name; empty while the language has none.
        std::optional<std::string> CurrentFont;
        Culture CurrentCulture = Culture::Current();
        // Texts of the content's text files, by key and then by language code; the text table wins over them.
        std::map<std::string, std::map<std::string, std::string, CaseInsensitiveLess>> _fileTexts;
    };

    ZLocalizationManager();

    // Reads fonts, line breaks, availability and number rules; the text table must be in service.
    void Init();
    // Reads every text file of the content (texts/*.json) beside the text table.
    void LoadTextFiles();
    static bool IsInited();

    const std::string& CurrentLang() const;
    // An unavailable or unknown code becomes the default language.
    void CurrentLang(const std::string& value);
    bool IsLanguageSupported(std::string_view lang) const;
    const std::optional<std::string>& CurrentFont() const;
    const Culture& CurrentCulture() const;
    Signal<std::string>& LanguangeChangeEvent();

    // Turns the two characters backslash and n into line breaks in every language column.
    void UpdateStringTable();

    // Whether the text table has a row of that key.
    bool HasText(const std::string& textCode) const;
    // The key itself when the table has no text for it in the current language.
    std::string Translate(const std::string& textCode) const;
    std::string Translate(const std::string& textCode, const std::vector<FormatValue>& param) const;
    template <class T>
    std::string Translate(const std::string& textCode, const T& param) const {
        return Translate(textCode, std::vector<FormatValue>{FormatValue(param)});
    }

    static std::string FormatInt(int32_t num);
    static std::string FormatInt(float num);
    static std::string FormatDecimal(float num);

    // Where the player's name comes from; the runtime sets it once the player data exists.
    static void SetUserNameSource(std::function<std::string()> source);
    // The player's name from that source; empty while there is none.
    static std::string UserName();

private:
    void UpdateCurrentFont();
    void InitSpecificCultures();
    std::string RawText(const std::string& textCode) const;
    std::string InsertUserName(std::string text) const;

    Data _data;
};

// Shortcuts to the localization service.
class LocalizationUtil {
public:
    static std::string Translate(const std::string& tid);
    static std::string Translate(const std::string& tid, const std::vector<FormatValue>& param);
    static std::string Translate(const std::string& tid, int32_t param);
};
