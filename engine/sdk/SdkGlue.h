// Interface queries and component creation by name in the SDK's manner, and the byte-wise text
// conversions its callers use.
#pragma once

#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkFunctions.h"
#include "engine/sdk/SdkRefPtr.h"

#include <string>

namespace sdk {

namespace gdb::senc {
class ISENCBuilder;
}

// The interface T of what `from` holds; empty when it holds nothing or does not answer T.
template <class T, class U>
SDKRefPtr<T> QueryAs(const SDKRefPtr<U>& from)
{
    SDKRefPtr<T> out;
    if (from.Get())
        from->QueryInterface(SDKInterfaceID::Of(T::kInterfaceName), out.VoidAddress());
    return out;
}
template <class T, class U>
SDKRefPtr<T> QueryAs(U* from)
{
    SDKRefPtr<T> out;
    if (from)
        from->QueryInterface(SDKInterfaceID::Of(T::kInterfaceName), out.VoidAddress());
    return out;
}

inline SDKRefPtr<gdb::IWorkspaceFactoryUtil> QueryWorkspaceFactoryUtil(const SDKRefPtr<gdb::IWorkspaceFactory>& f)
{
    return QueryAs<gdb::IWorkspaceFactoryUtil>(f);
}
inline SDKRefPtr<geometry::IPoint> QueryPoint(const SDKRefPtr<geometry::IGeometry>& g)
{
    return QueryAs<geometry::IPoint>(g);
}
inline SDKRefPtr<geometry::IGeometryCollection> QueryGeometryCollection(const SDKRefPtr<geometry::IGeometry>& g)
{
    return QueryAs<geometry::IGeometryCollection>(g);
}
inline SDKRefPtr<gdb::IAttributeClass> QueryAttributeClass(gdb::IClass* cls)
{
    return QueryAs<gdb::IAttributeClass>(cls);
}

// A new component of the class into `out` as interface T: kWrongArgument for a null `out` (nothing made);
// the SDK's code when the class cannot be made; else the interface query's code.
template <class T>
SDKResult CreateComponentAs(const char* classId, SDKRefPtr<T>* out)
{
    if (!out)
        return sdkr::kWrongArgument;
    ISDKComponentSP component;
    const SDKInterfaceID id = SDKInterfaceID::Of(classId);
    if (const SDKResult r = SDKCreateComponentInstance(&id, component.Address()); r != sdkr::kOk)
        return r;
    out->Reset();
    return component->QueryInterface(SDKInterfaceID::Of(T::kInterfaceName), out->VoidAddress());
}

SDKResult CreateWorkspaceFactory(SDKRefPtr<gdb::IWorkspaceFactory>* out);
SDKResult CreateSENCBuilder(SDKRefPtr<gdb::senc::ISENCBuilder>* out);

// Each character's low byte.
std::string NarrowString(const std::wstring& text);
// Each byte as a signed 8-bit value widened (0x80..0xFF become 0xFF80..0xFFFF); NarrowString undoes it.
std::wstring WidenString(const std::string& text);

} // namespace sdk
