#pragma once

#include "core/ZTaskPool.h"

#include <any>
#include <string>

enum class ZTaskStatus { Todo = -1, Start = 0, Doing = 1, Done = 2, Error = 3 };

// One file to fetch from an address into a local path. Everything but its state is fixed when it is made.
class ZDownloadTask : public ITask {
public:
    ZDownloadTask(std::string downloadPath, std::string downloadUri, int priority, int flushSize, float timeout,
                  std::any userData);

    int SerialId() const override;
    int Priority() const override;
    // The pool may take the agent back.
    bool Done() const override;

    const std::string& DownloadPath() const;
    const std::string& DownloadUri() const;
    // Written bytes after which the file is flushed.
    int FlushSize() const;
    // The longest time without progress, in seconds.
    float Timeout() const;
    // Handed back with every event.
    const std::any& UserData() const;

    ZTaskStatus Status = ZTaskStatus::Todo;
    bool done = false;

private:
    int serialId;
    int priority;
    std::string downloadPath;
    std::string downloadUri;
    int flushSize;
    float timeout;
    std::any userData;
};
