#pragma once

#include "platform/base/Log.h"
#include "platform/base/Object.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TypeName.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <typeindex>

// Marks the lenders and borrowers of displayers.
class IDisplayer {
public:
    virtual ~IDisplayer() = default;
};
class IDisplayBorrower {
public:
    virtual ~IDisplayBorrower() = default;
};

// Lends out process-wide displayers by interface type, one borrower at a time. Every map is keyed by the interface
// type T of the call, not by the class of the object. A singleton of the game context.
class DisplayManager : public Object {
public:
    static constexpr const char* BORROW_WARNING_FORMAT = "{0} tried to borrow {1} which is already borrowed";
    static constexpr const char* RETURN_WARNING_FORMAT = "{0} tried to return a non borrowed instance of {1}";
    static constexpr const char* REREGISTER_WARNING_FORMAT = "Unable to re-register {0} while borrowed by {1}";

    // Replaces an earlier displayer of T, unless T is borrowed.
    template <class T>
    void RegisterDisplayer(T* displayer) {
        if (!displayer)
            throw std::invalid_argument("displayer");
        const std::type_index type = typeid(T);
        if (const auto borrowed = _borrowedInstances.find(type); borrowed != _borrowedInstances.end()) {
            Log::Warning(FormatText(REREGISTER_WARNING_FORMAT, TypeName(typeid(T)), borrowed->second.name));
            return;
        }
        _managedDisplays[type] = Handle<Object>(dynamic_cast<Object*>(displayer));
    }

    // The displayer of T, or null when T is borrowed already or has no displayer; only a loan that hands out a
    // displayer is recorded.
    template <class T>
    T* BorrowDisplayer(IDisplayBorrower* borrower) {
        if (!borrower)
            throw std::invalid_argument("borrower");
        const std::type_index type = typeid(T);
        if (_borrowedInstances.contains(type)) {
            Log::Warning(FormatText(BORROW_WARNING_FORMAT, Describe(borrower), ShortTypeName(typeid(T))));
            return nullptr;
        }
        const auto managed = _managedDisplays.find(type);
        T* displayer = managed == _managedDisplays.end() ? nullptr : dynamic_cast<T*>(managed->second.Get());
        if (!displayer)
            return nullptr;
        _borrowedInstances[type] = {borrower, Describe(borrower)};
        return displayer;
    }

    template <class T>
    void ReturnDisplayer(T* displayer, IDisplayBorrower* borrower) {
        if (!displayer)
            throw std::invalid_argument("displayer");
        if (!borrower)
            throw std::invalid_argument("borrower");
        if (_borrowedInstances.erase(typeid(T)) == 0)
            Log::Warning(FormatText(RETURN_WARNING_FORMAT, Describe(borrower), ShortTypeName(typeid(T))));
    }

    // Borrows T, runs the action with it, and gives it back; the action is not run when there is nothing to lend.
    template <class T>
    void UseDisplayer(IDisplayBorrower* borrower, const std::function<void(T*)>& useAction) {
        T* displayer = BorrowDisplayer<T>(borrower);
        if (!displayer)
            return;
        if (useAction)
            useAction(displayer);
        ReturnDisplayer<T>(displayer, borrower);
    }

    template <class T>
    bool IsBorrowed() const {
        return _borrowedInstances.contains(typeid(T));
    }

private:
    struct Borrow {
        const IDisplayBorrower* borrower = nullptr;
        std::string name;
    };
    static std::string Describe(const IDisplayBorrower* borrower);

    std::map<std::type_index, Borrow> _borrowedInstances;
    std::map<std::type_index, Handle<Object>> _managedDisplays;
};

using IDisplayManager = DisplayManager;
