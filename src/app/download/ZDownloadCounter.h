#pragma once

#include <deque>

// Measures download speed: the bytes delivered within the record interval, divided by the time measured (at most
// that interval), recomputed every update interval. Real time only.
class ZDownloadCounter {
public:
    ZDownloadCounter(float updateInterval, float recordInterval);

    float UpdateInterval() const;
    void SetUpdateInterval(float value);
    float RecordInterval() const;
    void SetRecordInterval(float value);
    // Bytes per second.
    float CurrentSpeed() const;

    void RecordDownloadedLength(int downloadedLength);
    void Update(float elapseSeconds, float realElapseSeconds);
    void Reset();
    void Shutdown();

private:
    struct ZDownloadCounterNode {
        int m_DownloadedLength = 0;
        float m_ElapseSeconds = 0;
    };

    std::deque<ZDownloadCounterNode> m_DownloadCounterNodes;
    float m_UpdateInterval = 0;
    float m_RecordInterval = 0;
    float m_CurrentSpeed = 0;
    float m_Accumulator = 0;
    float m_TimeLeft = 0;
};
