/*
 * Supplies the typed ordering, equality and hashing that the comparer classes declare. Helpers in
 * the unnamed namespace carry the shared steps: folding 64 bits into 32, ordering floats with NaN,
 * reducing a difference to its sign, and reading an IPv4 address as a number. Missing pointers and
 * texts are ranked, compared or rejected differently from one comparer to the next, so look at the
 * method itself before passing one.
 */
#include "core/utils/Comparers.h"

#include "platform/base/Unicode.h"

#include <bit>
#include <functional>

namespace DevCore {
namespace {

// XORs the upper half into the lower so that both count: 4294967296 gives 1, and a 64-bit -1 gives
// 0, the same as 0 itself. Equals has to settle such collisions.
int32_t FoldHash(uint64_t bits) {
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

template <class Float>
int CompareFloats(Float x, Float y) {
    if (x < y)
        return -1;
    if (x > y)
        return 1;
    if (x == y)
        return 0;
    // The tests above are all false once either side is NaN, so at least one is NaN here. If x is
    // not, y must be, and x orders after it.
    if (std::isnan(x))
        return std::isnan(y) ? 0 : -1;
    return 1;
}

int Sign(auto difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

const IPEndPoint& Required(const std::shared_ptr<IPEndPoint>& endPoint) {
    if (!endPoint)
        throw std::invalid_argument("An end point must be given");
    return *endPoint;
}

// The last octet weighs most: octets 1, 0, 0, 2 give 33554433 and 2, 0, 0, 1 give 16777218, which
// sorts first. Widening before the shift keeps a last octet of 128 or more out of an int's sign
// bit.
uint64_t AddressNumber(const IPEndPoint& endPoint) {
    return uint64_t{endPoint.address[0]} | uint64_t{endPoint.address[1]} << 8 | uint64_t{endPoint.address[2]} << 16 |
           uint64_t{endPoint.address[3]} << 24;
}

} // namespace

int32_t ByteComparer::Hash(uint8_t x) {
    return x;
}

int32_t SbyteComparer::Hash(int8_t x) {
    return x;
}

int32_t ShortComparer::Hash(int16_t x) {
    return x;
}

int32_t UshortComparer::Hash(uint16_t x) {
    return x;
}

int32_t IntComparer::Hash(int32_t x) {
    return x;
}

// Keeps the bits, so 4294967295 becomes -1 and different inputs keep different hashes.
int32_t UintComparer::Hash(uint32_t x) {
    return static_cast<int32_t>(x);
}

int32_t LongComparer::Hash(int64_t x) {
    return FoldHash(static_cast<uint64_t>(x));
}

int32_t UlongComparer::Hash(uint64_t x) {
    return FoldHash(x);
}

int32_t DecimalComparer::Hash(long double x) {
    // Negative zero equals zero but has other bits, so it is replaced first. Narrowing to double
    // may give two close values one hash, which costs a collision but no wrong match.
    return FoldHash(std::bit_cast<uint64_t>(static_cast<double>(x == 0 ? 0 : x)));
}

int32_t TimeSpanComparer::Hash(TimeSpan x) {
    return FoldHash(static_cast<uint64_t>(x.Ticks()));
}

int SingleComparer::Compare(const float& x, const float& y) const {
    return CompareFloats(x, y);
}

bool SingleComparer::Equals(const float& x, const float& y) const {
    return x == y;
}

int32_t SingleComparer::GetHashCode(const float& x) const {
    return std::bit_cast<int32_t>(x == 0 ? 0.f : x);
}

int DoubleComparer::Compare(const double& x, const double& y) const {
    return CompareFloats(x, y);
}

bool DoubleComparer::Equals(const double& x, const double& y) const {
    return x == y;
}

int32_t DoubleComparer::GetHashCode(const double& x) const {
    return FoldHash(std::bit_cast<uint64_t>(x == 0 ? 0.0 : x));
}

int DateTimeComparer::Compare(const DateTime& x, const DateTime& y) const {
    return Sign(x.Ticks() - y.Ticks());
}

bool DateTimeComparer::Equals(const DateTime& x, const DateTime& y) const {
    return x.Ticks() == y.Ticks();
}

int32_t DateTimeComparer::GetHashCode(const DateTime& x) const {
    return FoldHash(static_cast<uint64_t>(x.Ticks()));
}

int GuidComparer::Compare(const Guid& x, const Guid& y) const {
    if (x.a != y.a)
        return x.a < y.a ? -1 : 1;
    if (x.b != y.b)
        return x.b < y.b ? -1 : 1;
    if (x.c != y.c)
        return x.c < y.c ? -1 : 1;
    for (size_t i = 0; i < x.d.size(); ++i)
        if (x.d[i] != y.d[i])
            return x.d[i] < y.d[i] ? -1 : 1;
    return 0;
}

bool GuidComparer::Equals(const Guid& x, const Guid& y) const {
    return x == y;
}

int32_t GuidComparer::GetHashCode(const Guid& x) const {
    // Bytes 0, 3, 4 and 7 of d take part. Values that differ just in the other four share a hash.
    const uint32_t rest = uint32_t{x.d[0]} << 24 | uint32_t{x.d[7]} << 16 | uint32_t{x.d[4]} << 8 | x.d[3];
    return static_cast<int32_t>(x.a ^ (uint32_t{x.b} << 16 | x.c) ^ rest);
}

int StringComparer::Compare(const std::optional<std::string>& x, const std::optional<std::string>& y) const {
    if (!x || !y)
        return x ? 1 : (y ? -1 : 0);
    // Letters first, without regard to case; then lower case before upper case; then the exact characters.
    const std::u32string a = ToCodePoints(*x);
    const std::u32string b = ToCodePoints(*y);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (ToLower(a[i]) != ToLower(b[i]))
            return ToLower(a[i]) < ToLower(b[i]) ? -1 : 1;
    // Length is settled before case, so "AB" comes before "abc"; case decides only between texts
    // of equal length, where "a" comes before "A".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return ToLower(a[i]) == a[i] ? -1 : 1;
    return 0;
}

bool StringComparer::Equals(const std::optional<std::string>& x, const std::optional<std::string>& y) const {
    return x == y;
}

int32_t StringComparer::GetHashCode(const std::optional<std::string>& x) const {
    if (!x)
        throw std::invalid_argument("A text must be given");
    // std::hash promises the same result only within one run of the program, so this value must
    // not be stored.
    return static_cast<int32_t>(std::hash<std::string>{}(*x));
}

int IPEndPointComparer::Compare(const std::shared_ptr<IPEndPoint>& x, const std::shared_ptr<IPEndPoint>& y) const {
    const uint64_t left = AddressNumber(Required(x));
    const uint64_t right = AddressNumber(Required(y));
    if (left != right)
        return left < right ? -1 : 1;
    // Both pointers have passed Required by now. Ports have 16 bits, so the difference stays
    // within 65535 either way and cannot overflow.
    return Sign(static_cast<int>(x->port) - static_cast<int>(y->port));
}

bool IPEndPointComparer::Equals(const std::shared_ptr<IPEndPoint>& x, const std::shared_ptr<IPEndPoint>& y) const {
    if (!x || !y)
        return !x && !y;
    return *x == *y;
}

int32_t IPEndPointComparer::GetHashCode(const std::shared_ptr<IPEndPoint>& x) const {
    return static_cast<int32_t>(AddressNumber(Required(x))) ^ x->port;
}

int ProcessComparer::Compare(const std::shared_ptr<Process>& x, const std::shared_ptr<Process>& y) const {
    if (!x || !y)
        return x ? 1 : (y ? -1 : 0);
    return Sign(x->Id - y->Id);
}

bool ProcessComparer::Equals(const std::shared_ptr<Process>& x, const std::shared_ptr<Process>& y) const {
    if (!x || !y)
        throw std::invalid_argument("A process must be given");
    return x->Id == y->Id;
}

int32_t ProcessComparer::GetHashCode(const std::shared_ptr<Process>& x) const {
    return FoldHash(reinterpret_cast<uintptr_t>(x.get()));
}

} // namespace DevCore
