// The dataset a drawn feature comes from, as a map key: the database and the dataset's key in it.
#pragma once

#include "platform/com/Guid.h"

#include <functional>

struct IUnknown;

namespace present {

struct DatasetKey {
    IUnknown* database;
    GUID dataset;
    friend bool operator<(const DatasetKey& a, const DatasetKey& b)
    {
        if (a.database != b.database)
            return std::less<IUnknown*>()(a.database, b.database);
        return a.dataset < b.dataset;
    }
};

} // namespace present
