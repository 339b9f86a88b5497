#pragma once

#include "app/download/ZDownloadManager.h"
#include "core/ZSingleton.h"

#include <any>
#include <string>

class SceneObject;

// Sets the download service up in a scene: configures the manager, makes its transfer helpers as child objects and
// logs every download event. It does not drive the manager; whoever uses the service calls ZDownloadManager::Update.
class ZDownloadComponent : public ZSingleton<ZDownloadComponent> {
public:
    static constexpr int DefaultPriority = 0;

    int AddDownload(const std::string& downloadPath, const std::string& downloadUri, int priority = DefaultPriority,
                    std::any userData = {});
    int AddDownload(const std::string& downloadPath, const std::string& downloadUri, std::any userData);
    bool RemoveDownload(int serialId);
    void RemoveAllDownload();

    int TotalAgentCount() const;
    int FreeAgentCount() const;
    int WorkingAgentCount() const;
    int WaitingTaskCount() const;
    float CurrentSpeed() const;
    float Timeout() const;
    void SetTimeout(float value);
    int FlushSize() const;
    void SetFlushSize(int value);

    // Set on the object before the component first runs.
    Handle<SceneObject> m_InstanceRoot;
    int m_DownloadAgentHelperCount = 3;
    float m_Timeout = 30;
    int m_FlushSize = 1024 * 1024;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    void AddDownloadAgentHelper(int index);
    void OnDownloadStart(ZDownloadManager* sender, const ZDownloadEventArgs& e);
    void OnDownloadUpdate(ZDownloadManager* sender, const ZDownloadEventArgs& e);
    void OnDownloadSuccess(ZDownloadManager* sender, const ZDownloadEventArgs& e);
    void OnDownloadFailure(ZDownloadManager* sender, const ZDownloadEventArgs& e);
    ZDownloadManager& Manager() const;

    Handle<ZDownloadManager> m_DownloadManager;
};
