#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Json.h"

#include <string>

// Watches for the player's first login of each day, announces it with UserFirstLoginDay and starts the day's
// advert counts afresh. At its start it asks the BI collector which user groups the player belongs to, which choose
// the player's advert group. It also counts the stories of furniture that was not bought with an advert, and asks for
// an interstitial after as many of them as the advert strategy says.
class AdsLogic : public ZLogicBase {
public:
    static constexpr float checkSeconds = 60;
    // How long after the story the furniture interstitial is asked for.
    static constexpr float furnitureInterstitialDelay = 1;
    static constexpr const char* userGroupPath = "/api/getUserGroup";
    // The group kinds asked for, in this order; the second only after the first was answered.
    static constexpr const char* thresholdLabel = "Threshold_Label";
    static constexpr const char* mediaSources = "Media_Sources";
    // How a failed user-group query begins in the log.
    static constexpr const char* userGroupFailure = "User group query failed: ";

    void registerEvents() override;
    // Sends UserFirstLoginDay when the last login lies on an earlier day, after storing the login time.
    void CheckFirstLoginDay();
    // Asks the collector for the player's groups of one kind and hands a readable answer to the callback. Any other
    // answer is logged as an error. Nothing is sent without a collector or a player.
    void RequestUserProp(const std::string& type, Callback<void(const Json&)> callback);
    // Takes the advert group from a user-group answer: the last row of the advert group table whose publish id the
    // answer's data.groupIds names. Without a match the group stays.
    static void UpdateUserAdGroup(const Json& answer);

private:
    void OnFirstLoginDay();
    void OnThresholdLabels(const Json& answer);
    void OnStoryEnd(const std::string& storyId);
    void ShowFurnitureInterstitial();
};

// The roulette's daily renewals. The roulette windows are not part of this game; its record keeps its rules.
class RouletteLogic : public ZLogicBase {
public:
    void registerEvents() override;

    // The roulette would open by itself after this login.
    bool showLoginRoulette = false;

private:
    void OnFirstLoginDay();
};
