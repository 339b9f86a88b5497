/*
 * Does arithmetic, comparison and text output on bundles of four currency amounts, and picks the
 * purchase kind that a prize bundle stands for. Each currency is computed on its own; nothing
 * carries over from one to another. Integer operations pass through the wrapping helpers and float
 * operations through FromFloat, so overflow, zero divisors and NaN all have a defined result. The
 * free operators only forward to the static methods, so a change to the arithmetic belongs in
 * those methods.
 */
#include "toolkit/economy/KTResource.h"

#include <fmt/format.h>

#include <limits>

namespace {

// Two's-complement wrap-around, as the amounts' own widths give it.
template <class T>
T Wrap(uint64_t bits) {
    // Keeps the low bits that fit T: for int32_t, 2147483648 becomes -2147483648.
    return static_cast<T>(bits);
}

template <class T>
T WrapAdd(T a, T b) {
    // Signed overflow is undefined in C++, while unsigned arithmetic wraps, hence the casts before
    // the addition.
    return Wrap<T>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

template <class T>
T WrapSub(T a, T b) {
    return Wrap<T>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

template <class T>
T WrapMul(T a, T b) {
    // The low bits of a product are the same for signed and unsigned factors, so negatives work:
    // -2 times 3 gives 2^64 - 6, which converts back to -6.
    return Wrap<T>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// A zero divisor amount gives 0; the one overflowing quotient wraps like the other operations.
template <class T>
T SafeDiv(T a, T b) {
    if (b == 0)
        return 0;
    // The lowest value divided by -1 has no positive counterpart and would be undefined.
    // Subtracting from 0 gives that same lowest value back, and plain negation for the rest.
    if (b == -1)
        return WrapSub<T>(0, a);
    // Integer division cuts toward zero: -7 / 2 is -3.
    return a / b;
}

// Scaled in single precision and cut toward zero; what falls outside the width saturates, and NaN gives 0.
template <class T>
T FromFloat(float value) {
    // Only NaN differs from itself. This test must stay, since NaN fails both range checks below
    // and would reach a cast that is undefined for it.
    if (value != value)
        return 0;
    // The largest int32_t, 2147483647, rounds up to 2147483648 as a float, which no longer fits.
    // So the test is >= and not >, which would let that value through to the cast.
    if (value >= static_cast<float>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (value <= static_cast<float>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

} // namespace

KTResource::KTResource(int64_t cash, int64_t keys, int32_t premiumCurrency, int32_t energy)
    : Cash(cash), Keys(keys), PremiumCurrency(premiumCurrency), Energy(energy) {}

KTResource KTResource::Zero() {
    return {};
}

bool KTResource::IsZero() const {
    return Cash == 0 && Keys == 0 && PremiumCurrency == 0 && Energy == 0;
}

// The empty case is tested first, so the optional is never read without a value.
bool KTResource::IsNullOrZero(std::optional<KTResource> resource) {
    return !resource || resource->IsZero();
}

KTResource KTResource::Clone() const {
    return *this;
}

// All four amounts must suffice; a surplus in one currency does not cover another. A balance of -5
// fails even against a price of 0.
bool KTResource::CanAfford(const KTResource& price) const {
    return Cash >= price.Cash && Energy >= price.Energy && Keys >= price.Keys &&
           PremiumCurrency >= price.PremiumCurrency;
}

bool KTResource::Equals(const KTResource& other) const {
    return Cash == other.Cash && Keys == other.Keys && PremiumCurrency == other.PremiumCurrency &&
           Energy == other.Energy;
}

std::string KTResource::ToString() const {
    return fmt::format("Cash: {} Keys: {} Premium: {} Energy: {}", Cash, Keys, PremiumCurrency, Energy);
}

// Energy comes before premium here, unlike in ToString and the constructor: KTResource(1, 2, 3, 4)
// gives "1:2:4:3".
std::string KTResource::GenerateUniqueString() const {
    return fmt::format("{}:{}:{}:{}", Cash, Keys, Energy, PremiumCurrency);
}

KTResource KTResource::Add(const KTResource& a, const KTResource& b) {
    return {WrapAdd(a.Cash, b.Cash), WrapAdd(a.Keys, b.Keys), WrapAdd(a.PremiumCurrency, b.PremiumCurrency),
            WrapAdd(a.Energy, b.Energy)};
}

KTResource KTResource::Subtract(const KTResource& a, const KTResource& b) {
    return {WrapSub(a.Cash, b.Cash), WrapSub(a.Keys, b.Keys), WrapSub(a.PremiumCurrency, b.PremiumCurrency),
            WrapSub(a.Energy, b.Energy)};
}

KTResource KTResource::Multiply(const KTResource& a, const KTResource& b) {
    return {WrapMul(a.Cash, b.Cash), WrapMul(a.Keys, b.Keys), WrapMul(a.PremiumCurrency, b.PremiumCurrency),
            WrapMul(a.Energy, b.Energy)};
}

KTResource KTResource::MultiplyBy(const KTResource& a, int32_t n) {
    // The helper templates take one type for both operands, so the 64-bit amounts need a 64-bit
    // factor.
    const int64_t wide = n;
    return {WrapMul(a.Cash, wide), WrapMul(a.Keys, wide), WrapMul(a.PremiumCurrency, n), WrapMul(a.Energy, n)};
}

// A float holds whole numbers exactly only up to 16777216, so larger amounts may shift even with a
// factor of 1: 16777217 comes back as 16777216.
KTResource KTResource::ScaleBy(const KTResource& a, float f) {
    return {FromFloat<int64_t>(static_cast<float>(a.Cash) * f), FromFloat<int64_t>(static_cast<float>(a.Keys) * f),
            FromFloat<int32_t>(static_cast<float>(a.PremiumCurrency) * f),
            FromFloat<int32_t>(static_cast<float>(a.Energy) * f)};
}

KTResource KTResource::Divide(const KTResource& a, const KTResource& b) {
    return {SafeDiv(a.Cash, b.Cash), SafeDiv(a.Keys, b.Keys), SafeDiv(a.PremiumCurrency, b.PremiumCurrency),
            SafeDiv(a.Energy, b.Energy)};
}

// With f at 0, a positive amount becomes the largest value of its width, a negative one the
// lowest, and 0 / 0 is NaN and gives 0.
KTResource KTResource::DivideBy(const KTResource& a, float f) {
    return {FromFloat<int64_t>(static_cast<float>(a.Cash) / f), FromFloat<int64_t>(static_cast<float>(a.Keys) / f),
            FromFloat<int32_t>(static_cast<float>(a.PremiumCurrency) / f),
            FromFloat<int32_t>(static_cast<float>(a.Energy) / f)};
}

KTResource KTResource::Negate(const KTResource& a) {
    return Subtract(Zero(), a);
}

// One equal amount is enough to make this false: cash 1 against cash 2 with the rest at 0 is
// neither less, greater nor equal. Do not sort or key containers by it.
bool KTResource::IsLess(const KTResource& a, const KTResource& b) {
    return a.Cash < b.Cash && a.Keys < b.Keys && a.PremiumCurrency < b.PremiumCurrency && a.Energy < b.Energy;
}

bool KTResource::IsGreater(const KTResource& a, const KTResource& b) {
    return a.Cash > b.Cash && a.Keys > b.Keys && a.PremiumCurrency > b.PremiumCurrency && a.Energy > b.Energy;
}

bool operator==(const KTResource& a, const KTResource& b) {
    return a.Equals(b);
}
bool operator<(const KTResource& a, const KTResource& b) {
    return KTResource::IsLess(a, b);
}
bool operator>(const KTResource& a, const KTResource& b) {
    return KTResource::IsGreater(a, b);
}
KTResource operator+(const KTResource& a, const KTResource& b) {
    return KTResource::Add(a, b);
}
KTResource operator-(const KTResource& a, const KTResource& b) {
    return KTResource::Subtract(a, b);
}
KTResource operator*(const KTResource& a, const KTResource& b) {
    return KTResource::Multiply(a, b);
}
KTResource operator*(const KTResource& a, int32_t n) {
    return KTResource::MultiplyBy(a, n);
}
KTResource operator*(const KTResource& a, float f) {
    return KTResource::ScaleBy(a, f);
}
KTResource operator/(const KTResource& a, const KTResource& b) {
    return KTResource::Divide(a, b);
}
// There is no integer overload for division, so dividing by an int converts it to float and takes
// the single-precision path.
KTResource operator/(const KTResource& a, float f) {
    return KTResource::DivideBy(a, f);
}
KTResource operator-(const KTResource& a) {
    return KTResource::Negate(a);
}

// The tests must keep the same order as in GetPurchaseItemAmount, or type and amount would
// describe different currencies. Energy 5 with keys 100 gives Energy here and 5 there.
PurchaseItemType KTResourceUtils::GetPurchaseItemType(const KTResource& prize) {
    if (prize.Energy > 0)
        return PurchaseItemType::Energy;
    if (prize.Keys > 0)
        return PurchaseItemType::Keys;
    if (prize.PremiumCurrency > 0)
        return PurchaseItemType::Premium;
    // With none of the three above 0, the type falls back to Keys and the matching amount is 0.
    return PurchaseItemType::Keys;
}

int32_t KTResourceUtils::GetPurchaseItemAmount(const KTResource& prize) {
    if (prize.Energy > 0)
        return prize.Energy;
    if (prize.Keys > 0)
        return static_cast<int32_t>(prize.Keys);
    if (prize.PremiumCurrency > 0)
        return prize.PremiumCurrency;
    return 0;
}
