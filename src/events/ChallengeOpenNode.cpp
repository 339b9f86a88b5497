/*
 * Builds the event for opening a challenge node around its own copy of the node; a null node stays
 * null.
 */
#include "events/SideFeatures.h"
#include "live/ZChallengeNode.h"

EventPtr<GameEvents::ChallengeOpenNode> GameEvents::ChallengeOpenNode::Create(Ref<ZChallengeNode> node) {
    EventPtr<ChallengeOpenNode> event = ZGameEventBase::Create();
    event->node = node ? MakeRef<ZChallengeNode>(*node) : nullptr;
    return event;
}
