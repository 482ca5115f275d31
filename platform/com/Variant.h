// VARIANT: a tagged value with the OLE automation type codes and copy semantics.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/VarType.h"

#include <cstdint>
#include <string>

// Members are named after the original structure so code reads the same (v.vt == VT_I4, v.lVal).
// A Variant owns its string, its array (VT_ARRAY) and one reference to its interface;
// by-reference variants (VT_BYREF) point to storage they do not own.
class Variant {
public:
    VARTYPE vt = VT_EMPTY;
    union {
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int64_t llVal;
        std::uint64_t ullVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        float fltVal;
        double dblVal;
        DATE date;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        SAFEARRAY* parray; // VT_ARRAY | type, owned
        Variant* pvarVal;  // VT_BYREF | VT_VARIANT, not owned
        void* byref;       // other VT_BYREF types, not owned
    };
    std::u16string bstrVal;   // VT_BSTR
    RefPtr<IUnknown> punkVal; // VT_UNKNOWN, VT_DISPATCH

    Variant() : llVal(0) {}
    Variant(const Variant& o);
    Variant(Variant&& o) noexcept;
    Variant& operator=(const Variant& o);
    Variant& operator=(Variant&& o) noexcept;
    ~Variant() { Clear(); }

    static Variant I1(std::int8_t v);
    static Variant UI1(std::uint8_t v);
    static Variant I2(std::int16_t v);
    static Variant UI2(std::uint16_t v);
    static Variant I4(std::int32_t v);
    static Variant UI4(std::uint32_t v);
    static Variant Int(std::int32_t v);
    static Variant I8(std::int64_t v);
    static Variant R4(float v);
    static Variant R8(double v);
    static Variant Date(DATE v);
    static Variant Bool(bool v);
    static Variant Error(HRESULT v);
    static Variant Bstr(std::u16string v);
    static Variant Unknown(IUnknown* p);          // takes a new reference
    static Variant Array(SAFEARRAY* a);           // takes ownership; vt = VT_ARRAY | element type
    static Variant RefToVariant(Variant* target); // VT_BYREF | VT_VARIANT

    // Releases what the value owns and sets VT_EMPTY.
    void Clear();

    bool IsEmpty() const { return vt == VT_EMPTY; }
    bool IsArray() const { return (vt & VT_ARRAY) != 0; }

    // Numeric value of any integer, real, date, currency or boolean type (true is -1, as in the platform's
    // conversions), read through by-reference values; fallback otherwise (texts, interfaces, arrays).
    double ToDouble(double fallback = 0.0) const;
    // Integer value of any integer or boolean type, reals truncated toward zero; fallback otherwise.
    std::int64_t ToInt64(std::int64_t fallback = 0) const;

    friend bool operator==(const Variant& a, const Variant& b);
};

using VARIANT = Variant;

// Flags of VariantChangeType.
constexpr std::uint16_t VARIANT_NOVALUEPROP = 0x01;
constexpr std::uint16_t VARIANT_ALPHABOOL = 0x02; // booleans become "True"/"False" rather than "-1"/"0"

// The classic free functions, for code that follows the original calls.
// Null arguments give E_INVALIDARG. VariantClear refuses a value whose array is locked
// (DISP_E_ARRAYISLOCKED); Variant::Clear and the destructor release it regardless.
HRESULT VariantClear(Variant* v);
HRESULT VariantCopy(Variant* dest, const Variant* source);
// Converts between the numeric types (reals to integers round half to even), booleans and texts
// ('.' decimal point, "&H"/"&O" integers, "True"/"False"); by-reference sources are read through
// (VT_BYREF storage: scalars point to the value, VT_BSTR to a std::u16string, interfaces to an
// IUnknown*, arrays to a SAFEARRAY*). DISP_E_TYPEMISMATCH when the kinds do not convert (interfaces,
// VT_NULL, VT_ERROR, arrays of another type, dates to texts), DISP_E_OVERFLOW when the value does not fit,
// DISP_E_BADVARTYPE for a target type without conversions. The destination changes only on success and
// may be the source itself.
HRESULT VariantChangeType(Variant* dest, const Variant* source, VARTYPE vt);
HRESULT VariantChangeType(Variant* dest, const Variant* source, std::uint16_t flags, VARTYPE vt);
