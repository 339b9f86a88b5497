/*
 * Puts a single front on a pool of download agents. A request is checked, wrapped in a task and
 * queued, and Update drives the pool, which matches tasks with free agents. Agents report back
 * through the four private handlers, which feed the speed counter and pass the news on as the
 * manager's own events. An agent must be added before the first download. The flush size and
 * timeout held here are only defaults for new tasks.
 */
#include "app/download/ZDownloadManager.h"

#include "platform/base/Service.h"

#include <stdexcept>

namespace {

// The speed is recomputed once per second over the last 30 seconds. If 60,000,000 bytes arrived in
// a full window, the speed reads 2,000,000 bytes per second.
constexpr float counterUpdateInterval = 1;
constexpr float counterRecordInterval = 30;
// This is 1,048,576 bytes. A smaller value flushes the file more often.
constexpr int defaultFlushSize = 1024 * 1024;
// In seconds, and measured without progress, so a slow download that keeps moving may take much
// longer than this.
constexpr float defaultTimeout = 30;

} // namespace

ZDownloadManager::ZDownloadManager()
    : m_DownloadCounter(counterUpdateInterval, counterRecordInterval),
      m_FlushSize(defaultFlushSize),
      m_Timeout(defaultTimeout) {}

// The constructor is public, so a manager can also be made directly. It would have its own pool,
// counter and events, and share only the serial ids with this one.
ZDownloadManager& ZDownloadManager::Instance() {
    return Service<ZDownloadManager>();
}

// The handlers are attached before the agent enters the pool, so no report of its first task can
// be missed.
void ZDownloadManager::AddDownloadAgentHelper(Handle<ZDownloadAgentHelperBase> downloadAgentHelper) {
    const auto agent = MakeRef<ZDownloadAgent>(std::move(downloadAgentHelper));
    agent->DownloadAgentStart.AddListener({this, &ZDownloadManager::OnDownloadAgentStart});
    agent->DownloadAgentUpdate.AddListener({this, &ZDownloadManager::OnDownloadAgentUpdate});
    agent->DownloadAgentSuccess.AddListener({this, &ZDownloadManager::OnDownloadAgentSuccess});
    agent->DownloadAgentFailure.AddListener({this, &ZDownloadManager::OnDownloadAgentFailure});
    m_TaskPool.AddAgent(agent);
}

// The checks come before the task is made, so a refused request throws without using up a serial
// id. Without an agent nothing could ever run the task, hence the third check.
int ZDownloadManager::AddDownload(const std::string& downloadPath, const std::string& downloadUri, int priority,
                                  std::any userData) {
    if (downloadPath.empty())
        throw std::invalid_argument("Download path is invalid.");
    if (downloadUri.empty())
        throw std::invalid_argument("Download uri is invalid.");
    if (TotalAgentCount() <= 0)
        throw std::logic_error("You must add download agent first.");
    // The task takes its own copy of the current flush size and timeout. Later calls to the
    // setters leave it as it is.
    const auto task =
        MakeRef<ZDownloadTask>(downloadPath, downloadUri, priority, m_FlushSize, m_Timeout, std::move(userData));
    m_TaskPool.AddTask(task);
    return task->SerialId();
}

// An int as third argument selects the other overload and is taken as the priority: a call with 5
// means priority 5. To pass a number as user data here, wrap it in std::any first.
int ZDownloadManager::AddDownload(const std::string& downloadPath, const std::string& downloadUri, std::any userData) {
    return AddDownload(downloadPath, downloadUri, 0, std::move(userData));
}

bool ZDownloadManager::RemoveDownload(int serialId) {
    return m_TaskPool.RemoveTask(serialId) != nullptr;
}

void ZDownloadManager::RemoveAllDownload() {
    m_TaskPool.RemoveAllTasks();
}

Ref<ZDownloadTask> ZDownloadManager::GetWorkTaskForSerialId(int serialId) const {
    return m_TaskPool.GetWorkTaskForSerialId(serialId);
}

Ref<ZDownloadTask> ZDownloadManager::GetWaitTaskForSerialId(int serialId) const {
    return m_TaskPool.GetWaitTaskForSerialId(serialId);
}

Ref<ZDownloadTask> ZDownloadManager::GetTaskForSerialId(int serialId) const {
    return m_TaskPool.GetTaskForSerialId(serialId);
}

// The pool runs first, so the bytes its agents report in this frame are already recorded when the
// counter decides whether to recompute.
void ZDownloadManager::Update(float elapseSeconds, float realElapseSeconds) {
    m_TaskPool.Update(elapseSeconds, realElapseSeconds);
    m_DownloadCounter.Update(elapseSeconds, realElapseSeconds);
}

// The pool stops before the counter, because its agents are what feeds the counter.
void ZDownloadManager::Shutdown() {
    m_TaskPool.Shutdown();
    m_DownloadCounter.Shutdown();
}

int ZDownloadManager::TotalAgentCount() const {
    return m_TaskPool.TotalAgentCount();
}

int ZDownloadManager::FreeAgentCount() const {
    return m_TaskPool.FreeAgentCount();
}

int ZDownloadManager::WorkingAgentCount() const {
    return m_TaskPool.WorkingAgentCount();
}

int ZDownloadManager::WaitingTaskCount() const {
    return m_TaskPool.WaitingTaskCount();
}

int ZDownloadManager::FlushSize() const {
    return m_FlushSize;
}

void ZDownloadManager::SetFlushSize(int value) {
    m_FlushSize = value;
}

float ZDownloadManager::Timeout() const {
    return m_Timeout;
}

void ZDownloadManager::SetTimeout(float value) {
    m_Timeout = value;
}

float ZDownloadManager::CurrentSpeed() const {
    return m_DownloadCounter.CurrentSpeed();
}

// The events are public members as well, so a listener added through this method can also be
// removed on DownloadStart directly.
void ZDownloadManager::AddDownloadStart(DownloadEvent::Listener handler) {
    DownloadStart.AddListener(std::move(handler));
}

void ZDownloadManager::RemoveDownloadStart(const DownloadEvent::Listener& handler) {
    DownloadStart.RemoveListener(handler);
}

void ZDownloadManager::AddDownloadUpdate(DownloadEvent::Listener handler) {
    DownloadUpdate.AddListener(std::move(handler));
}

void ZDownloadManager::RemoveDownloadUpdate(const DownloadEvent::Listener& handler) {
    DownloadUpdate.RemoveListener(handler);
}

void ZDownloadManager::AddDownloadSuccess(DownloadEvent::Listener handler) {
    DownloadSuccess.AddListener(std::move(handler));
}

void ZDownloadManager::RemoveDownloadSuccess(const DownloadEvent::Listener& handler) {
    DownloadSuccess.RemoveListener(handler);
}

void ZDownloadManager::AddDownloadFailure(DownloadEvent::Listener handler) {
    DownloadFailure.AddListener(std::move(handler));
}

void ZDownloadManager::RemoveDownloadFailure(const DownloadEvent::Listener& handler) {
    DownloadFailure.RemoveListener(handler);
}

// The agent must still hold its task, which is read without a check. Path, address and user data
// are copied, so a listener may keep the arguments after the task has gone. ErrorMessage stays
// empty.
ZDownloadEventArgs ZDownloadManager::EventArgsOf(const ZDownloadAgent& agent, float progress) {
    const Ref<ZDownloadTask> task = agent.Task();
    return {.SerialId = task->SerialId(),
            .DownloadPath = task->DownloadPath(),
            .DownloadUri = task->DownloadUri(),
            .CurrentLength = agent.CurrentLength(),
            .DownloadProgress = progress,
            .UserData = task->UserData()};
}

// Testing for listeners first saves the copies that EventArgsOf makes.
void ZDownloadManager::OnDownloadAgentStart(ZDownloadAgent* sender, float progress) {
    if (DownloadStart.HasListeners())
        DownloadStart.Dispatch(this, EventArgsOf(*sender, progress));
}

void ZDownloadManager::OnDownloadAgentUpdate(ZDownloadAgent* sender, float progress, int deltaLength) {
    // Recorded before the listener test, so the speed is right even when nobody listens. The
    // counter adds these lengths up, so they must be increments: a file that stands at 1000 and
    // then at 2500 bytes reports 1000 and 1500.
    m_DownloadCounter.RecordDownloadedLength(deltaLength);
    if (DownloadUpdate.HasListeners())
        DownloadUpdate.Dispatch(this, EventArgsOf(*sender, progress));
}

void ZDownloadManager::OnDownloadAgentSuccess(ZDownloadAgent* sender, float progress, int deltaLength) {
    // The success report carries its own increment, which has to be counted here because no update
    // event follows for it.
    m_DownloadCounter.RecordDownloadedLength(deltaLength);
    if (DownloadSuccess.HasListeners())
        DownloadSuccess.Dispatch(this, EventArgsOf(*sender, progress));
}

// Failure adds nothing to the counter. The arguments are built here rather than by EventArgsOf, so
// length and progress keep their default of 0 whatever the agent had reached.
void ZDownloadManager::OnDownloadAgentFailure(ZDownloadAgent* sender, std::string errorMessage) {
    if (!DownloadFailure.HasListeners())
        return;
    const Ref<ZDownloadTask> task = sender->Task();
    DownloadFailure.Dispatch(this, {.SerialId = task->SerialId(),
                                    .DownloadPath = task->DownloadPath(),
                                    .DownloadUri = task->DownloadUri(),
                                    .UserData = task->UserData(),
                                    .ErrorMessage = std::move(errorMessage)});
}
