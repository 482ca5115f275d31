// A per-database object the program keeps beside each open database and hands to the views and the
// chart-update windows: it holds the database it was given.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

struct IGeoDatabase;

struct IGeoDatabaseHolder : IUnknown {
    static constexpr const IID& iid = IID_IGeoDatabaseHolder;

    // Holds the database (one reference); null lets go of it. S_OK.
    virtual HRESULT Attach(IGeoDatabase* database) = 0;
    // The database held, with a new reference; S_FALSE with null when none.
    virtual HRESULT GetDatabase(IGeoDatabase** database) = 0;
};
