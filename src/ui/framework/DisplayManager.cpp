/*
 * Names a borrower, which must not be null, by its run-time class.
 */
#include "ui/framework/DisplayManager.h"

std::string DisplayManager::Describe(const IDisplayBorrower* borrower) {
    return ShortTypeName(typeid(*borrower));
}
