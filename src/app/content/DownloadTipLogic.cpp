/*
 * Event registration calls GetEventComp and adds no handlers here.
 */
#include "app/content/DownloadTipLogic.h"

void DownloadTipLogic::registerEvents() {
    GetEventComp();
}
