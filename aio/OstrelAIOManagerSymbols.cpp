// The AIO manager's symbol sets: the catalogue, the symbolizer and the sets' identifiers, kept by the
// overlay's symbol-set cache that the manager makes on first use.
#include "aio/AIOSymbolSets.h"
#include "aio/data/OstrelAIOManager.h"

namespace ostrel {

using dravn::util::cLock;

namespace {

// The caller must hold the manager's lock, since held is the shared member. The returned copy
// keeps the cache alive after the lock is released.
std::shared_ptr<aio::AIOSymbolSets> MadeOnce(std::shared_ptr<aio::AIOSymbolSets>& held)
{
    if (!held)
        held = std::make_shared<aio::AIOSymbolSets>();
    return held;
}

} // namespace

SDKResult OstrelAIOManager::GetSymbolSetCatalog(std::shared_ptr<sdl::SymbolSetCatalog>* out)
{
    try {
        std::shared_ptr<aio::AIOSymbolSets> sets;
        {
            // The lock covers only fetching the pointer. Building the catalogue reads files and
            // runs after it is released, under the cache's own mutex.
            cLock guard(lock);
            sets = MadeOnce(symbolSets);
        }
        return sets->GetSymbolSetCatalog(out);
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOManager::GetSymbolizer(std::shared_ptr<sdl::Symbolizer>* out)
{
    try {
        std::shared_ptr<aio::AIOSymbolSets> sets;
        {
            cLock guard(lock);
            sets = MadeOnce(symbolSets);
        }
        return sets->GetSymbolizer(out);
    } catch (...) {
        return sdkr::kInternal;
    }
}

SDKResult OstrelAIOManager::GetSymbolSetId(SDLSymbolizations kind, std::wstring* out)
{
    try {
        if (!out)
            return sdkr::kNullPointer;
        out->clear();
        std::shared_ptr<aio::AIOSymbolSets> sets;
        {
            cLock guard(lock);
            // Does not make the cache: asking for an identifier before first use gives kNotFound
            // and starts no build.
            sets = symbolSets;
        }
        if (!sets)
            return sdkr::kNotFound;
        const std::map<int, std::string> ids = sets->SymbolSetIds();
        // The map is keyed by aio::SymbolizationKind, so the values of SDLSymbolizations have to
        // agree with it: 0 for S-52, 1 for the overlay's set.
        const auto it = ids.find(static_cast<int>(kind));
        if (it == ids.end())
            return sdkr::kNotFound;
        *out = std::wstring(it->second.begin(), it->second.end());
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

} // namespace ostrel
