/*
 * Logs a purchase step and builds its analytics event; the log line has to come first, because the
 * three strings are moved into the event after it.
 */
#include "events/Analytics.h"
#include "platform/base/Log.h"

#include <fmt/format.h>

EventPtr<GameEvents::ZGB_SendIapStepBi> GameEvents::ZGB_SendIapStepBi::Create(std::string step, std::string productId,
                                                                              std::string transactionId) {
    Log::Info(fmt::format("IAP >> step {}, {}, {}", step, productId, transactionId));
    EventPtr<ZGB_SendIapStepBi> event = ZGameEventBase::Create();
    event->step = std::move(step);
    event->productId = std::move(productId);
    event->transactionId = std::move(transactionId);
    return event;
}
