#pragma once

#include "platform/base/Ref.h"

#include <list>
#include <stdexcept>
#include <vector>

// A task that a pool's agents run. Higher priorities run first.
class ITask {
public:
    virtual ~ITask() = default;
    virtual int SerialId() const = 0;
    virtual int Priority() const = 0;
    virtual bool Done() const = 0;
};

// Runs one task at a time for a ZTaskPool. T is a Ref of the task class.
template <class T>
class ITaskAgent {
public:
    virtual ~ITaskAgent() = default;
    // The task being run; empty when idle.
    virtual T Task() const = 0;
    virtual void Initialize() = 0;
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Shutdown() = 0;
    virtual void Start(T task) = 0;
    // Leaves the agent idle.
    virtual void Reset() = 0;
};

// Agents that run prioritised tasks, advanced by its owner once per frame.
template <class T>
class ZTaskPool {
public:
    using Agent = Ref<ITaskAgent<T>>;

    int TotalAgentCount() const { return FreeAgentCount() + WorkingAgentCount(); }
    int FreeAgentCount() const { return static_cast<int>(m_FreeAgents.size()); }
    int WorkingAgentCount() const { return static_cast<int>(m_WorkingAgents.size()); }
    int WaitingTaskCount() const { return static_cast<int>(m_WaitingTasks.size()); }

    void AddAgent(Agent agent) {
        if (!agent)
            throw std::invalid_argument("Task agent is invalid.");
        agent->Initialize();
        m_FreeAgents.push_back(std::move(agent));
    }

    // Before the first waiting task of a lower priority: equal priorities run in the order added.
    void AddTask(T task) {
        auto before = m_WaitingTasks.begin();
        while (before != m_WaitingTasks.end() && (*before)->Priority() >= task->Priority())
            ++before;
        m_WaitingTasks.insert(before, std::move(task));
    }

    // The removed task, waiting or running; empty when no task has the id.
    T RemoveTask(int serialId) {
        for (auto task = m_WaitingTasks.begin(); task != m_WaitingTasks.end(); ++task)
            if ((*task)->SerialId() == serialId) {
                T removed = std::move(*task);
                m_WaitingTasks.erase(task);
                return removed;
            }
        for (auto agent = m_WorkingAgents.begin(); agent != m_WorkingAgents.end(); ++agent)
            if (const T task = (*agent)->Task(); task && task->SerialId() == serialId) {
                Free(agent);
                return task;
            }
        return T();
    }

    void RemoveAllTasks() {
        m_WaitingTasks.clear();
        while (!m_WorkingAgents.empty())
            Free(m_WorkingAgents.begin());
    }

    void Update(float elapseSeconds, float realElapseSeconds) {
        for (auto agent = m_WorkingAgents.begin(); agent != m_WorkingAgents.end();) {
            if ((*agent)->Task()->Done()) {
                agent = Free(agent);
            } else {
                (*agent)->Update(elapseSeconds, realElapseSeconds);
                ++agent;
            }
        }
        while (!m_FreeAgents.empty() && !m_WaitingTasks.empty()) {
            m_WorkingAgents.push_back(std::move(m_FreeAgents.back()));
            m_FreeAgents.pop_back();
            const auto agent = std::prev(m_WorkingAgents.end());
            T task = std::move(m_WaitingTasks.front());
            m_WaitingTasks.pop_front();
            (*agent)->Start(task);
            if (task->Done())
                Free(agent);
        }
    }

    void Shutdown() {
        while (!m_FreeAgents.empty()) {
            m_FreeAgents.back()->Shutdown();
            m_FreeAgents.pop_back();
        }
        for (const Agent& agent : m_WorkingAgents)
            agent->Shutdown();
        m_WorkingAgents.clear();
        m_WaitingTasks.clear();
    }

    T GetWorkTaskForSerialId(int serialId) const {
        for (const Agent& agent : m_WorkingAgents)
            if (const T task = agent->Task(); task && task->SerialId() == serialId)
                return task;
        return T();
    }
    T GetWaitTaskForSerialId(int serialId) const {
        for (const T& task : m_WaitingTasks)
            if (task->SerialId() == serialId)
                return task;
        return T();
    }
    T GetTaskForSerialId(int serialId) const {
        const T working = GetWorkTaskForSerialId(serialId);
        return working ? working : GetWaitTaskForSerialId(serialId);
    }

    // The running agents' tasks, in the order the agents started.
    std::vector<T> GetWorkIngTaskList() const {
        std::vector<T> tasks;
        for (const Agent& agent : m_WorkingAgents)
            tasks.push_back(agent->Task());
        return tasks;
    }
    const std::list<T>& GetWaitTaskList() const { return m_WaitingTasks; }

private:
    using Working = typename std::list<Agent>::iterator;

    // Resets a working agent and puts it back on the free stack.
    Working Free(Working agent) {
        (*agent)->Reset();
        m_FreeAgents.push_back(*agent);
        return m_WorkingAgents.erase(agent);
    }

    std::vector<Agent> m_FreeAgents;
    std::list<Agent> m_WorkingAgents;
    std::list<T> m_WaitingTasks;
};
