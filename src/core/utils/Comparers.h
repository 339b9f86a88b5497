/*
 * Puts ordering, equality and 32-bit hashing of common types behind one interface. Calls with
 * std::any enter DefaultComparer, which settles empty arguments itself, unwraps the others and
 * forwards them to the typed overloads of the concrete comparer. Integers, decimals and time spans
 * get those overloads from NaturalComparer and add just a static Hash; the other comparers
 * override all three themselves. The comparers have no fields, so one const object can serve any
 * number of callers.
 */
#pragma once

#include "core/time/DateTime.h"

#include <any>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// Ready-made comparers of common types, each usable typed and untyped (with values held in std::any, where an
// empty one is nothing). One shared instance per comparer.
namespace DevCore {

// A 128-bit unique identifier in its standard layout.
struct Guid {
    // The fields take 4, 2, 2 and 8 bytes, and a default Guid is all zeros. GuidComparer compares
    // them in this order, the first three as numbers rather than byte by byte.
    uint32_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    std::array<uint8_t, 8> d{};

    bool operator==(const Guid& other) const = default;
};

// An IPv4 address, its first octet first, and a port.
struct IPEndPoint {
    std::array<uint8_t, 4> address{};
    uint16_t port = 0;

    bool operator==(const IPEndPoint& other) const = default;
};

// An operating-system process, as far as comparing needs it.
struct Process {
    // ProcessComparer orders and equates processes by this number alone.
    int Id = 0;
};

// The typed and the std::any overloads share their names, and the argument type picks between
// them. The comparers here return exactly -1, 0 or 1 from Compare.
template <class T>
class IComparerCommon {
public:
    virtual ~IComparerCommon() = default;
    virtual int Compare(const T& x, const T& y) const = 0;
    virtual bool Equals(const T& x, const T& y) const = 0;
    virtual int32_t GetHashCode(const T& x) const = 0;
    virtual int Compare(const std::any& x, const std::any& y) const = 0;
    virtual bool Equals(const std::any& x, const std::any& y) const = 0;
    virtual int32_t GetHashCode(const std::any& obj) const = 0;
};

template <class T, class Derived>
class NaturalComparer;

// Derived is the concrete comparer itself. A subclass that declares one of the typed overloads
// hides the inherited ones of that name, so it must repeat the using lines or its std::any forms
// cannot be called on it directly.
template <class T, class Derived>
class DefaultComparer : public IComparerCommon<T> {
public:
    // The object is built on the first call, and the language guarantees a single construction
    // even if several threads make that call together.
    static const Derived& Instance() {
        static const Derived instance;
        return instance;
    }

    using IComparerCommon<T>::Compare;
    using IComparerCommon<T>::Equals;
    using IComparerCommon<T>::GetHashCode;

    // An empty side is settled before any type check, so an empty value against one of the wrong
    // type gives -1 or 1 instead of throwing.
    int Compare(const std::any& x, const std::any& y) const override {
        if (!x.has_value())
            return y.has_value() ? -1 : 0;
        if (!y.has_value())
            return 1;
        // Unpack yields a const T&, which matches the typed overload exactly, so the call goes to
        // the concrete comparer and does not come back here.
        return Compare(Unpack(x), Unpack(y));
    }
    bool Equals(const std::any& x, const std::any& y) const override {
        // Once either side is empty, the result is true only if both are.
        if (!x.has_value() || !y.has_value())
            return x.has_value() == y.has_value();
        return Equals(Unpack(x), Unpack(y));
    }
    // Only an empty std::any gives 0. One that holds an empty optional or a null pointer has a
    // value, so it goes on to the typed method, which for StringComparer and IPEndPointComparer
    // throws.
    int32_t GetHashCode(const std::any& obj) const override { return obj.has_value() ? GetHashCode(Unpack(obj)) : 0; }

private:
    // With the constructor private, only Derived and NaturalComparer can build this base. A class
    // that names another class as Derived by mistake therefore does not compile.
    friend Derived;
    template <class, class>
    friend class NaturalComparer;

    DefaultComparer() = default;

    // std::any_cast needs the exact type and converts nothing: an int held for LongComparer
    // throws, as does a plain std::string for StringComparer, which expects
    // std::optional<std::string>. The reference points into the std::any and lasts no longer than
    // its content.
    static const T& Unpack(const std::any& value) {
        if (const T* held = std::any_cast<T>(&value))
            return *held;
        throw std::invalid_argument("InvalidArgumentForComparison");
    }
};

// Natural order and equality, with the hash given by `Hash`.
template <class T, class Derived>
class NaturalComparer : public DefaultComparer<T, Derived> {
public:
    using DefaultComparer<T, Derived>::Compare;
    using DefaultComparer<T, Derived>::Equals;
    using DefaultComparer<T, Derived>::GetHashCode;

    // Needs only operator< from T: 3 against 5 gives -1, 5 against 3 gives 1, and 5 against 5
    // fails both tests and gives 0.
    int Compare(const T& x, const T& y) const override { return x < y ? -1 : (y < x ? 1 : 0); }
    bool Equals(const T& x, const T& y) const override { return x == y; }
    // Bound at compile time, so a derived comparer without a static Hash that takes a T fails to
    // build.
    int32_t GetHashCode(const T& x) const override { return Derived::Hash(x); }

private:
    friend Derived;

    NaturalComparer() = default;
};

class ByteComparer : public NaturalComparer<uint8_t, ByteComparer> {
public:
    static int32_t Hash(uint8_t x);
};
class SbyteComparer : public NaturalComparer<int8_t, SbyteComparer> {
public:
    // Negative values keep their sign when widened, so -1 hashes to -1.
    static int32_t Hash(int8_t x);
};
class ShortComparer : public NaturalComparer<int16_t, ShortComparer> {
public:
    static int32_t Hash(int16_t x);
};
class UshortComparer : public NaturalComparer<uint16_t, UshortComparer> {
public:
    static int32_t Hash(uint16_t x);
};
class IntComparer : public NaturalComparer<int32_t, IntComparer> {
public:
    static int32_t Hash(int32_t x);
};
class UintComparer : public NaturalComparer<uint32_t, UintComparer> {
public:
    static int32_t Hash(uint32_t x);
};
class LongComparer : public NaturalComparer<int64_t, LongComparer> {
public:
    static int32_t Hash(int64_t x);
};
class UlongComparer : public NaturalComparer<uint64_t, UlongComparer> {
public:
    static int32_t Hash(uint64_t x);
};
// Decimal numbers are held as long double; 1.0 and 1.00 are one value.
class DecimalComparer : public NaturalComparer<long double, DecimalComparer> {
public:
    static int32_t Hash(long double x);
};
// Order and equality come from TimeSpan's own operators, while the hash folds its ticks.
class TimeSpanComparer : public NaturalComparer<TimeSpan, TimeSpanComparer> {
public:
    static int32_t Hash(TimeSpan x);
};

// NaN orders below every number, and two NaN together; NaN equals nothing.
class SingleComparer : public DefaultComparer<float, SingleComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    int Compare(const float& x, const float& y) const override;
    // Plain ==, under which 0 and -0 are equal; GetHashCode has to give both the same hash.
    bool Equals(const float& x, const float& y) const override;
    int32_t GetHashCode(const float& x) const override;
};
// Follows the same NaN and zero rules as SingleComparer, through the same ordering template, but
// folds its 64 bits to make the hash.
class DoubleComparer : public DefaultComparer<double, DoubleComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    int Compare(const double& x, const double& y) const override;
    bool Equals(const double& x, const double& y) const override;
    int32_t GetHashCode(const double& x) const override;
};

// The ticks decide; the kind does not.
class DateTimeComparer : public DefaultComparer<DateTime, DateTimeComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    int Compare(const DateTime& x, const DateTime& y) const override;
    bool Equals(const DateTime& x, const DateTime& y) const override;
    // Built from the ticks alone, like Equals, so two dates that differ only in kind share a hash.
    int32_t GetHashCode(const DateTime& x) const override;
};

class GuidComparer : public DefaultComparer<Guid, GuidComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    int Compare(const Guid& x, const Guid& y) const override;
    bool Equals(const Guid& x, const Guid& y) const override;
    int32_t GetHashCode(const Guid& x) const override;
};

// Ordering by the current language's rules, letters before case; equality by exact characters. Nothing orders
// before any text and equals only nothing; hashing needs a text.
class StringComparer : public DefaultComparer<std::optional<std::string>, StringComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    int Compare(const std::optional<std::string>& x, const std::optional<std::string>& y) const override;
    // "a" and "A" are unequal here, and Compare likewise gives them an order instead of 0.
    bool Equals(const std::optional<std::string>& x, const std::optional<std::string>& y) const override;
    int32_t GetHashCode(const std::optional<std::string>& x) const override;
};

// By the address read as a number whose lowest byte is its first octet, then by port.
class IPEndPointComparer : public DefaultComparer<std::shared_ptr<IPEndPoint>, IPEndPointComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    // Throws std::invalid_argument when either pointer is null. Equals accepts null, and two null
    // pointers are equal there.
    int Compare(const std::shared_ptr<IPEndPoint>& x, const std::shared_ptr<IPEndPoint>& y) const override;
    bool Equals(const std::shared_ptr<IPEndPoint>& x, const std::shared_ptr<IPEndPoint>& y) const override;
    int32_t GetHashCode(const std::shared_ptr<IPEndPoint>& x) const override;
};

class ProcessComparer : public DefaultComparer<std::shared_ptr<Process>, ProcessComparer> {
public:
    using DefaultComparer::Compare;
    using DefaultComparer::Equals;
    using DefaultComparer::GetHashCode;
    // A null pointer orders before any process, and two null pointers tie.
    int Compare(const std::shared_ptr<Process>& x, const std::shared_ptr<Process>& y) const override;
    // Unlike Compare, throws std::invalid_argument if either pointer is null. Two empty std::any
    // values never get this far, as the untyped overload already calls them equal.
    bool Equals(const std::shared_ptr<Process>& x, const std::shared_ptr<Process>& y) const override;
    int32_t GetHashCode(const std::shared_ptr<Process>& x) const override;
};

} // namespace DevCore
