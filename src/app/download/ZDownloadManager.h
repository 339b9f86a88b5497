#pragma once

#include "app/download/ZDownloadAgent.h"
#include "app/download/ZDownloadCounter.h"
#include "app/download/ZDownloadTask.h"
#include "core/ZTaskPool.h"
#include "platform/base/Signal.h"

#include <any>
#include <string>

class ZDownloadManager;

// What a download event reports. A failure fills the id, path, address, message and user data only.
struct ZDownloadEventArgs {
    int SerialId = 0;
    std::string DownloadPath;
    std::string DownloadUri;
    int CurrentLength = 0;
    float DownloadProgress = 0;
    std::any UserData;
    std::string ErrorMessage;
};

using DownloadEvent = Signal<ZDownloadManager*, const ZDownloadEventArgs&>;

// The front of the download service: queues files by path and address, runs them on pooled agents, higher
// priorities first, and reports their start, progress, success and failure. Process-wide. It does nothing between
// calls: its owner calls Update once per frame.
class ZDownloadManager : public Object {
public:
    ZDownloadManager();

    static ZDownloadManager& Instance();

    // Adds an agent that transfers through this helper.
    void AddDownloadAgentHelper(Handle<ZDownloadAgentHelperBase> downloadAgentHelper);

    // The serial id of the new task. It starts at the next Update that finds a free agent.
    int AddDownload(const std::string& downloadPath, const std::string& downloadUri, int priority = 0,
                    std::any userData = {});
    int AddDownload(const std::string& downloadPath, const std::string& downloadUri, std::any userData);
    // Stops a running task without an event, keeping its partial file. False when no task has the id.
    bool RemoveDownload(int serialId);
    void RemoveAllDownload();
    Ref<ZDownloadTask> GetWorkTaskForSerialId(int serialId) const;
    Ref<ZDownloadTask> GetWaitTaskForSerialId(int serialId) const;
    Ref<ZDownloadTask> GetTaskForSerialId(int serialId) const;

    void Update(float elapseSeconds, float realElapseSeconds);
    // Leaves the manager without agents.
    void Shutdown();

    int TotalAgentCount() const;
    int FreeAgentCount() const;
    int WorkingAgentCount() const;
    int WaitingTaskCount() const;
    // For tasks queued from now on.
    int FlushSize() const;
    void SetFlushSize(int value);
    float Timeout() const;
    void SetTimeout(float value);
    // Bytes per second.
    float CurrentSpeed() const;

    void AddDownloadStart(DownloadEvent::Listener handler);
    void RemoveDownloadStart(const DownloadEvent::Listener& handler);
    void AddDownloadUpdate(DownloadEvent::Listener handler);
    void RemoveDownloadUpdate(const DownloadEvent::Listener& handler);
    void AddDownloadSuccess(DownloadEvent::Listener handler);
    void RemoveDownloadSuccess(const DownloadEvent::Listener& handler);
    void AddDownloadFailure(DownloadEvent::Listener handler);
    void RemoveDownloadFailure(const DownloadEvent::Listener& handler);

    // The four events, each raised only when it has listeners.
    DownloadEvent DownloadStart;
    DownloadEvent DownloadUpdate;
    DownloadEvent DownloadSuccess;
    DownloadEvent DownloadFailure;

private:
    void OnDownloadAgentStart(ZDownloadAgent* sender, float progress);
    void OnDownloadAgentUpdate(ZDownloadAgent* sender, float progress, int deltaLength);
    void OnDownloadAgentSuccess(ZDownloadAgent* sender, float progress, int deltaLength);
    void OnDownloadAgentFailure(ZDownloadAgent* sender, std::string errorMessage);
    static ZDownloadEventArgs EventArgsOf(const ZDownloadAgent& agent, float progress);

    ZTaskPool<Ref<ZDownloadTask>> m_TaskPool;
    ZDownloadCounter m_DownloadCounter;
    int m_FlushSize;
    float m_Timeout;
};
