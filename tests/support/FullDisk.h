#pragma once

#include "platform/base/Log.h"

#include <sys/resource.h>

// Makes every write to a file fail, as a full disk does, while it exists: files can still be made, but not one byte
// goes into them. It lowers the process's file size limit, which holds for every user, root too, and ignores the
// signal that a write beyond it would raise. The log's lines are not printed meanwhile, since the standard error
// may be a file too; its observers still see them.
class FullDisk {
public:
    FullDisk();
    FullDisk(const FullDisk&) = delete;
    ~FullDisk();

private:
    rlimit before{};
    void (*signalBefore)(int) = nullptr;
    Log::Handler handlerBefore;
};
