/*
 * Connects the download manager to a scene: OnCreated subscribes the log handlers and passes on
 * the settings, and OnStarted builds the transfer helpers and hands them over. OnCreated has to
 * come first, because the helpers are added through Manager(), which throws while no manager is
 * set. The remaining public methods forward to the manager, which holds the tasks, counts and
 * speed. The component itself keeps only its settings and the root object of the helpers.
 */
#include "app/download/ZDownloadComponent.h"

#include "core/logs/ZLogger.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

constexpr const char* instanceRootName = "Download Agent Instances";

} // namespace

void ZDownloadComponent::OnCreated() {
    ZSingleton::OnCreated();
    m_DownloadManager = &ZDownloadManager::Instance();
    if (!m_DownloadManager) {
        ZLogger::Error("Download manager is invalid.");
        return;
    }
    // Subscribed before the helpers are added in OnStarted, so that downloads they carry out are
    // logged from their start event on.
    m_DownloadManager->AddDownloadStart({this, &ZDownloadComponent::OnDownloadStart});
    m_DownloadManager->AddDownloadUpdate({this, &ZDownloadComponent::OnDownloadUpdate});
    m_DownloadManager->AddDownloadSuccess({this, &ZDownloadComponent::OnDownloadSuccess});
    m_DownloadManager->AddDownloadFailure({this, &ZDownloadComponent::OnDownloadFailure});
    m_DownloadManager->SetFlushSize(m_FlushSize);
    m_DownloadManager->SetTimeout(m_Timeout);
}

void ZDownloadComponent::OnStarted() {
    // A root set beforehand is used as it is; otherwise one is made under this object with a scale
    // of 1.
    if (!m_InstanceRoot) {
        m_InstanceRoot = SceneObject::Create(instanceRootName, GetObject());
        m_InstanceRoot->localScale = {1, 1, 1};
    }
    // A count of 3 makes helpers 0, 1 and 2; zero or a negative count makes none. An agent runs
    // one task at a time, so the count limits how many downloads can run side by side on these
    // helpers.
    for (int index = 0; index < m_DownloadAgentHelperCount; ++index)
        AddDownloadAgentHelper(index);
}

void ZDownloadComponent::AddDownloadAgentHelper(int index) {
    const Handle<SceneObject> helperObject =
        SceneObject::Create(fmt::format("Download Agent Helper - {0}", index), m_InstanceRoot.Get());
    helperObject->localScale = {1, 1, 1};
    // The helper has to sit on a scene object because it polls its request in OnFrame.
    const Handle<ZDownloadWebRequestAgentHelper> helper = helperObject->AddComponent<ZDownloadWebRequestAgentHelper>();
    Manager().AddDownloadAgentHelper(helper);
}

// The single way to the manager for the methods below, so a call made before OnCreated ends in a
// clear exception instead of a null access.
ZDownloadManager& ZDownloadComponent::Manager() const {
    if (!m_DownloadManager)
        throw std::logic_error("Download manager is invalid.");
    return *m_DownloadManager;
}

int ZDownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri, int priority,
                                    std::any userData) {
    return Manager().AddDownload(downloadPath, downloadUri, priority, std::move(userData));
}

// Takes user data without a priority. The type of the third argument decides: a std::any comes
// here and gets priority 0, while a plain 5 matches the int of the other overload and becomes the
// priority. Numbers meant as user data therefore have to be wrapped in std::any.
int ZDownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                    std::any userData) {
    return Manager().AddDownload(downloadPath, downloadUri, DefaultPriority, std::move(userData));
}

bool ZDownloadComponent::RemoveDownload(int serialId) {
    return Manager().RemoveDownload(serialId);
}

void ZDownloadComponent::RemoveAllDownload() {
    Manager().RemoveAllDownload();
}

int ZDownloadComponent::TotalAgentCount() const {
    return Manager().TotalAgentCount();
}

int ZDownloadComponent::FreeAgentCount() const {
    return Manager().FreeAgentCount();
}

int ZDownloadComponent::WorkingAgentCount() const {
    return Manager().WorkingAgentCount();
}

int ZDownloadComponent::WaitingTaskCount() const {
    return Manager().WaitingTaskCount();
}

float ZDownloadComponent::CurrentSpeed() const {
    return Manager().CurrentSpeed();
}

float ZDownloadComponent::Timeout() const {
    return Manager().Timeout();
}

// The field is set before Manager() can throw, so a value given too early is still passed on by
// OnCreated. Writing m_Timeout directly after OnCreated does not reach the manager, and Timeout()
// reads the manager's value, not the field.
void ZDownloadComponent::SetTimeout(float value) {
    m_Timeout = value;
    Manager().SetTimeout(value);
}

int ZDownloadComponent::FlushSize() const {
    return Manager().FlushSize();
}

// Follows the same order as SetTimeout: the field first, then the manager.
void ZDownloadComponent::SetFlushSize(int value) {
    m_FlushSize = value;
    Manager().SetFlushSize(value);
}

void ZDownloadComponent::OnDownloadStart(ZDownloadManager* sender, const ZDownloadEventArgs& e) {
    ZLogger::Info("Download Start, download serial id '{0}', download path '{1}', download uri '{2}',currentLength "
                  "'{3}' progress '{4}'.",
                  {e.SerialId, e.DownloadPath, e.DownloadUri, e.CurrentLength, e.DownloadProgress});
}

// Writes a line for each update event, so long downloads fill the log at the rate at which
// progress is reported.
void ZDownloadComponent::OnDownloadUpdate(ZDownloadManager* sender, const ZDownloadEventArgs& e) {
    ZLogger::Info("Download update, download serial id '{0}', download path '{1}', download uri '{2}',currentLength "
                  "'{3}' progress '{4}'.",
                  {e.SerialId, e.DownloadPath, e.DownloadUri, e.CurrentLength, e.DownloadProgress});
}

void ZDownloadComponent::OnDownloadSuccess(ZDownloadManager* sender, const ZDownloadEventArgs& e) {
    ZLogger::Info("Download sucess, download serial id '{0}', download path '{1}', download uri '{2}',currentLength "
                  "'{3}' progress '{4}'.",
                  {e.SerialId, e.DownloadPath, e.DownloadUri, e.CurrentLength, e.DownloadProgress});
}

// Logged as a warning, with the error message in place of length and progress.
void ZDownloadComponent::OnDownloadFailure(ZDownloadManager* sender, const ZDownloadEventArgs& e) {
    ZLogger::Warn("Download failure, download serial id '{0}', download path '{1}', download uri '{2}', error "
                  "message '{3}'.",
                  {e.SerialId, e.DownloadPath, e.DownloadUri, e.ErrorMessage});
}
