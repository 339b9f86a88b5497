#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Ref.h"
#include "schema/records/Daily.h"
#include "schema/tables/Story.h"
#include "ui/popup/ShowPopupData.h"

#include <cstdint>
#include <string>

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

// The balloon gift of tile levels: decides, as a level starts, whether the level's HUD floats a balloon that offers
// a small gift, and when. The schedule is the player's advert strategy's and is kept in the balloon record:
// - the levels: `BalloonAppearLevel` {span, count} picks `count` distinct levels among the `span` levels from the
//   current one, drawn again when the list is empty or the player reaches `nextCalculateLevel` (the level after the
//   span); a level's entry turns 0 once its balloon has shown;
// - the kinds: once a local day one string of `BalloonAppearOrder` is drawn, and the drawn levels take its digits in
//   turn, starting again after the last. Kind 0 offers the gift free, kind 1 for a rewarded advert and shows only
//   when one can play; a turn whose kind cannot show passes without a balloon;
// - the limit: no balloon once more than `BalloonAppearLimit` have shown since the day's order was drawn.
// A drawn level's balloon floats up a delay drawn from `BalloonAppearDelay` {least, greatest} seconds into the level,
// from the balloon row's `openLevel` on; a level left before then shows none and keeps its turn.
class BalloonLogic : public ZLogicBase {
public:
    // What the balloon asks for its gift; the gift window reads the same numbers, and so do the order's digits.
    enum class Claim { Free = 0, Advert = 1 };

    void registerEvents() override;
    bool InLevel() const { return inLevel; }

private:
    void OnLevelStarted(int levelId);
    void OnLevelOver();
    // Draws the levels anew when they are used up or the player has gone past their span.
    void CheckAppearLevels(int level);
    // Draws the day's order on the first check of a local day.
    void CheckOrder();
    // The delayed appearance at a drawn level: takes the order's next turn and shows the balloon when it may.
    void Appear(int level);

    bool inLevel = false;
    // Counts levels, so that a delayed appearance is not carried into the next one.
    int levelRun = 0;
};

// Letters and mail: shows a room's reward letter when it arrives and, while unclaimed, again after a sign-in or first
// or again after a story without a trigger from the second room on, and starts each day's count of received energy
// afresh.
class LetterLogic : public ZLogicBase {
public:
    // The trigger of stories that other stories or the home start, not an event.
    static constexpr int32_t untriggeredStory = 0;
    static constexpr int32_t firstRoomWithLetterReminder = 2;

    void registerEvents() override;

private:
    void OnFirstLoginDay();
    // A first furniture of a group brought a reward letter: shown now, or after the group's story.
    void OnLetterSent(Ref<Data::LetterData::Letter> letter, bool hasStory, Ref<Config::StoryConfig::Row> story);
    void OnStoryEnd(const std::string& storyId);
    // On the way in from the sign-in, the newest reward letter that was shown before and is still unclaimed.
    void OnLoginToHome();
    // The newest reward letter still unclaimed, if it showed before or that is not asked: the letter of a room's last
    // mark is kept while the room finishes and shows first after a story of the next room.
    void ShowNewestRewardLetter(bool onlyShownBefore);
    void ShowLetter(Ref<Data::LetterData::Letter> letter);

    Ref<Data::LetterData::Letter> _afterStory;
    std::string _storyId;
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
