#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Service.h"
#include "schema/tables/TableConfigs.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Config {

// Two rows of one table under the same key. The table in service stays as it was.
class DuplicateKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the table manager asks of a table message: to be put into service.
class ITable {
public:
    virtual ~ITable();

    // false: the table, read from its file, becomes the one in service. true: the table is a copy from the server,
    // and the columns that its server_use names are merged into the one in service.
    virtual void Init(bool serverMerge) = 0;

protected:
    // Runs at the end of every initialisation that rebuilds the key index.
    virtual void AfterInit();
};

// The key column of a row: the first column, Id, or LevelCount in the level sequence.
template <class Row>
const auto& KeyOf(const Row& row) {
    if constexpr (requires { row.Id; })
        return row.Id;
    else
        return row.LevelCount;
}

template <class Row>
using KeyType = std::remove_cvref_t<decltype(KeyOf(std::declval<const Row&>()))>;

// The rows in service of one table class and their index by key, shared by the whole process, and the two ways a
// table message of that class is put into service. Lookups never fail: an unknown key gives an empty row.
template <class T>
class Table final : public ITable {
public:
    using Row = typename T::Row;
    using Key = KeyType<Row>;
    using IdMap = std::unordered_map<Key, Ref<Row>>;

    explicit Table(Ref<T> table) : table(std::move(table)) {}

    void Init(bool serverMerge) override;

    // The rows in service, in table order: those of the table last read from its file, then those that the server
    // added. It is that table's own row list.
    static const std::vector<Ref<Row>>& Rows() { return State().live->rows; }
    // The same list, for a caller that reorders it in place; the index by key stays valid.
    static std::vector<Ref<Row>>& RowsInPlace() { return State().live->rows; }

    static Ref<Row> FindBy_Id(const Key& key)
        requires requires(const Row& row) { row.Id; }
    {
        return Find(key);
    }

    static Ref<Row> FindBy_LevelCount(const Key& key)
        requires(!requires(const Row& row) { row.Id; })
    {
        return Find(key);
    }

private:
    struct Live {
        Ref<T> live = MakeRef<T>();
        IdMap s_IdMap;
    };

    static Live& State() { return Service<Live>(); }

    static Ref<Row> Find(const Key& key) {
        const IdMap& index = State().s_IdMap;
        const auto found = index.find(key);
        return found == index.end() ? Ref<Row>() : found->second;
    }

    // Indexes the rows in order; refuses the first key that comes twice. An absent row fails as a missing object.
    static IdMap IndexOf(const std::vector<Ref<Row>>& rows) {
        IdMap index;
        index.reserve(rows.size());
        for (const Ref<Row>& row : rows) {
            if (!index.emplace(KeyOf(*row), row).second)
                throw DuplicateKeyError(
                    fmt::format("{}: the key {} occurs twice", Row::Schema().fullName, Printable(KeyOf(*row))));
        }
        return index;
    }

    static auto Printable(const Key& key) {
        if constexpr (std::is_enum_v<Key>)
            return static_cast<int32_t>(key);
        else
            return key;
    }

    void SyncData();

    Ref<T> table;
};

// Merges every table that a bundle from the server holds into the tables in service, in ascending field number.
void Init(const TableConfigs& bundle);

// Definitions.

template <class T>
void Table<T>::Init(bool serverMerge) {
    Live& state = State();
    if (!serverMerge) {
        // The index is built before anything changes, so that a table with a doubled key leaves the one in service.
        IdMap index = IndexOf(table->rows);
        state.live = table;
        state.s_IdMap = std::move(index);
        AfterInit();
        return;
    }
    if (table->server_use.empty())
        return;
    SyncData();
    state.s_IdMap = IndexOf(state.live->rows);
    AfterInit();
}

// Copies each named column from the server's rows onto the rows in service with the same key, and adds the rows
// whose key is not in service yet. A name that is no column of the row copies nothing; case counts.
template <class T>
void Table<T>::SyncData() {
    Live& state = State();
    for (const std::string& name : table->server_use) {
        const FieldInfo* column = Row::Schema().FindField(name);
        for (const Ref<Row>& received : table->rows) {
            const Key& key = KeyOf(*received);
            const auto found = state.s_IdMap.find(key);
            if (found == state.s_IdMap.end()) {
                state.live->rows.push_back(received);
                state.s_IdMap.emplace(key, received);
            } else if (column) {
                column->copy(*found->second, *received);
            }
        }
    }
}

} // namespace Config
