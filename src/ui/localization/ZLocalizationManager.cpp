/*
 * Holds the current language and what follows from it: font family, number rules and text lookup.
 * Init must come first, since it fills the maps of fonts, available languages and cultures that
 * the CurrentLang setter consults; the setter then updates culture and font before it tells the
 * listeners. A lookup goes to the text table, then to the JSON text files, and ends with the key
 * itself, after which arguments and the player's name are filled in. Language codes are compared
 * without regard to case throughout.
 */
#include "ui/localization/ZLocalizationManager.h"

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Font.h"
#include "platform/sdk/NativeHelper.h"
#include "tables/Table.h"
#include "tables/ZGameConfig.h"
#include "ui/localization/LanguageColumns.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// The text row that says which languages exist.
constexpr std::string_view kAvailabilityKey = "TID_LANGUAGE_AVAILABLE";
// Where the content keeps its text files.
constexpr std::string_view kTextFolder = "assets/arts/texts";

// Kept apart from the manager's Data, which Init replaces, so a name source set before Init
// survives it.
struct LocalizationState {
    bool inited = false;
    std::function<std::string()> userName;
};

LocalizationState& State() {
    return Service<LocalizationState>();
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The search resumes after the inserted text, so a replacement that contains the token is not
// replaced again. The token must not be empty: an empty one matches at every position and the loop
// would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A family of the font table, registered with the text renderer on first use; none when its files are missing.
std::optional<std::string> LoadFamily(const std::string& family) {
    Fonts& fonts = Service<Fonts>();
    // A family that is already registered is reused, so running Init again does not load its files
    // twice.
    if (fonts.HasFamily(family))
        return family;
    const auto listed = ZGameConfig::FontFiles().find(family);
    if (listed == ZGameConfig::FontFiles().end())
        return std::nullopt;
    std::vector<Ref<FontFile>> files;
    for (const std::string& path : listed->second) {
        try {
            files.push_back(LoadFont(path));
        } catch (const std::exception& error) {
            // One missing file costs only itself; the family is still registered with the files
            // that did load.
            Log::Warning(fmt::format("font {} of {} is missing: {}", path, family, error.what()));
        }
    }
    if (files.empty())
        return std::nullopt;
    fonts.Register(family, std::move(files));
    return family;
}

} // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::ranges::lexicographical_compare(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// The pointer refers to the constant column table, so it stays valid for the whole run.
const LanguageColumn* FindLanguageColumn(std::string_view code) {
    const std::string lower = Lower(code);
    for (const LanguageColumn& column : kLanguageColumns)
        if (Lower(column.name) == lower)
            return &column;
    return nullptr;
}

ZLocalizationManager::ZLocalizationManager() = default;

// The order matters: the font map is filled before the current font is picked from it, and
// availability is read before the cultures, which are made only for available languages. The fresh
// Data also puts the current language back to EN.
void ZLocalizationManager::Init() {
    _data = Data{};
    for (const auto& [code, family] : ZGameConfig::FontByLanguage())
        if (const std::optional<std::string> font = LoadFamily(family))
            _data._langFont[code] = *font;
    UpdateCurrentFont();
    UpdateStringTable();
    LoadTextFiles();
    // A cell of "0" switches a language off; any other content, even an empty cell, leaves it on.
    // Without this row no language counts as supported, and every request ends at EN.
    if (const auto row = Config::Table<Config::StringConfig>::FindBy_Id(std::string(kAvailabilityKey)))
        for (const LanguageColumn& column : kLanguageColumns)
            _data._langValid[std::string(column.name)] = (*row).*column.cell != "0";
    InitSpecificCultures();
    State().inited = true;
}

void ZLocalizationManager::LoadTextFiles() {
    _data._fileTexts.clear();
    const ContentLibrary* library = ExistingService<ContentLibrary>();
    if (!library)
        return;
    for (const std::string& path : library->List(kTextFolder)) {
        if (!path.ends_with(".json"))
            continue;
        std::string error;
        const std::optional<std::string> bytes = library->Read(path, error);
        // With exceptions turned off, malformed JSON gives a discarded value, which is not an
        // object and so takes the same error path as an unreadable file.
        const Json document = bytes ? Json::parse(*bytes, nullptr, false) : Json();
        if (!document.is_object()) {
            Log::Error(fmt::format("The text file {} could not be read: {}", path, bytes ? "not a key map" : error));
            continue;
        }
        for (const auto& [key, languages] : document.items()) {
            if (!languages.is_object())
                continue;
            // Files are merged: a key found in two files gathers the languages of both, and where
            // both give the same language the file listed later wins.
            auto& byLanguage = _data._fileTexts[key];
            for (const auto& [language, text] : languages.items())
                if (text.is_string()) {
                    std::string cell = text.get<std::string>();
                    ReplaceAll(cell, "\\n", "\n");
                    byLanguage[language] = std::move(cell);
                }
        }
    }
}

bool ZLocalizationManager::IsInited() {
    return State().inited;
}

void ZLocalizationManager::InitSpecificCultures() {
    if (_data._langValid.empty())
        return;
    for (const auto& [lang, valid] : _data._langValid) {
        if (!valid)
            continue;
        // These three take the device's own rules for numbers and dates.
        if (lang == "Chs" || lang == "Kr" || lang == "Jp")
            _data._specificCultures[lang] = Service<NativeHelper>().Device().culture;
        else
            _data._specificCultures[lang] = Culture::ForLanguage(Lower(lang));
    }
    // Init leaves the language at EN, so its culture is the starting one.
    if (const auto english = _data._specificCultures.find(DEFAULT_LANG); english != _data._specificCultures.end())
        _data.CurrentCulture = english->second;
}

const std::string& ZLocalizationManager::CurrentLang() const {
    return _data._currentLang;
}

// If "FR" is switched off, EN is stored; FR has no culture either, as only available languages get
// one, so the culture falls back to EN too. With no EN culture, the previous one stays.
void ZLocalizationManager::CurrentLang(const std::string& value) {
    _data._currentLang = IsLanguageSupported(value) ? value : std::string(DEFAULT_LANG);
    const auto culture = _data._specificCultures.find(value);
    if (culture != _data._specificCultures.end())
        _data.CurrentCulture = culture->second;
    else if (const auto english = _data._specificCultures.find(DEFAULT_LANG); english != _data._specificCultures.end())
        _data.CurrentCulture = english->second;
    // Numbers everywhere follow the language's rules.
    Culture::SetCurrent(_data.CurrentCulture);
    UpdateCurrentFont();
    // Announced last, so that a listener asking for the font or culture already gets the new ones.
    if (_data.LanguangeChangeEvent.HasListeners())
        _data.LanguangeChangeEvent.Dispatch(_data._currentLang);
}

// A language without a loaded family borrows EN's; if that is missing too, there is no current
// font.
void ZLocalizationManager::UpdateCurrentFont() {
    auto font = _data._langFont.find(_data._currentLang);
    if (font == _data._langFont.end())
        font = _data._langFont.find(DEFAULT_LANG);
    _data.CurrentFont = font == _data._langFont.end() ? std::nullopt : std::optional<std::string>(font->second);
}

bool ZLocalizationManager::IsLanguageSupported(std::string_view lang) const {
    const auto found = _data._langValid.find(lang);
    return found != _data._langValid.end() && found->second;
}

const std::optional<std::string>& ZLocalizationManager::CurrentFont() const {
    return _data.CurrentFont;
}

const Culture& ZLocalizationManager::CurrentCulture() const {
    return _data.CurrentCulture;
}

Signal<std::string>& ZLocalizationManager::LanguangeChangeEvent() {
    return _data.LanguangeChangeEvent;
}

// Changes the table's rows in place, so a repeated call finds nothing left to replace in them.
void ZLocalizationManager::UpdateStringTable() {
    for (const auto& row : Config::Table<Config::StringConfig>::Rows())
        for (const LanguageColumn& column : kLanguageColumns)
            ReplaceAll((*row).*column.cell, "\\n", "\n");
}

// Keys from the text files count as well. True does not promise a text in the current language, so
// Translate may still return the key.
bool ZLocalizationManager::HasText(const std::string& textCode) const {
    return Config::Table<Config::StringConfig>::FindBy_Id(textCode) || _data._fileTexts.contains(textCode);
}

// A table row hides the text files completely: if its cell for the current language is empty, the
// result is the key, not English and not a file's text.
std::string ZLocalizationManager::RawText(const std::string& textCode) const {
    const auto row = Config::Table<Config::StringConfig>::FindBy_Id(textCode);
    const LanguageColumn* column = FindLanguageColumn(_data._currentLang);
    if (!row) {
        // A key of the text files: the language's text, else the English one.
        const auto entry = _data._fileTexts.find(textCode);
        if (entry == _data._fileTexts.end())
            return textCode;
        // The inner map ignores case, so "en" also finds a text stored under "EN". An empty text
        // is passed over like a missing one.
        for (const std::string& language : {_data._currentLang, std::string("en")})
            if (const auto text = entry->second.find(language); text != entry->second.end() && !text->second.empty())
                return text->second;
        return textCode;
    }
    if (!column)
        return textCode;
    const std::string& cell = (*row).*column->cell;
    return cell.empty() ? textCode : cell;
}

std::string ZLocalizationManager::InsertUserName(std::string text) const {
    // The name source is called only for texts that contain the token.
    if (text.find(USER_NAME_TOKEN) == std::string::npos)
        return text;
    ReplaceAll(text, USER_NAME_TOKEN, UserName());
    return text;
}

std::string ZLocalizationManager::UserName() {
    const auto& source = State().userName;
    return source ? source() : std::string();
}

std::string ZLocalizationManager::Translate(const std::string& textCode) const {
    return InsertUserName(RawText(textCode));
}

std::string ZLocalizationManager::Translate(const std::string& textCode, const std::vector<FormatValue>& param) const {
    // The name goes in after formatting, so that braces in a player's name are shown, not read as placeholders.
    std::string text = RawText(textCode);
    try {
        // The assignment happens only if formatting succeeds, so after a throw the variable still
        // holds the raw text.
        text = FormatComposite(_data.CurrentCulture, text, param);
    } catch (const FormatError&) { // NOLINT(bugprone-empty-catch)
        // A text that does not fit its arguments is shown as it stands.
    }
    text = InsertUserName(std::move(text));
    // A text made up of just the name token becomes empty while there is no name; this overload
    // then gives the key, whereas the one without arguments returns the empty text.
    return text.empty() ? textCode : text;
}

// This and the two formatters below read the culture at the time of the call, so a string built
// earlier must be built again after a language change.
std::string ZLocalizationManager::FormatInt(int32_t num) {
    return FormatNumber(int64_t{num}, TEXT_INTEGER_FORMAT_SPECIFIER, Instance()->CurrentCulture());
}

std::string ZLocalizationManager::FormatInt(float num) {
    return FormatNumber(num, TEXT_INTEGER_FORMAT_SPECIFIER, Instance()->CurrentCulture());
}

std::string ZLocalizationManager::FormatDecimal(float num) {
    return FormatNumber(num, TEXT_DICIMAL_FORMAT_SPECIFIER, Instance()->CurrentCulture());
}

void ZLocalizationManager::SetUserNameSource(std::function<std::string()> source) {
    State().userName = std::move(source);
}

std::string LocalizationUtil::Translate(const std::string& tid) {
    return ZLocalizationManager::Instance()->Translate(tid);
}

std::string LocalizationUtil::Translate(const std::string& tid, const std::vector<FormatValue>& param) {
    return ZLocalizationManager::Instance()->Translate(tid, param);
}

std::string LocalizationUtil::Translate(const std::string& tid, int32_t param) {
    // Picks the template overload, which wraps the number in a list of one argument, so the text
    // is formatted.
    return ZLocalizationManager::Instance()->Translate(tid, param);
}
