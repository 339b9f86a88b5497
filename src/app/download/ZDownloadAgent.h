#pragma once

#include "app/download/ZDownloadAgentHelper.h"
#include "app/download/ZDownloadTask.h"
#include "core/ZTaskPool.h"
#include "platform/base/Object.h"
#include "platform/base/Signal.h"

#include <fstream>
#include <string>

// Runs one download task at a time through its helper: writes what arrives into "<path>.download", gives up after
// the task's time-out without progress, and moves the finished file into place. A failed or stopped download keeps
// its partial file, so that the next task for the same path resumes from its length.
class ZDownloadAgent : public Object, public ITaskAgent<Ref<ZDownloadTask>> {
public:
    explicit ZDownloadAgent(Handle<ZDownloadAgentHelperBase> downloadAgentHelper);
    ~ZDownloadAgent() override;

    Ref<ZDownloadTask> Task() const override;
    // Real seconds since the helper last reported progress.
    float WaitTime() const;
    // Bytes in the partial file when the task started.
    int StartLength() const;
    // Bytes the helper reports for the current transfer.
    int DownloadedLength() const;
    int CurrentLength() const;
    // Bytes in the partial file now.
    int SavedLength() const;

    void Initialize() override;
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;
    void Start(Ref<ZDownloadTask> task) override;
    void Reset() override;
    void Dispose();

    // (agent, progress)
    Signal<ZDownloadAgent*, float> DownloadAgentStart;
    // (agent, progress, bytes the event delivered)
    Signal<ZDownloadAgent*, float, int> DownloadAgentUpdate;
    Signal<ZDownloadAgent*, float, int> DownloadAgentSuccess;
    // (agent, error message)
    Signal<ZDownloadAgent*, std::string> DownloadAgentFailure;

private:
    void OnDownloadAgentHelperUpdate(IDownloadAgentHelper* sender, const ZDownloadAgentHelperEventArgs& e);
    void OnDownloadAgentHelperComplete(IDownloadAgentHelper* sender, const ZDownloadAgentHelperEventArgs& e);
    void OnDownloadAgentHelperError(IDownloadAgentHelper* sender, const ZDownloadAgentHelperEventArgs& e);
    void Fail(const std::string& errorMessage);
    // False, after the error handling, when the bytes could not be written.
    bool SaveBytes(const ZDownloadAgentHelperEventArgs& e);
    // An answer that starts the file again replaces what the partial file held.
    void RestartIfWhole(const ZDownloadAgentHelperEventArgs& e);
    void CloseFile();
    std::string TemporaryPath() const;

    Handle<ZDownloadAgentHelperBase> m_Helper;
    Ref<ZDownloadTask> m_Task;
    std::ofstream m_FileStream;
    int m_WaitFlushSize = 0;
    float m_WaitTime = 0;
    int m_StartLength = 0;
    int m_DownloadedLength = 0;
    int m_SavedLength = 0;
    bool m_Disposed = false;
};
