// One chart object of the engine: identifier, class, attributes and geometry.
#pragma once

#include "platform/chartengine/IGeoAttribute.h"
#include "platform/com/Guid.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"

#include <cstdint>

extern const IID IID_IGeoObject;

struct IGeoObject : IUnknown {
    // The object's 16-byte identifier.
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // Object class code (S-57 OBJL or an engine class); -1 when invalid.
    virtual HRESULT GetClassCode(std::int32_t* code) = 0;
    // A new enumerator over the object's attributes; E_NOINTERFACE when the object has none.
    virtual HRESULT EnumAttributes(IEnumGeoAttributes** enumerator) = 0;
    // The geometry as a metrics blob: a one-dimensional VT_UI1 array the caller destroys.
    // S_FALSE or a null array when the object has no geometry.
    virtual HRESULT GetMetricsBlob(SAFEARRAY** blob) = 0;
};
