// Class identifiers to object factories: in-process object creation by CLSID (CoCreateInstance).
//
// Registration. The registry is a process-wide table safe from any thread and usable from static initialisers
// (it is built on first use and never destroyed). A static `ClassRegistration` object only registers when its
// translation unit is linked in: an object file of a static library that nothing references is dropped by the
// linker together with its initialisers. So a component of a library registers through an explicit function
// its library exports (the chart engine's RegisterChartEngineClasses(), called at program start and by
// tests); ClassRegistration is for sources that are linked anyway (the program's own files, test files).
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <functional>

// Creation contexts. All are accepted; every object is created in process.
enum : std::uint32_t {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_SERVER = 0x15,
    CLSCTX_ALL = 0x17,
};

// Creates a new object and gives one reference to its `iid` interface in *out (null on failure).
// ComObject<Impl, ...>::CreateInstance has this form.
using ClassFactoryFunction = std::function<HRESULT(REFIID iid, void** out)>;

// S_OK when added, S_FALSE when it replaced the class's earlier factory; E_INVALIDARG for an empty factory.
HRESULT RegisterClassFactory(REFCLSID clsid, ClassFactoryFunction factory);
// S_OK when removed, S_FALSE when the class was not registered.
HRESULT UnregisterClassFactory(REFCLSID clsid);
bool IsClassRegistered(REFCLSID clsid);

// Creates an object of a registered class and asks it for `iid`. *out is set (null on failure) unless out is
// null (E_POINTER). REGDB_E_CLASSNOTREG for an unknown class, CLASS_E_NOAGGREGATION for a non-null outer,
// E_NOINTERFACE when the object lacks the interface, the factory's own failure otherwise (E_UNEXPECTED when
// it throws). The factory runs without the registry's lock held, so it may create other objects.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, std::uint32_t context, REFIID iid, void** out);

// Typed form: the interface asked for is I::iid.
template <class I> HRESULT CoCreateInstance(REFCLSID clsid, RefPtr<I>* out)
{
    if (!out)
        return E_POINTER;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, I::iid, out->PutVoid());
}

// Registers a factory from a static initialiser; see the linking note at the top.
struct ClassRegistration {
    ClassRegistration(REFCLSID clsid, ClassFactoryFunction factory);
};
