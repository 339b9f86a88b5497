#pragma once

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Small pools that recycle plain objects instead of making new ones.

// An object that a pool can return to its first state.
class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void Reset() = 0;
};

// A stack of reusable objects; T implements IResetable. An object is reset twice between uses: Reset when stored,
// resetAction when handed out again. Objects handed out belong to the caller until stored.
template <class T>
class ZObjPool {
public:
    using Action = std::function<void(T&)>;

    explicit ZObjPool(int initSize, Action resetAction = nullptr, Action initAction = nullptr)
        : resetAction(std::move(resetAction)), initAction(std::move(initAction)) {
        objects.reserve(static_cast<size_t>(std::max(initSize, 0)));
    }

    void Init(int preCreateCount) {
        for (int i = 0; i < preCreateCount; ++i)
            Store(Create());
    }

    // The most recently stored object, or a new one.
    std::unique_ptr<T> New() {
        if (objects.empty())
            return Create();
        std::unique_ptr<T> object = std::move(objects.back());
        objects.pop_back();
        if (resetAction)
            resetAction(*object);
        return object;
    }

    std::unique_ptr<T> Create() {
        auto object = std::make_unique<T>();
        if (initAction)
            initAction(*object);
        return object;
    }

    // An empty argument is ignored.
    void Store(std::unique_ptr<T> obj) {
        if (!obj)
            return;
        static_cast<IResetable&>(*obj).Reset();
        objects.push_back(std::move(obj));
    }

    void Clear() { objects.clear(); }
    int Count() const { return static_cast<int>(objects.size()); }

private:
    std::vector<std::unique_ptr<T>> objects;
    Action resetAction;
    Action initAction;
};

// Hands out the objects of a growing list in order; ResetAll takes them all back at once, as for a pass over a frame.
template <class T>
class ObjPoolUniform {
public:
    using Action = std::function<void(T&)>;

    explicit ObjPoolUniform(int initSize, Action resetAction = nullptr, Action initAction = nullptr)
        : resetAction(std::move(resetAction)), initAction(std::move(initAction)) {}

    // After Clear the cursor may lie beyond the list; new objects are made until the next ResetAll.
    T& New() {
        const auto index = static_cast<size_t>(nextIndex++);
        if (index < objects.size()) {
            if (resetAction)
                resetAction(objects[index]);
            return objects[index];
        }
        T& made = objects.emplace_back();
        if (initAction)
            initAction(made);
        return made;
    }

    void ResetAll() { nextIndex = 0; }
    void Clear() { objects.clear(); }

private:
    // A deque, so that the objects handed out stay where they are as the list grows.
    std::deque<T> objects;
    int nextIndex = 0;
    Action resetAction;
    Action initAction;
};

// A bounded first-in first-out pool with the caller's create, clean and destroy steps.
template <class T>
class EasyPool {
public:
    EasyPool(int poolSize, std::function<T()> creator, std::function<void(T&)> cleanner,
             std::function<void(T&)> destoryer)
        : m_size(poolSize < 1 ? INT_MAX : poolSize),
          m_creator(std::move(creator)),
          m_cleanner(std::move(cleanner)),
          m_destoryer(std::move(destoryer)) {
        m_pool.reserve(8);
    }

    // The oldest kept object, or a new one.
    T Pop() {
        if (m_pool.empty())
            return m_creator();
        T first = std::move(m_pool.front());
        m_pool.erase(m_pool.begin());
        return first;
    }

    // Cleans the object, then keeps it, or destroys it when the pool is full.
    void Push(T inst) {
        m_cleanner(inst);
        if (static_cast<int>(m_pool.size()) < m_size)
            m_pool.push_back(std::move(inst));
        else
            m_destoryer(inst);
    }

    void Push(std::vector<T> insts) {
        for (T& inst : insts)
            Push(std::move(inst));
    }

    int Count() const { return static_cast<int>(m_pool.size()); }

private:
    std::vector<T> m_pool;
    int m_size;
    std::function<T()> m_creator;
    std::function<void(T&)> m_cleanner;
    std::function<void(T&)> m_destoryer;
};
