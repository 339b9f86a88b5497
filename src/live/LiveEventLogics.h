#pragma once

#include "app/runtime/ZLogicBase.h"
#include "ui/popup/ShowPopupData.h"

#include <cstdint>

// The logics of the daily and live features whose windows this game does not have. Each keeps what the rest of
// the game relies on and otherwise leaves its feature shut.

// The daily gift: notes gems spent during a level.
class ZDailyGiftLogic : public ZLogicBase {
public:
    void registerEvents() override;

private:
    void OnGemChanged(int64_t delta);
};

// The daily pop-up reward; shut.
class ZDailyPopRewardsLogic : public ZLogicBase {
public:
    void registerEvents() override;
};

// The balloon gift of tile levels; shut, so it never shows a balloon.
class BalloonLogic : public ZLogicBase {
public:
    void registerEvents() override;
};

// Letters and mail: starts each day's count of received energy afresh.
class LetterLogic : public ZLogicBase {
public:
    void registerEvents() override;

private:
    void OnFirstLoginDay();
};

// The first-start pop-ups of the offers, on the way home from a level at exactly an offer's level: the advert-free
// offer for a player who never paid, the daily deal for one who has, and the invitation to the social page while it
// is not liked.
class ActivityFirstStartPopLogic : public ZLogicBase {
public:
    void registerEvents() override;

private:
    void OnGameToHome();
    void Offer(PopupType popupType);
};

// The stage collection event: counts the gold pieces of a won level.
class StageLogic : public ZLogicBase {
public:
    void registerEvents() override;
    // The level's collected gold pieces, kept by the tile level until it is won.
    int32_t CollectNum = 0;

private:
    void OnLevelWon();
};

// The win streak; shut.
class ZWinStreakLogic : public ZLogicBase {
public:
    void registerEvents() override;
};
