/*
 * Checks the ordered containers and the task pool that runs work by priority. The two heaps with a
 * comparison give the smallest element first, while PriorityQueue gives the largest. The task pool
 * hands waiting tasks to free agents during Update, so a task's end shows only at the next update
 * or, if it is done at its start, within the same one.
 */
#include "core/ZMinHeap.h"
#include "core/ZPriorityQueue.h"
#include "core/ZTaskPool.h"

#include <gmock/gmock.h>

namespace {

struct Countdown : IMinHeapElement {
    explicit Countdown(int left) : left(left) {}
    // Negative means that this element comes out first. The cast is unchecked, so a heap must hold
    // nothing but Countdown elements.
    int Compare(const IMinHeapElement& other) const override {
        return left - static_cast<const Countdown&>(other).left;
    }
    int left;
};

TEST(ZMinHeap, PopsSmallestFirstAndTraversesInStorageOrder) {
    ZMinHeap<Ref<Countdown>> heap;
    for (const int left : {5, 3, 8, 1})
        heap.Push(MakeRef<Countdown>(left));
    std::vector<int> stored;
    heap.Traverse([&](const Ref<Countdown>& element) { stored.push_back(element->left); });
    // Traverse shows the underlying array, not a sorted list. Pushing 5, 3, 8 gives 3, 5, 8; then
    // 1 enters at the end and changes places with 5 and with 3, giving 1, 3, 8, 5.
    EXPECT_THAT(stored, testing::ElementsAre(1, 3, 8, 5));
    std::vector<int> popped;
    // Pop on an empty heap gives a null reference, which ends the loop.
    while (const Ref<Countdown> element = heap.Pop())
        popped.push_back(element->left);
    EXPECT_THAT(popped, testing::ElementsAre(1, 3, 5, 8));
    EXPECT_FALSE(heap.GetMin());
}

TEST(ZPriorityQueue, VisitsInOrderAndKeepsItsElements) {
    ZPriorityQueue<int> queue(DefaultCompare<int>);
    for (const int value : {3, 1, 2, 7, 5, 4, 6})
        queue.push(value);
    std::vector<int> visited;
    // The visit is in sorted order and takes nothing out, so the size is still 7 afterwards.
    queue.forEach([&](int value) { visited.push_back(value); });
    EXPECT_THAT(visited, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(queue.size(), 7);
    queue.remove(1);
    EXPECT_FALSE(queue.isExist(1));
    EXPECT_EQ(queue.pop(), 2);
    EXPECT_THAT(queue.toArray(), testing::ElementsAre(3, 4, 5, 6, 7));
}

TEST(PriorityQueue, PopsLargestFirstAndGrows) {
    PriorityQueue<int> queue(1);
    for (const int value : {4, 9, 1, 7, 3, 8})
        queue.Push(value);
    EXPECT_GT(queue.Capacity(), 1);
    std::vector<int> popped;
    // The count has to be checked before each Pop, since an empty queue does not answer with a
    // null value; Top throws on it.
    while (queue.Count() > 0)
        popped.push_back(queue.Pop());
    EXPECT_THAT(popped, testing::ElementsAre(9, 8, 7, 4, 3, 1));
    EXPECT_THROW(queue.Top(), std::logic_error);
}

// A task whose end the test decides, either by setting done or by asking for it to be done as soon
// as it starts. Higher priorities run first.
struct Job : ITask {
    Job(int id, int priority, bool doneAtStart = false) : id(id), priority(priority), doneAtStart(doneAtStart) {}
    int SerialId() const override { return id; }
    int Priority() const override { return priority; }
    bool Done() const override { return done; }
    int id;
    int priority;
    bool doneAtStart;
    bool done = false;
};

// Notes the order in which tasks start, in a list owned by the test, which must outlive the agent.
struct Agent : ITaskAgent<Ref<Job>> {
    explicit Agent(std::vector<int>& started) : started(started) {}
    Ref<Job> Task() const override { return task; }
    void Initialize() override {}
    void Update(float, float) override {}
    void Shutdown() override {}
    void Start(Ref<Job> next) override {
        started.push_back(next->id);
        next->done = next->doneAtStart;
        task = next;
    }
    void Reset() override { task = nullptr; }

    std::vector<int>& started;
    Ref<Job> task;
};

TEST(ZTaskPool, RunsTasksByPriorityAndFreesAgentsOfDoneTasks) {
    std::vector<int> started;
    ZTaskPool<Ref<Job>> pool;
    const auto agent = MakeRef<Agent>(started);
    pool.AddAgent(agent);
    EXPECT_THROW(pool.AddAgent(nullptr), std::invalid_argument);
    std::vector<Ref<Job>> tasks = {MakeRef<Job>(1, 1), MakeRef<Job>(2, 5), MakeRef<Job>(3, 5, true),
                                   MakeRef<Job>(4, 3)};
    for (const auto& task : tasks)
        pool.AddTask(task);

    // With one agent only one task starts. Tasks 2 and 3 share the highest priority, 5, and the
    // one added first wins.
    pool.Update(0, 0);
    EXPECT_THAT(started, testing::ElementsAre(2));
    tasks[1]->done = true;
    pool.Update(0, 0);
    // Task 3 is done as it starts, so task 4 starts on the same agent in the same update.
    EXPECT_THAT(started, testing::ElementsAre(2, 3, 4));
    // Task 4 is running, so removing it also frees its agent. An unknown number gives null.
    EXPECT_EQ(pool.RemoveTask(4), tasks[3]);
    EXPECT_EQ(pool.FreeAgentCount(), 1);
    EXPECT_EQ(pool.RemoveTask(99), nullptr);
    pool.Update(0, 0);
    EXPECT_THAT(started, testing::ElementsAre(2, 3, 4, 1));
    EXPECT_EQ(pool.GetTaskForSerialId(1), tasks[0]);
}

} // namespace
