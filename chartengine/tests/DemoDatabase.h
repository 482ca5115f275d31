// One chart database of the demo cells shared by the tests of a suite (importing takes a moment).
#pragma once

#include "ChartDatabases.h"

#include "engine/IGeoDatabase.h"

#include <memory>

namespace cetest {

// Cells of the demo database: the approach cell (1:45,000, band 4) and the harbour cell (1:12,000, band 5).
inline constexpr const char* kApproachCell = "XX4DEMO1";
inline constexpr const char* kHarbourCell = "XX5DEMO1";

class DemoDatabaseSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { database_ = new chartdb::TestDatabase("Demo", chartdb::DemoCells()); }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    static IGeoDatabase* Database() { return database_ ? database_->Get() : nullptr; }

    // The key of a cell's current dataset: eight zero bytes and the cell name.
    static GUID DatasetKey(const char* cell)
    {
        GUID key{};
        auto* bytes = reinterpret_cast<unsigned char*>(&key);
        for (int i = 0; i < 8 && cell[i]; ++i)
            bytes[8 + i] = static_cast<unsigned char>(cell[i]);
        return key;
    }

private:
    static inline chartdb::TestDatabase* database_ = nullptr;
};

} // namespace cetest
