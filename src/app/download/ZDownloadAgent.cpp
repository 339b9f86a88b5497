/*
 * Carries one task from its partial file to the finished target, driven by the helper's events.
 * Start opens the file and asks the helper for the missing bytes; update and completion events
 * then pass through RestartIfWhole and SaveBytes, and completion compares the lengths before the
 * rename. Errors met while a task runs, time-outs included, end in Fail. The task's Status is the
 * gate: once it is no longer Doing, late events and updates are ignored. Initialize has to run
 * before Start, because the web request helper sends nothing until its three events have
 * listeners.
 */
#include "app/download/ZDownloadAgent.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// errno keeps its old value until something overwrites it, so callers set it to 0 before the file
// work; a failure that leaves it at 0 gets the general text.
std::string SystemError() {
    return errno != 0 ? std::strerror(errno) : "the file cannot be written";
}

} // namespace

ZDownloadAgent::ZDownloadAgent(Handle<ZDownloadAgentHelperBase> downloadAgentHelper)
    : m_Helper(std::move(downloadAgentHelper)) {
    if (!m_Helper)
        throw std::invalid_argument("Download agent helper is invalid.");
}

ZDownloadAgent::~ZDownloadAgent() {
    Dispose();
}

Ref<ZDownloadTask> ZDownloadAgent::Task() const {
    return m_Task;
}

float ZDownloadAgent::WaitTime() const {
    return m_WaitTime;
}

int ZDownloadAgent::StartLength() const {
    return m_StartLength;
}

int ZDownloadAgent::DownloadedLength() const {
    return m_DownloadedLength;
}

// The position in the file that the helper's report amounts to. It runs ahead of SavedLength while
// updates report a length without delivering bytes.
int ZDownloadAgent::CurrentLength() const {
    return m_StartLength + m_DownloadedLength;
}

int ZDownloadAgent::SavedLength() const {
    return m_SavedLength;
}

void ZDownloadAgent::Initialize() {
    m_Helper->AddDownloadAgentHelperUpdate({this, &ZDownloadAgent::OnDownloadAgentHelperUpdate});
    m_Helper->AddDownloadAgentHelperComplete({this, &ZDownloadAgent::OnDownloadAgentHelperComplete});
    m_Helper->AddDownloadAgentHelperError({this, &ZDownloadAgent::OnDownloadAgentHelperError});
}

// The pairs have to match those given in Initialize; a listener left behind would still point at
// this agent.
void ZDownloadAgent::Shutdown() {
    Dispose();
    if (!m_Helper)
        return;
    m_Helper->RemoveDownloadAgentHelperUpdate({this, &ZDownloadAgent::OnDownloadAgentHelperUpdate});
    m_Helper->RemoveDownloadAgentHelperComplete({this, &ZDownloadAgent::OnDownloadAgentHelperComplete});
    m_Helper->RemoveDownloadAgentHelperError({this, &ZDownloadAgent::OnDownloadAgentHelperError});
}

std::string ZDownloadAgent::TemporaryPath() const {
    return fmt::format("{0}.download", m_Task->DownloadPath());
}

void ZDownloadAgent::Start(Ref<ZDownloadTask> task) {
    if (!task)
        throw std::invalid_argument("Task is invalid.");
    m_Task = std::move(task);
    m_Task->Status = ZTaskStatus::Doing;
    int startLength = 0;
    try {
        const fs::path temporary = TemporaryPath();
        errno = 0;
        // A partial file of 400 bytes is opened for appending and makes startLength 400; without
        // one, the target's folder is made if needed and a new file starts at 0.
        if (fs::exists(temporary)) {
            startLength = static_cast<int>(fs::file_size(temporary));
            m_FileStream.open(temporary, std::ios::binary | std::ios::app);
        } else {
            const fs::path folder = fs::path(m_Task->DownloadPath()).parent_path();
            if (!folder.empty() && !fs::exists(folder))
                fs::create_directories(folder);
            m_FileStream.open(temporary, std::ios::binary | std::ios::trunc);
        }
        if (!m_FileStream)
            throw std::runtime_error(SystemError());
    } catch (const std::exception& failure) {
        // The start event has not gone out yet, so listeners hear of this failure without a start
        // before it.
        Fail(failure.what());
        return;
    }
    m_SavedLength = startLength;
    m_StartLength = startLength;
    m_DownloadedLength = 0;
    DownloadAgentStart.Dispatch(this, 0.0f);
    // A start listener may have stopped the task, and Reset clears m_Task; no transfer may begin
    // then.
    if (!m_Task || m_Task->Status != ZTaskStatus::Doing)
        return;
    // An empty partial file has nothing to resume, so it too leads to a request for the whole
    // file.
    if (m_StartLength < 1)
        m_Helper->Download(m_Task->DownloadUri(), m_Task->UserData());
    else
        m_Helper->Download(m_Task->DownloadUri(), m_StartLength, m_Task->UserData());
}

void ZDownloadAgent::Update(float elapseSeconds, float realElapseSeconds) {
    if (!m_Task || m_Task->Status != ZTaskStatus::Doing)
        return;
    // Counts up between helper events, which set it back to 0. With a time-out of 30, a transfer
    // may last for minutes as long as no gap reaches 30 seconds.
    m_WaitTime += realElapseSeconds;
    if (m_WaitTime >= m_Task->Timeout())
        Fail("Timeout");
}

// The helper goes first, so that its transfer is dropped before the file closes and the task is
// let go. The task's status and done flag are left alone, as is the partial file on disk.
void ZDownloadAgent::Reset() {
    if (m_Helper)
        m_Helper->Reset();
    CloseFile();
    m_Task = Ref<ZDownloadTask>();
    m_WaitFlushSize = 0;
    m_WaitTime = 0;
    m_StartLength = 0;
    m_DownloadedLength = 0;
    m_SavedLength = 0;
}

void ZDownloadAgent::Dispose() {
    if (m_Disposed)
        return;
    CloseFile();
    m_Disposed = true;
}

void ZDownloadAgent::CloseFile() {
    if (m_FileStream.is_open())
        m_FileStream.close();
    // A failed open or write leaves error flags on the stream, even when no file is open; they
    // must not carry over to the next task.
    m_FileStream.clear();
}

// Has to run before SaveBytes. With 400 bytes on disk and a whole answer of 1000, plain appending
// would give 1400 saved against 400 + 1000 expected, and the check on completion would agree. If
// the reopening fails, the write in SaveBytes fails on the same stream and reports it.
void ZDownloadAgent::RestartIfWhole(const ZDownloadAgentHelperEventArgs& e) {
    if (e.StartPosition != 0 || m_StartLength < 1 || e.DeliveredCount() == 0)
        return;
    // Appending a whole file after its first part would pass every length check and still be wrong.
    CloseFile();
    m_FileStream.open(TemporaryPath(), std::ios::binary | std::ios::trunc);
    m_StartLength = 0;
    m_SavedLength = 0;
    m_WaitFlushSize = 0;
}

bool ZDownloadAgent::SaveBytes(const ZDownloadAgentHelperEventArgs& e) {
    const std::shared_ptr<const std::string>& bytes = e.GetBytes();
    if (!bytes || bytes->empty())
        return true;
    errno = 0;
    m_FileStream.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (m_FileStream) {
        const int count = static_cast<int>(bytes->size());
        m_WaitFlushSize += count;
        m_SavedLength += count;
        // Flushing waits until enough bytes have gathered: at a flush size of 1000, two pieces of
        // 600 cause one flush after the second. The stream is tested again below because the flush
        // can fail too.
        if (m_WaitFlushSize >= m_Task->FlushSize()) {
            m_FileStream.flush();
            m_WaitFlushSize = 0;
        }
    }
    if (!m_FileStream) {
        Fail(SystemError());
        return false;
    }
    return true;
}

void ZDownloadAgent::OnDownloadAgentHelperUpdate(IDownloadAgentHelper* sender, const ZDownloadAgentHelperEventArgs& e) {
    if (!m_Task || m_Task->Status != ZTaskStatus::Doing)
        return;
    m_WaitTime = 0;
    RestartIfWhole(e);
    if (!SaveBytes(e))
        return;
    m_DownloadedLength = e.Length;
    DownloadAgentUpdate.Dispatch(this, e.DownloadProgress, e.DeliveredCount());
}

void ZDownloadAgent::OnDownloadAgentHelperComplete(IDownloadAgentHelper* sender,
                                                   const ZDownloadAgentHelperEventArgs& e) {
    if (!m_Task || m_Task->Status != ZTaskStatus::Doing)
        return;
    m_WaitTime = 0;
    RestartIfWhole(e);
    if (!SaveBytes(e))
        return;
    m_DownloadedLength = e.Length;
    // A resumed file with 400 bytes on disk and 600 delivered has 1000 saved and 400 + 600
    // expected. Any difference means that bytes were reported but not written, so the target is
    // not touched.
    if (m_SavedLength != CurrentLength()) {
        Fail("Internal download error.");
        return;
    }
    m_Helper->Reset();
    // Closing writes out what the stream still buffers, so it has to come before the rename.
    CloseFile();
    try {
        const fs::path target = m_Task->DownloadPath();
        if (fs::exists(target))
            fs::remove(target);
        fs::rename(TemporaryPath(), target);
    } catch (const std::exception& failure) {
        Fail(failure.what());
        return;
    }
    m_Task->Status = ZTaskStatus::Done;
    // A success listener may reset the agent and clear m_Task, so the task is held here until done
    // is set, after the listeners have run.
    const Ref<ZDownloadTask> task = m_Task;
    DownloadAgentSuccess.Dispatch(this, e.DownloadProgress, e.DeliveredCount());
    task->done = true;
}

void ZDownloadAgent::OnDownloadAgentHelperError(IDownloadAgentHelper* sender, const ZDownloadAgentHelperEventArgs& e) {
    if (!m_Task || m_Task->Status != ZTaskStatus::Doing)
        return;
    Fail(e.ErrorMessage);
}

// Needs a current task. The status changes before the listeners run, so a helper event raised
// meanwhile is ignored; the local reference keeps the task alive if a listener resets the agent.
void ZDownloadAgent::Fail(const std::string& errorMessage) {
    if (m_Helper)
        m_Helper->Reset();
    CloseFile();
    m_Task->Status = ZTaskStatus::Error;
    const Ref<ZDownloadTask> task = m_Task;
    DownloadAgentFailure.Dispatch(this, errorMessage);
    task->done = true;
}
