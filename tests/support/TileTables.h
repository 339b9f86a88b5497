#pragma once

#include "platform/base/Ref.h"
#include "tables/Table.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Puts rows of one config table into service for a test, replacing the table's rows.
template <class T, class Fill>
void ServeRows(int count, Fill fill) {
    auto table = MakeRef<T>();
    for (int i = 0; i < count; ++i) {
        auto row = MakeRef<typename T::Row>();
        fill(*row, i);
        table->rows.push_back(row);
    }
    Config::Table<T>(table).Init(false);
}

// Level groups for a test: id, reasons, first and last level.
struct GroupRow {
    int id;
    std::string types;
    int first;
    int last;
};

void ServeLevelGroups(const std::vector<GroupRow>& groups);
// Counts 1..`counts` in `group`, each jumping to `gotoGroups`; `limit` is the level limit.
void ServeLevelCounts(int counts, int group, std::vector<int32_t> gotoGroups, int limit);

#include "platform/base/Json.h"
#include "platform/sdk/Adverts.h"
#include "platform/sdk/Reporting.h"
#include "schema/tables/Store.h"

// The analytics events a test sent, by name and properties.
class RecordedTileAnalytics : public Analytics {
public:
    bool IsSending() const override { return true; }
    void LogEvent(const std::string& name, const Json& parameters) override { events.emplace_back(name, parameters); }
    void SetUserProperties(const Json&, int64_t) override {}
    void SetUserId(const std::string&) override {}

    // The properties of each event of that name, in order.
    std::vector<Json> Named(const std::string& name) const;
    std::vector<std::string> Names() const;

    std::vector<std::pair<std::string, Json>> events;
};

RecordedTileAnalytics& RecordTileAnalytics();

// Adverts that are ready or not, as the test says.
class ReadyAdverts : public Adverts {
public:
    bool IsReady(AdvertKind) const override { return ready; }
    // Watched at once, or, while `held`, kept for the test to end with Finish.
    void Show(AdvertKind, std::string, Callback<void(AdvertOutcome)> done) override {
        if (held)
            shown = std::move(done);
        else
            done(AdvertOutcome::Watched);
    }
    void Finish(AdvertOutcome outcome) { std::exchange(shown, nullptr)(outcome); }

    bool ready = false;
    bool held = false;
    Callback<void(AdvertOutcome)> shown;
};

ReadyAdverts& ProvideAdverts(bool ready);

// The game's advert manager over adverts that are ready or not, as the test says. Its daily cap is the `AdMax` of
// the advert strategy in service, so a test that wants adverts to play serves one (ServeAdvertStrategy).
ReadyAdverts& ProvideAdvertManager(bool ready);
// Advert strategy 1 for every player, with `perDay` adverts a day and whatever `fill` adds to its row.
void ServeAdvertStrategy(int perDay, const std::function<void(Config::AdsItemConfig::Row&)>& fill = {});
