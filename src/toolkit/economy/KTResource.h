#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One amount in each of the four currencies of the board economy. Copied on assignment; every operator gives a new
// value. `<` and `>` hold only when all four amounts compare so, which makes them no ordering.
struct KTResource {
    int64_t Cash = 0;
    int64_t Keys = 0;
    int32_t PremiumCurrency = 0;
    int32_t Energy = 0;

    KTResource() = default;
    KTResource(int64_t cash, int64_t keys, int32_t premiumCurrency, int32_t energy);

    static KTResource Zero();
    bool IsZero() const;
    static bool IsNullOrZero(std::optional<KTResource> resource);
    KTResource Clone() const;
    bool CanAfford(const KTResource& price) const;
    bool Equals(const KTResource& other) const;

    // "Cash: {0} Keys: {1} Premium: {2} Energy: {3}".
    std::string ToString() const;
    // Cash, keys, energy and premium, in that order, joined by ":".
    std::string GenerateUniqueString() const;

    // The operators as static methods, so that scripts reach them by name.
    static KTResource Add(const KTResource& a, const KTResource& b);
    static KTResource Subtract(const KTResource& a, const KTResource& b);
    static KTResource Multiply(const KTResource& a, const KTResource& b);
    static KTResource MultiplyBy(const KTResource& a, int32_t n);
    static KTResource ScaleBy(const KTResource& a, float f);
    static KTResource Divide(const KTResource& a, const KTResource& b);
    static KTResource DivideBy(const KTResource& a, float f);
    static KTResource Negate(const KTResource& a);
    static bool IsLess(const KTResource& a, const KTResource& b);
    static bool IsGreater(const KTResource& a, const KTResource& b);
};

bool operator==(const KTResource& a, const KTResource& b);
bool operator<(const KTResource& a, const KTResource& b);
bool operator>(const KTResource& a, const KTResource& b);
KTResource operator+(const KTResource& a, const KTResource& b);
KTResource operator-(const KTResource& a, const KTResource& b);
KTResource operator*(const KTResource& a, const KTResource& b);
KTResource operator*(const KTResource& a, int32_t n);
KTResource operator*(const KTResource& a, float f);
KTResource operator/(const KTResource& a, const KTResource& b);
KTResource operator/(const KTResource& a, float f);
KTResource operator-(const KTResource& a);

enum class PurchaseItemType : int32_t { Cash = 1, Keys = 2, Energy = 3, Avatar = 4, Dice = 5, Cop = 6, Premium = 7 };

struct PurchasedItem {
    uint8_t SubType = 0;
    PurchaseItemType ItemType = static_cast<PurchaseItemType>(0);
    int32_t Amount = 0;
};

// Which kind of purchase a prize amount stands for. Energy wins over keys, keys over premium; cash is never looked at.
class KTResourceUtils {
public:
    static PurchaseItemType GetPurchaseItemType(const KTResource& prize);
    static int32_t GetPurchaseItemAmount(const KTResource& prize);
};
