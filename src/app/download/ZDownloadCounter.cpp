/*
 * Measures download speed over a sliding window of recent records. RecordDownloadedLength adds
 * byte counts, and Update ages them, drops those older than the record interval and recomputes the
 * speed once per update interval. Changing either interval starts the measurement over.
 */
#include "app/download/ZDownloadCounter.h"

#include <algorithm>
#include <stdexcept>

namespace {

void CheckUpdateInterval(float value) {
    if (value <= 0)
        throw std::invalid_argument("Update interval is invalid.");
}

// A window of zero length would drop each record at the first update.
void CheckRecordInterval(float value) {
    if (value <= 0)
        throw std::invalid_argument("Record interval is invalid.");
}

} // namespace

ZDownloadCounter::ZDownloadCounter(float updateInterval, float recordInterval) {
    CheckUpdateInterval(updateInterval);
    CheckRecordInterval(recordInterval);
    m_UpdateInterval = updateInterval;
    m_RecordInterval = recordInterval;
    Reset();
}

float ZDownloadCounter::UpdateInterval() const {
    return m_UpdateInterval;
}

void ZDownloadCounter::SetUpdateInterval(float value) {
    // Checked before it is stored, so a rejected value leaves the interval and the records as they
    // were.
    CheckUpdateInterval(value);
    m_UpdateInterval = value;
    Reset();
}

float ZDownloadCounter::RecordInterval() const {
    return m_RecordInterval;
}

void ZDownloadCounter::SetRecordInterval(float value) {
    CheckRecordInterval(value);
    m_RecordInterval = value;
    Reset();
}

float ZDownloadCounter::CurrentSpeed() const {
    return m_CurrentSpeed;
}

void ZDownloadCounter::RecordDownloadedLength(int downloadedLength) {
    // A record of 0 bytes would add nothing to the sum but keep the clock in Update running.
    if (downloadedLength > 0)
        m_DownloadCounterNodes.push_back({downloadedLength, 0});
}

void ZDownloadCounter::Update(float elapseSeconds, float realElapseSeconds) {
    if (m_DownloadCounterNodes.empty())
        return;
    // The time the records cover, up to the full window. With a window of 10 seconds, 4000 bytes
    // after 2 seconds give 2000 per second, not 400.
    m_Accumulator = std::min(m_Accumulator + realElapseSeconds, m_RecordInterval);
    m_TimeLeft -= realElapseSeconds;
    for (ZDownloadCounterNode& node : m_DownloadCounterNodes)
        node.m_ElapseSeconds += realElapseSeconds;
    // Records are added at the back and age alike, so the expired ones are all at the front.
    while (!m_DownloadCounterNodes.empty() && m_DownloadCounterNodes.front().m_ElapseSeconds >= m_RecordInterval)
        m_DownloadCounterNodes.pop_front();
    if (m_DownloadCounterNodes.empty()) {
        // Brings the speed back to 0 and lets the next record be measured at the first update
        // after it.
        Reset();
        return;
    }
    if (m_TimeLeft > 0)
        return;
    long long bytes = 0;
    for (const ZDownloadCounterNode& node : m_DownloadCounterNodes)
        bytes += node.m_DownloadedLength;
    m_CurrentSpeed = m_Accumulator > 0 ? static_cast<float>(bytes) / m_Accumulator : 0;
    // Adding keeps the overshoot: with an interval of 1 and -0.25 left, the next computation is
    // due in 0.75 seconds.
    m_TimeLeft += m_UpdateInterval;
}

void ZDownloadCounter::Reset() {
    m_DownloadCounterNodes.clear();
    m_CurrentSpeed = 0;
    m_Accumulator = 0;
    m_TimeLeft = 0;
}

void ZDownloadCounter::Shutdown() {
    Reset();
}
