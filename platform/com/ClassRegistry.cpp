// Class identifiers to object factories: the process-wide table and object creation.
#include "platform/com/ClassRegistry.h"

#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <utility>

namespace {

struct Registry {
    std::shared_mutex mutex;
    std::map<CLSID, ClassFactoryFunction> factories;
};

// Built on first use (static initialisers of other files may register) and never destroyed, so objects
// created or released during program exit still find it.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

HRESULT RegisterClassFactory(REFCLSID clsid, ClassFactoryFunction factory)
{
    if (!factory)
        return E_INVALIDARG;
    try {
        Registry& r = TheRegistry();
        ClassFactoryFunction old;
        std::unique_lock lock(r.mutex);
        auto [it, added] = r.factories.try_emplace(clsid);
        old = std::exchange(it->second, std::move(factory));
        lock.unlock(); // the replaced factory may hold objects whose release must not run under the lock
        return added ? S_OK : S_FALSE;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT UnregisterClassFactory(REFCLSID clsid)
{
    Registry& r = TheRegistry();
    ClassFactoryFunction old;
    std::unique_lock lock(r.mutex);
    auto it = r.factories.find(clsid);
    if (it == r.factories.end())
        return S_FALSE;
    old = std::move(it->second);
    r.factories.erase(it);
    lock.unlock();
    return S_OK;
}

bool IsClassRegistered(REFCLSID clsid)
{
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    return r.factories.count(clsid) != 0;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, std::uint32_t /*context*/, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    try {
        ClassFactoryFunction factory;
        {
            Registry& r = TheRegistry();
            std::shared_lock lock(r.mutex);
            auto it = r.factories.find(clsid);
            if (it == r.factories.end())
                return REGDB_E_CLASSNOTREG;
            factory = it->second;
        }
        const HRESULT hr = factory(iid, out);
        if (FAILED(hr)) {
            *out = nullptr;
            return hr;
        }
        return *out ? hr : E_UNEXPECTED;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    } catch (...) {
        *out = nullptr;
        return E_UNEXPECTED;
    }
}

ClassRegistration::ClassRegistration(REFCLSID clsid, ClassFactoryFunction factory)
{
    RegisterClassFactory(clsid, std::move(factory));
}
