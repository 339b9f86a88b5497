/*
 * Serves the general text helpers from the localization service, and passes tips on as events.
 */
#include "ui/localization/LocalizedGameTexts.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "ui/localization/ZLocalizationManager.h"

std::unique_ptr<GameTexts> GameTexts::MakeDefault() {
    return std::make_unique<LocalizedGameTexts>();
}

std::string LocalizedGameTexts::Translate(const std::string& tid, const std::vector<FormatValue>& param) {
    // An empty list takes the overload that skips formatting, so braces in such a text stay as
    // written.
    return param.empty() ? LocalizationUtil::Translate(tid) : LocalizationUtil::Translate(tid, param);
}

std::string LocalizedGameTexts::PlayerName() {
    return ZLocalizationManager::UserName();
}

void LocalizedGameTexts::ShowTip(const std::string& text) {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(GameEvents::PromptShowTip::Create(text));
}
