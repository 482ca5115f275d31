// The per-database holder object: one reference to the database it was given, safe from any thread.
#include "engine/GeoDatabaseHolder.h"

#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabaseHolder.h"
#include "platform/com/ComObject.h"

#include <mutex>

namespace {

class GeoDatabaseHolder : public ComObject<GeoDatabaseHolder, IGeoDatabaseHolder> {
public:
    HRESULT Attach(IGeoDatabase* database) override
    {
        RefPtr<IGeoDatabase> incoming(database);
        {
            std::lock_guard lock(mutex_);
            database_.Swap(incoming);
        }
        return S_OK; // the old database is released here, outside the lock
    }

    HRESULT GetDatabase(IGeoDatabase** database) override
    {
        if (!database)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        *database = RefPtr<IGeoDatabase>(database_).Detach();
        return *database ? S_OK : S_FALSE;
    }

private:
    std::mutex mutex_;
    RefPtr<IGeoDatabase> database_;
};

} // namespace

HRESULT CreateGeoDatabaseHolder(REFIID iid, void** out) noexcept
{
    return GeoDatabaseHolder::CreateInstance(iid, out);
}
