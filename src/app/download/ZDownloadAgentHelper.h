#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class HttpTransfer;

// What a transfer helper reports.
class ZDownloadAgentHelperEventArgs {
public:
    explicit ZDownloadAgentHelperEventArgs(std::string errorMessage);
    ZDownloadAgentHelperEventArgs(int length, std::shared_ptr<const std::string> bytes, float progress);
    ZDownloadAgentHelperEventArgs(float progress, Ref<HttpTransfer> request);
    explicit ZDownloadAgentHelperEventArgs(float progress);

    // The bytes delivered with the event; empty when none were.
    const std::shared_ptr<const std::string>& GetBytes() const;
    int DeliveredCount() const;

    // Bytes received by the transfer so far.
    int Length = 0;
    float DownloadProgress = 0;
    Ref<HttpTransfer> DownloadRequest;
    std::string ErrorMessage;
    // Where in the file the delivered bytes belong. A server may answer a request for the rest of a file with the
    // whole of it; its bytes then start the file afresh. -1: they continue what was asked for.
    int StartPosition = -1;

private:
    std::shared_ptr<const std::string> bytes;
};

class IDownloadAgentHelper;
using DownloadAgentHelperEvent = Signal<IDownloadAgentHelper*, const ZDownloadAgentHelperEventArgs&>;

// Performs the transfers of one download agent and reports progress, completion and errors.
class IDownloadAgentHelper {
public:
    virtual ~IDownloadAgentHelper() = default;

    virtual void AddDownloadAgentHelperUpdate(DownloadAgentHelperEvent::Listener handler) = 0;
    virtual void RemoveDownloadAgentHelperUpdate(const DownloadAgentHelperEvent::Listener& handler) = 0;
    virtual void AddDownloadAgentHelperComplete(DownloadAgentHelperEvent::Listener handler) = 0;
    virtual void RemoveDownloadAgentHelperComplete(const DownloadAgentHelperEvent::Listener& handler) = 0;
    virtual void AddDownloadAgentHelperError(DownloadAgentHelperEvent::Listener handler) = 0;
    virtual void RemoveDownloadAgentHelperError(const DownloadAgentHelperEvent::Listener& handler) = 0;

    // The whole file.
    virtual void Download(const std::string& downloadUri, const std::any& userData) = 0;
    // The file from a byte on.
    virtual void Download(const std::string& downloadUri, int fromPosition, const std::any& userData) = 0;
    // The bytes between two positions, both included.
    virtual void Download(const std::string& downloadUri, int fromPosition, int toPosition,
                          const std::any& userData) = 0;
    virtual void Download(const std::string& downloadUri, const std::array<uint8_t, 16>& hash,
                          const std::string& bundleName) = 0;
    // Drops the running transfer.
    virtual void Reset() = 0;
};

// A helper that lives on a scene object. Its download forms do nothing until a subclass gives them a body.
class ZDownloadAgentHelperBase : public Component, public IDownloadAgentHelper {
public:
    void Download(const std::string& downloadUri, const std::any& userData) override;
    void Download(const std::string& downloadUri, int fromPosition, const std::any& userData) override;
    void Download(const std::string& downloadUri, int fromPosition, int toPosition, const std::any& userData) override;
    void Download(const std::string& downloadUri, const std::array<uint8_t, 16>& hash,
                  const std::string& bundleName) override;
};

// Fetches with the platform's web requests, polled once per frame. The whole answer arrives with the completion
// event; only an answer with a success status completes, any other fails.
class ZDownloadWebRequestAgentHelper : public ZDownloadAgentHelperBase {
public:
    void AddDownloadAgentHelperUpdate(DownloadAgentHelperEvent::Listener handler) override;
    void RemoveDownloadAgentHelperUpdate(const DownloadAgentHelperEvent::Listener& handler) override;
    void AddDownloadAgentHelperComplete(DownloadAgentHelperEvent::Listener handler) override;
    void RemoveDownloadAgentHelperComplete(const DownloadAgentHelperEvent::Listener& handler) override;
    void AddDownloadAgentHelperError(DownloadAgentHelperEvent::Listener handler) override;
    void RemoveDownloadAgentHelperError(const DownloadAgentHelperEvent::Listener& handler) override;

    void Download(const std::string& downloadUri, const std::any& userData) override;
    void Download(const std::string& downloadUri, int fromPosition, const std::any& userData) override;
    void Download(const std::string& downloadUri, int fromPosition, int toPosition, const std::any& userData) override;
    void Reset() override;
    void Dispose();

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    bool HasAllHandlers() const;
    void Send(const std::string& downloadUri, int fromPosition, int toPosition);

    Ref<HttpTransfer> m_WebRequest;
    // Where the asked-for bytes begin in the file.
    int m_FromPosition = 0;
    int m_LastDownloadedSize = 0;
    bool m_Disposed = false;
    DownloadAgentHelperEvent m_DownloadAgentHelperUpdateEventHandler;
    DownloadAgentHelperEvent m_DownloadAgentHelperCompleteEventHandler;
    DownloadAgentHelperEvent m_DownloadAgentHelperErrorEventHandler;
};
