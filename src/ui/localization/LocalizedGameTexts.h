#pragma once

#include "core/utils/GameTexts.h"

// The game's texts for the general helpers: the localization service's translations, the player's name as the texts
// insert it, and the tip sent to the prompt layer.
class LocalizedGameTexts : public GameTexts {
public:
    std::string Translate(const std::string& tid, const std::vector<FormatValue>& param) override;
    std::string PlayerName() override;
    void ShowTip(const std::string& text) override;
};
