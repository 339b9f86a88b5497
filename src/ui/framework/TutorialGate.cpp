/*
 * Answers for callbacks not yet set: no intro runs, and any tile is allowed.
 */
#include "ui/framework/TutorialGate.h"

bool TutorialGate::IsIntroRunning() const {
    return isIntroRunning && isIntroRunning();
}

bool TutorialGate::IsCoordValid(int itemId) const {
    return !isCoordValid || isCoordValid(itemId);
}
