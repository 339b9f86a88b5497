#pragma once

#include "app/runtime/ZLogicBase.h"
#include "core/time/DateTime.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class ShowPopupData;
class ZUserData;

// Decides after each return home from a level whether to ask the player to rate the game, and remembers in the
// settings which builds ran, when the player declined and in which build the player agreed.
class ZRatingLogic : public ZLogicBase {
public:
    static constexpr std::string_view KEY_NEW_USER_RATING_DONE = "zrl.new.user.rating.done";
    static constexpr std::string_view KEY_RATING_VERSION = "zrl.rating.version";
    static constexpr std::string_view KEY_OWNED_VERSIONS = "zrl.owned.versions";
    static constexpr std::string_view KEY_DONT_RATE_IT_TIMESTAMP = "zrl.dont.rate.it.timestamp";
    static constexpr std::string_view KEY_RATED_VERSION = "zrl.rated.version";
    static constexpr int32_t INVALID_RATING_VERSION = -1;
    static constexpr int32_t INVALID_RATED_VERSION = -1;

    void registerEvents() override;

    bool isNewUser() const;
    bool newVersionUpdated() const;
    bool shouldRateForNewUser() const;
    bool shouldRateForNewVersion() const;
    bool hasRatedInThisVersion() const;
    bool ratingTimeCdPassed() const;
    const std::set<int32_t>& ownedBuildNumbers() const;

    void ShowRate(Action onSuccess = {});
    void RateIt();
    void SetNotNewPlayer();
    void SetRatingVersion();
    void SetRatedVersion();
    void SetDontRateItTimestamp();
    void DumpRateInfo();
    // The prompt decision on a return home from a level.
    void OnGameToHome();

    // Where popup requests go; the game context's popup queue by default.
    std::function<void(Ref<ShowPopupData>)> showPopup;

    // The stored form of a decline moment: UTC ticks with the top bit marking a local time.
    static int64_t EncodeLocalTime(DateTime local);
    static DateTime DecodeLocalTime(int64_t stored);
    static int32_t BuildNumber();

private:
    void HandleIsNewUser();
    void HandleRatingVersion();
    void HandleOwnedVersions();
    void HandleDontRateItTimestamp();
    void HandleRatedVersion();

    bool _isNewUser = true;
    int32_t _ratingVersion = INVALID_RATING_VERSION;
    std::set<int32_t> _ownedBuildNumbers;
    std::optional<DateTime> _dontRateItTimestamp;
    int32_t _ratedVersion = INVALID_RATED_VERSION;
};

// Sends a popup request to the game context's queue; logs when there is none.
void RequestPopup(Ref<ShowPopupData> request);
