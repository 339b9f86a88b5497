#pragma once

#include "app/runtime/ZLogicBase.h"

// The logic of the download tip window. It reacts to nothing yet, and the runtime root does not make it.
class DownloadTipLogic : public ZLogicBase {
public:
    void registerEvents() override;
};
