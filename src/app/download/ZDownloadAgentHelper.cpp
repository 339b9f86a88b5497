/*
 * Turns one web request at a time into the update, completion and error events that a download
 * agent listens to. The Download forms with a range or none all lead to Send, which starts the
 * request and remembers where its bytes begin. OnFrame then polls it, reporting growth while it
 * runs and exactly one ending when it is done. Reset and Dispose abort the request without raising
 * an event themselves.
 */
#include "app/download/ZDownloadAgentHelper.h"

#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"
#include "platform/net/Http.h"

#include <fmt/format.h>

#include <limits>

namespace {

// The answer to a request for part of a file.
constexpr int partialContentStatus = 206;
// One file is at most this long; the agent counts in 32-bit lengths.
constexpr int64_t largestFile = std::numeric_limits<int32_t>::max();
// The agent measures inactivity itself; the request only guards against a transfer that never ends.
constexpr float requestLifetime = 24 * 3600;

} // namespace

// The constructors leave StartPosition at -1; only the completion in OnFrame sets it.
ZDownloadAgentHelperEventArgs::ZDownloadAgentHelperEventArgs(std::string errorMessage)
    : ErrorMessage(std::move(errorMessage)) {}

ZDownloadAgentHelperEventArgs::ZDownloadAgentHelperEventArgs(int length, std::shared_ptr<const std::string> bytes,
                                                             float progress)
    : Length(length), DownloadProgress(progress), bytes(std::move(bytes)) {}

ZDownloadAgentHelperEventArgs::ZDownloadAgentHelperEventArgs(float progress, Ref<HttpTransfer> request)
    : DownloadProgress(progress), DownloadRequest(std::move(request)) {}

ZDownloadAgentHelperEventArgs::ZDownloadAgentHelperEventArgs(float progress) : DownloadProgress(progress) {}

const std::shared_ptr<const std::string>& ZDownloadAgentHelperEventArgs::GetBytes() const {
    return bytes;
}

// Differs from Length, which counts what the transfer has received: a progress event can have a
// Length of 5000 and deliver 0 bytes.
int ZDownloadAgentHelperEventArgs::DeliveredCount() const {
    return bytes ? static_cast<int>(bytes->size()) : 0;
}

void ZDownloadAgentHelperBase::Download(const std::string& downloadUri, const std::any& userData) {}

void ZDownloadAgentHelperBase::Download(const std::string& downloadUri, int fromPosition, const std::any& userData) {}

void ZDownloadAgentHelperBase::Download(const std::string& downloadUri, int fromPosition, int toPosition,
                                        const std::any& userData) {}

// The web request helper overrides the other three forms but not this one, so calling it there
// starts no transfer and raises no event.
void ZDownloadAgentHelperBase::Download(const std::string& downloadUri, const std::array<uint8_t, 16>& hash,
                                        const std::string& bundleName) {}

void ZDownloadWebRequestAgentHelper::AddDownloadAgentHelperUpdate(DownloadAgentHelperEvent::Listener handler) {
    m_DownloadAgentHelperUpdateEventHandler.AddListener(std::move(handler));
}

void ZDownloadWebRequestAgentHelper::RemoveDownloadAgentHelperUpdate(
    const DownloadAgentHelperEvent::Listener& handler) {
    m_DownloadAgentHelperUpdateEventHandler.RemoveListener(handler);
}

void ZDownloadWebRequestAgentHelper::AddDownloadAgentHelperComplete(DownloadAgentHelperEvent::Listener handler) {
    m_DownloadAgentHelperCompleteEventHandler.AddListener(std::move(handler));
}

void ZDownloadWebRequestAgentHelper::RemoveDownloadAgentHelperComplete(
    const DownloadAgentHelperEvent::Listener& handler) {
    m_DownloadAgentHelperCompleteEventHandler.RemoveListener(handler);
}

void ZDownloadWebRequestAgentHelper::AddDownloadAgentHelperError(DownloadAgentHelperEvent::Listener handler) {
    m_DownloadAgentHelperErrorEventHandler.AddListener(std::move(handler));
}

void ZDownloadWebRequestAgentHelper::RemoveDownloadAgentHelperError(const DownloadAgentHelperEvent::Listener& handler) {
    m_DownloadAgentHelperErrorEventHandler.RemoveListener(handler);
}

// With a listener missing, a transfer could end without anyone hearing of it, so Send refuses to
// start one.
bool ZDownloadWebRequestAgentHelper::HasAllHandlers() const {
    return m_DownloadAgentHelperUpdateEventHandler.HasListeners() &&
           m_DownloadAgentHelperCompleteEventHandler.HasListeners() &&
           m_DownloadAgentHelperErrorEventHandler.HasListeners();
}

// -1 stands for an open bound, so this asks for no range at all.
void ZDownloadWebRequestAgentHelper::Download(const std::string& downloadUri, const std::any& userData) {
    Send(downloadUri, -1, -1);
}

void ZDownloadWebRequestAgentHelper::Download(const std::string& downloadUri, int fromPosition,
                                              const std::any& userData) {
    Send(downloadUri, fromPosition, -1);
}

void ZDownloadWebRequestAgentHelper::Download(const std::string& downloadUri, int fromPosition, int toPosition,
                                              const std::any& userData) {
    Send(downloadUri, fromPosition, toPosition);
}

void ZDownloadWebRequestAgentHelper::Send(const std::string& downloadUri, int fromPosition, int toPosition) {
    // Only the log tells of this: no request is made and no error event is raised.
    if (!HasAllHandlers()) {
        ZLogger::Error("Download agent helper handler is invalid.");
        return;
    }
    // The content host serves its files itself; an answer that points elsewhere fails.
    HttpRequest request{
        .url = downloadUri, .timeout = requestLifetime, .maxBytes = largestFile, .followRedirects = false};
    request.rangeStart = fromPosition;
    // An end counts only together with a start, so a toPosition without a valid fromPosition is
    // dropped.
    request.rangeEnd = fromPosition >= 0 ? toPosition : -1;
    // Kept for the completion event. A request from byte 400 stores 400; one without a range,
    // passed as -1, stores 0.
    m_FromPosition = std::max(fromPosition, 0);
    m_LastDownloadedSize = 0;
    m_WebRequest = Service<Http>().Send(std::move(request));
}

void ZDownloadWebRequestAgentHelper::OnFrame() {
    if (!m_WebRequest)
        return;
    // Held locally because a listener may call Reset, which clears the member.
    const Ref<HttpTransfer> request = m_WebRequest;
    const int received = static_cast<int>(request->ReceivedBytes());
    if (!request->IsDone()) {
        // Only growth is reported. A stalled transfer stays silent, which lets the agent's wait
        // time run up to its time-out. No bytes go with the event, since the body is handed over
        // whole at the end.
        if (received > m_LastDownloadedSize) {
            m_LastDownloadedSize = received;
            m_DownloadAgentHelperUpdateEventHandler.Dispatch(
                this, ZDownloadAgentHelperEventArgs(received, nullptr, request->Progress()));
        }
        return;
    }
    // Cleared before any ending is dispatched, so the next frame cannot report it twice, and a
    // listener that starts a new download does not have its request wiped afterwards.
    m_WebRequest = Ref<HttpTransfer>();
    // Neither a lost connection nor an error page is the file: the target must stay as it was.
    if (!request->Succeeded()) {
        // Status 0 means that no HTTP answer came, so the transfer's own error text is used;
        // otherwise the text is of the form "HTTP status 404".
        const std::string error =
            request->Status() == 0 ? request->Error() : fmt::format("HTTP status {}", request->Status());
        m_DownloadAgentHelperErrorEventHandler.Dispatch(this, ZDownloadAgentHelperEventArgs(error));
        return;
    }
    // A shared copy, so that listeners can keep the bytes after the request is gone.
    auto body = std::make_shared<const std::string>(request->Body());
    // The length is that of this answer, not of the file: resuming a 1000-byte file at 400 gives
    // 600, to which the agent adds its start length.
    ZDownloadAgentHelperEventArgs args(static_cast<int>(body->size()), body, 1.0f);
    args.DownloadRequest = request;
    // After a request from byte 400, status 206 gives 400 and the agent appends. Another success
    // status, such as 200, means the server sent the file from its beginning; 0 then makes the
    // agent throw its partial file away first.
    args.StartPosition = request->Status() == partialContentStatus ? m_FromPosition : 0;
    m_DownloadAgentHelperCompleteEventHandler.Dispatch(this, args);
}

// Does nothing harmful when idle, so the agent can call it after a completion as well.
// m_FromPosition may stay, as Send sets it anew.
void ZDownloadWebRequestAgentHelper::Reset() {
    if (m_WebRequest)
        m_WebRequest->Abort();
    m_WebRequest = Ref<HttpTransfer>();
    m_LastDownloadedSize = 0;
}

void ZDownloadWebRequestAgentHelper::Dispose() {
    if (m_Disposed)
        return;
    m_Disposed = true;
    if (m_WebRequest)
        m_WebRequest->Abort();
    m_WebRequest = Ref<HttpTransfer>();
}

// Stops a running request together with the scene object, since nothing would poll it any more.
void ZDownloadWebRequestAgentHelper::OnDestroyed() {
    Dispose();
}
