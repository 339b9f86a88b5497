#pragma once

#include "platform/base/TextFormat.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the general helpers ask of the features above them: the texts of the player's language, the player's name
// and the short tip on screen. Declared here so that the helpers include nothing above the core; the localization
// feature, which owns the texts, makes the game's one (MakeDefault), and a test may provide another.
class GameTexts {
public:
    // The word in a text that stands for the player's name.
    static constexpr std::string_view kUserNameToken = "UserName";

    virtual ~GameTexts() = default;

    static std::unique_ptr<GameTexts> MakeDefault();

    // The text of `tid` in the current language with `param` put into its places; `tid` itself when there is none.
    virtual std::string Translate(const std::string& tid, const std::vector<FormatValue>& param) = 0;
    // The name that the player goes by; empty before there is a player.
    virtual std::string PlayerName() = 0;
    // Puts `text`, already translated, up as the short tip.
    virtual void ShowTip(const std::string& text) = 0;
};
