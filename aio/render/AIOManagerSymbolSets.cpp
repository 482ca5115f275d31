// The AIO manager's symbol sets as the renderers draw with them.
#include "aio/AIOSymbolSets.h"
#include "aio/data/OstrelAIOManager.h"

namespace ostrel {

std::shared_ptr<aio::AIOSymbolSets> OstrelAIOManager::SymbolSets()
{
    dravn::util::cLock guard(lock);
    if (!symbolSets)
        symbolSets = std::make_shared<aio::AIOSymbolSets>();
    return symbolSets;
}

} // namespace ostrel
