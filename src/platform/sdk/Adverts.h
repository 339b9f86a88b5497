#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/sdk/Answer.h"

#include <memory>
#include <string>

enum class AdvertKind { Rewarded, Interstitial };

// Watched means a rewarded advert earned its reward.
enum class AdvertOutcome { Watched, Closed, Failed };

// The advert network. A service; on the desktop, PlaceholderAdverts.
class Adverts {
public:
    static std::unique_ptr<Adverts> MakeDefault();
    virtual ~Adverts() = default;

    virtual bool IsReady(AdvertKind kind) const = 0;
    virtual void Show(AdvertKind kind, std::string placement, Callback<void(AdvertOutcome)> done) = 0;
};

// The desktop's stand-in for an advert: a short pause that the player watches to its end or closes. The first choice
// answers; dropping it without one counts as closed.
class AdvertPlaceholder {
public:
    static constexpr float duration = 3;

    AdvertPlaceholder(AdvertKind kind, std::string placement, Answer<AdvertOutcome> answer);

    AdvertKind Kind() const { return kind; }
    const std::string& Placement() const { return placement; }
    void Watch();
    void Close();
    bool IsAnswered() const { return answer.IsGiven(); }

private:
    AdvertKind kind;
    std::string placement;
    Answer<AdvertOutcome> answer;
};

// Draws a placeholder and passes the player's choice on to it.
class AdvertPresenter {
public:
    virtual ~AdvertPresenter() = default;
    virtual void Present(Ref<AdvertPlaceholder> advert) = 0;
};

// Always ready once the UI can draw placeholders; one advert at a time.
class PlaceholderAdverts : public Adverts {
public:
    bool IsReady(AdvertKind kind) const override;
    void Show(AdvertKind kind, std::string placement, Callback<void(AdvertOutcome)> done) override;

    void SetPresenter(std::shared_ptr<AdvertPresenter> value) { presenter = std::move(value); }
    bool HasPresenter() const { return presenter != nullptr; }

private:
    std::shared_ptr<AdvertPresenter> presenter;
    std::weak_ptr<AdvertPlaceholder> showing;
};
