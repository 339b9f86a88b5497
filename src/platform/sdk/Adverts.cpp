/*
 * Wraps an advert request's answer in a placeholder for the presenter to draw. Without a
 * presenter, or while the last placeholder is unanswered, Show answers Failed in the next frame
 * instead.
 */
#include "platform/sdk/Adverts.h"

std::unique_ptr<Adverts> Adverts::MakeDefault() {
    return std::make_unique<PlaceholderAdverts>();
}

AdvertPlaceholder::AdvertPlaceholder(AdvertKind kind, std::string placement, Answer<AdvertOutcome> answer)
    : kind(kind), placement(std::move(placement)), answer(std::move(answer)) {}

void AdvertPlaceholder::Watch() {
    answer.Give(AdvertOutcome::Watched);
}

void AdvertPlaceholder::Close() {
    answer.Give(AdvertOutcome::Closed);
}

bool PlaceholderAdverts::IsReady(AdvertKind) const {
    const auto current = showing.lock();
    return presenter && (!current || current->IsAnswered());
}

void PlaceholderAdverts::Show(AdvertKind kind, std::string placement, Callback<void(AdvertOutcome)> done) {
    Answer<AdvertOutcome> answer(std::move(done), AdvertOutcome::Closed);
    if (!IsReady(kind))
        return answer.GiveLater(AdvertOutcome::Failed);
    auto advert = MakeRef<AdvertPlaceholder>(kind, std::move(placement), std::move(answer));
    // Held weakly, so a placeholder that its presenter drops answers Closed and no longer blocks
    // the next one.
    showing = advert;
    presenter->Present(std::move(advert));
}
