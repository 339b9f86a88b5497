#include "platform/sdk/Store.h"

#include "platform/base/Time.h"

#include <fmt/format.h>

std::unique_ptr<Store> Store::MakeDefault() {
    return std::make_unique<TestStore>();
}

StoreSheet::StoreSheet(StoreProduct product, Answer<PurchaseResult> answer, int orderNumber, std::string run)
    : product(std::move(product)), answer(std::move(answer)), orderNumber(orderNumber), run(std::move(run)) {}

void StoreSheet::Buy() {
    const std::string orderId =
        run.empty() ? fmt::format("test-{}", orderNumber) : fmt::format("test-{}-{}", run, orderNumber);
    answer.Give({.outcome = PurchaseOutcome::Purchased,
                 .productId = product.id,
                 .orderId = orderId,
                 .receipt = fmt::format(R"({{"test":true,"orderId":"{}","productId":"{}"}})", orderId, product.id),
                 .test = true});
}

void StoreSheet::Cancel() {
    answer.Give({.outcome = PurchaseOutcome::Cancelled, .productId = product.id, .test = true});
}

TestStore::TestStore() : run(std::to_string(Time::UtcSeconds())) {}

void TestStore::QueryProducts(std::vector<std::string> ids, Callback<void(std::vector<StoreProduct>)> done) {
    std::vector<StoreProduct> products;
    for (std::string& id : ids)
        products.push_back({.id = id, .title = id, .price = "0.00 TEST", .priceMicros = 0, .currency = "TEST"});
    Answer<std::vector<StoreProduct>>(std::move(done), {}).GiveLater(std::move(products));
}

void TestStore::Purchase(std::string productId, Callback<void(PurchaseResult)> done) {
    const PurchaseResult cancelled{.outcome = PurchaseOutcome::Cancelled, .productId = productId, .test = true};
    Answer<PurchaseResult> answer(std::move(done), cancelled);
    if (!presenter)
        return answer.GiveLater({.outcome = PurchaseOutcome::Failed,
                                 .productId = productId,
                                 .test = true,
                                 .error = "the store cannot be shown yet"});
    if (const auto sheet = open.lock(); sheet && !sheet->IsAnswered())
        return answer.GiveLater({.outcome = PurchaseOutcome::Failed,
                                 .productId = productId,
                                 .test = true,
                                 .error = "another purchase is open"});
    auto sheet = MakeRef<StoreSheet>(StoreProduct{.id = productId, .title = productId, .price = "0.00 TEST"},
                                     std::move(answer), ++orders, run);
    open = sheet;
    presenter->Present(std::move(sheet));
}

void TestStore::FinishPurchase(const std::string& orderId) {
    finished.push_back(orderId);
}
