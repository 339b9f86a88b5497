/*
 * Holds what one download needs, and draws its serial id from a counter shared by the whole
 * process. The getters return the values given at construction, apart from Done, which follows a
 * public flag.
 */
#include "app/download/ZDownloadTask.h"

#include "platform/base/Service.h"

namespace {

// The next serial id. Ids count up across every manager of the process and are never reused.
struct DownloadSerials {
    // The first task gets 0, so 0 is a valid id and cannot stand for no task.
    int s_Serial = 0;
};

} // namespace

ZDownloadTask::ZDownloadTask(std::string downloadPath, std::string downloadUri, int priority, int flushSize,
                             float timeout, std::any userData)
    : serialId(Service<DownloadSerials>().s_Serial++),
      priority(priority),
      downloadPath(std::move(downloadPath)),
      downloadUri(std::move(downloadUri)),
      flushSize(flushSize),
      timeout(timeout),
      userData(std::move(userData)) {}

int ZDownloadTask::SerialId() const {
    return serialId;
}

int ZDownloadTask::Priority() const {
    return priority;
}

// Nothing in this class sets the flag; whoever runs the task must.
bool ZDownloadTask::Done() const {
    return done;
}

const std::string& ZDownloadTask::DownloadPath() const {
    return downloadPath;
}

const std::string& ZDownloadTask::DownloadUri() const {
    return downloadUri;
}

int ZDownloadTask::FlushSize() const {
    return flushSize;
}

float ZDownloadTask::Timeout() const {
    return timeout;
}

const std::any& ZDownloadTask::UserData() const {
    return userData;
}
