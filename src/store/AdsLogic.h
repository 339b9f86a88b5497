#pragma once

#include "app/runtime/ZLogicBase.h"

// Watches for the player's first login of each day, announces it with UserFirstLoginDay and starts the day's
// advert counts afresh.
class AdsLogic : public ZLogicBase {
public:
    static constexpr float checkSeconds = 60;

    void registerEvents() override;
    // Sends UserFirstLoginDay when the last login lies on an earlier day, after storing the login time.
    void CheckFirstLoginDay();

private:
    void OnFirstLoginDay();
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
