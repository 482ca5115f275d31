// VARIANT copying, clearing, comparison and type conversion.
#include "platform/com/Variant.h"

#include "platform/sys/TrimBlanks.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace {

// Handles every variant through its tag: vt decides whether the eight-byte union, the string or
// the interface pointer holds the value, and whether an array has to be released. Copies, moves
// and releases go through CopyInto, MoveInto and Clear, which keep an owned array in one variant
// at a time. A type change runs in stages: ValueOf resolves references into an independent value,
// Convert picks the rule for the two types, ReadNumber or ParseNumber turns the source into a
// Number, and StoreNumber checks the range and writes the target. The result is built in a local
// variant and reaches the destination last, so a failed conversion leaves the destination as it
// was.
constexpr int kMaxRefDepth = 16; // by-reference chains deeper than this are treated as broken

// An array behind VT_BYREF belongs to someone else, so copying such a variant copies just the
// pointer and clearing it destroys nothing.
bool OwnsArray(VARTYPE vt)
{
    return (vt & VT_ARRAY) != 0 && (vt & VT_BYREF) == 0;
}

bool IsInterface(VARTYPE vt)
{
    return vt == VT_UNKNOWN || vt == VT_DISPATCH;
}

// Copies `s` into the empty `d`. Throws std::bad_alloc when an array cannot be copied.
void CopyInto(Variant& d, const Variant& s)
{
    // Clear destroys parray, so two variants holding the same array would destroy it twice; each
    // owner gets a copy of its own.
    if (OwnsArray(s.vt)) {
        SAFEARRAY* copy = nullptr;
        if (FAILED(SafeArrayCopy(s.parray, &copy)))
            throw std::bad_alloc();
        d.parray = copy;
    } else {
        // Copying all eight bytes covers any scalar or borrowed pointer, whichever union member
        // was set.
        std::memcpy(&d.ullVal, &s.ullVal, sizeof d.ullVal);
    }
    if (s.vt == VT_BSTR)
        d.bstrVal = s.bstrVal;
    if (IsInterface(s.vt))
        d.punkVal = s.punkVal;
    // The tag is set last: if copying the array or the string throws, d still reads VT_EMPTY and
    // claims no array.
    d.vt = s.vt;
}

// Expects d to own no array, because its union is overwritten without a release; move assignment
// calls Clear first for this reason. Resetting the tag of s completes the handover: its destructor
// then finds no array to destroy.
void MoveInto(Variant& d, Variant& s) noexcept
{
    std::memcpy(&d.ullVal, &s.ullVal, sizeof d.ullVal);
    d.bstrVal = std::move(s.bstrVal);
    d.punkVal = std::move(s.punkVal);
    d.vt = s.vt;
    // A moved-from std::u16string has an unspecified content, so it is emptied explicitly.
    s.bstrVal.clear();
    s.ullVal = 0;
    s.vt = VT_EMPTY;
}

// A numeric reading of a scalar value.
struct Number {
    // Tells which one of i, u and r carries the value; the other two stay 0 and must not be read.
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double r = 0;

    double AsDouble() const { return kind == Signed ? double(i) : kind == Unsigned ? double(u) : r; }
};

// Reads through memcpy, so p may have any alignment and may point into the union or at outside
// storage without breaking the aliasing rules. It must point to at least sizeof(T) readable bytes.
template <class T> T Load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Unsigned types up to 32 bits fit in int64_t and are read as Signed; just VT_UI8 needs the
// Unsigned kind. Types such as VT_BSTR, VT_ERROR or an interface give no number, which the callers
// turn into a fallback or a type mismatch.
std::optional<Number> ReadNumber(VARTYPE type, const void* p)
{
    Number n;
    switch (type) {
    case VT_I1:
        n.i = Load<std::int8_t>(p);
        return n;
    case VT_UI1:
        n.i = Load<std::uint8_t>(p);
        return n;
    case VT_I2:
    case VT_BOOL:
        n.i = Load<std::int16_t>(p);
        return n;
    case VT_UI2:
        n.i = Load<std::uint16_t>(p);
        return n;
    case VT_I4:
    case VT_INT:
        n.i = Load<std::int32_t>(p);
        return n;
    case VT_UI4:
    case VT_UINT:
        n.i = Load<std::uint32_t>(p);
        return n;
    case VT_I8:
        n.i = Load<std::int64_t>(p);
        return n;
    case VT_UI8:
        n.kind = Number::Unsigned;
        n.u = Load<std::uint64_t>(p);
        return n;
    case VT_R4:
        n.kind = Number::Real;
        n.r = Load<float>(p);
        return n;
    case VT_R8:
    case VT_DATE:
        n.kind = Number::Real;
        n.r = Load<double>(p);
        return n;
    case VT_CY:
        n.kind = Number::Real;
        // Currency is stored as an integer count of ten-thousandths: 15000 reads as 1.5.
        n.r = double(Load<std::int64_t>(p)) / 10000.0;
        return n;
    default:
        return std::nullopt;
    }
}

// The value a variant stands for, following by-reference variants; null when the chain is broken.
const Variant* Target(const Variant& v)
{
    const Variant* p = &v;
    // Up to 16 references are followed; if the value reached after the 16th is yet another
    // reference, the result is null. This also ends a variant that refers to itself. A null
    // pvarVal stops the loop and is returned as null.
    for (int depth = 0; p && p->vt == (VT_BYREF | VT_VARIANT); ++depth) {
        if (depth == kMaxRefDepth)
            return nullptr;
        p = p->pvarVal;
    }
    return p;
}

// Reads the number in place, without the copy that ValueOf makes. Arrays are turned away before
// the type mask is applied, as the mask would drop VT_ARRAY and make an array of VT_I4 look like a
// single VT_I4.
std::optional<Number> NumberOf(const Variant& v)
{
    const Variant* t = Target(v);
    if (!t || (t->vt & VT_ARRAY))
        return std::nullopt;
    if (t->vt & VT_BYREF)
        return t->byref ? ReadNumber(t->vt & VT_TYPEMASK, t->byref) : std::nullopt;
    return ReadNumber(t->vt, &t->llVal);
}

// A by-value copy of what the variant stands for (by-reference values read through their pointer).
// By-reference storage: scalars point to the value, VT_BSTR to a std::u16string, VT_UNKNOWN and
// VT_DISPATCH to an interface pointer (or a RefPtr, which has the same layout), arrays to a SAFEARRAY*.
std::optional<Variant> ValueOf(const Variant& v)
{
    const Variant* t = Target(v);
    if (!t)
        return std::nullopt;
    if (!(t->vt & VT_BYREF))
        return *t;
    if (!t->byref)
        return std::nullopt;
    // Only the reference flag is removed; VT_ARRAY stays in the type, so a referenced array comes
    // out as an owned one.
    const VARTYPE type = t->vt & ~VT_BYREF;
    Variant out;
    if (type & VT_ARRAY) {
        SAFEARRAY* copy = nullptr;
        if (FAILED(SafeArrayCopy(*static_cast<SAFEARRAY* const*>(t->byref), &copy)))
            return std::nullopt;
        out.parray = copy;
    } else if (type == VT_BSTR) {
        out.bstrVal = *static_cast<const std::u16string*>(t->byref);
    } else if (IsInterface(type)) {
        // The referenced pointer is wrapped in a RefPtr of its own, so the result holds the object
        // independently of the storage it was read from.
        out.punkVal = RefPtr<IUnknown>(*static_cast<IUnknown* const*>(t->byref));
    } else if (const std::uint32_t size = VarTypeSize(type)) {
        // The rest of the union is already zero from the constructor, so a two-byte value leaves
        // the other six bytes at 0. A size of 0, as for VT_DECIMAL, falls through to the failure
        // below.
        std::memcpy(&out.ullVal, t->byref, size);
    } else {
        return std::nullopt;
    }
    out.vt = type;
    return out;
}

// Leaves out VT_BOOL, which Convert treats separately, and expects a plain type code: one with
// VT_ARRAY or VT_BYREF set is not numeric here.
bool IsNumericType(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_CY:
        return true;
    default:
        return false;
    }
}

// Round half to even, as the platform's conversions from real to integer do.
double RoundHalfEven(double x)
{
    // floor keeps the fraction d within 0 to 1 for negative input too. At exactly one half the
    // even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is odd, so it
    // gives -2.
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5)
        return f + 1;
    if (d < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Writes n into the union as a T, or returns DISP_E_OVERFLOW and leaves out untouched. It does not
// set the tag; Convert does that once the store has succeeded.
template <class T> HRESULT StoreInteger(const Number& n, Variant& out)
{
    using L = std::numeric_limits<T>;
    T value{};
    switch (n.kind) {
    case Number::Signed:
        // The sign is tested first so that each comparison stays within one signedness. A negative
        // value fails for any unsigned T, and a non-negative one can be compared as uint64_t,
        // which holds the maximum of every integer type used here.
        if (n.i < 0 ? (!L::is_signed || n.i < static_cast<std::int64_t>(L::min()))
                    : static_cast<std::uint64_t>(n.i) > static_cast<std::uint64_t>(L::max()))
            return DISP_E_OVERFLOW;
        value = static_cast<T>(n.i);
        break;
    case Number::Unsigned:
        if (n.u > static_cast<std::uint64_t>(L::max()))
            return DISP_E_OVERFLOW;
        value = static_cast<T>(n.u);
        break;
    case Number::Real: {
        // NaN and the infinities have to leave here, since casting them to an integer type is
        // undefined.
        if (!std::isfinite(n.r))
            return DISP_E_OVERFLOW;
        const double r = RoundHalfEven(n.r);
        // Bounds as doubles: min() is exact, max() + 1 is a power of two and exact.
        const double lo = static_cast<double>(L::min());
        // Halving before the conversion keeps the bound exact: for int8_t it is (127 / 2 + 1) * 2
        // = 128. For int64_t the maximum itself is no double, but 2^62 * 2 = 2^63 is. Rounding
        // comes before the test, so for int8_t 127.4 becomes 127 and fits, while 127.5 becomes 128
        // and overflows.
        const double hiExclusive = (static_cast<double>(L::max() / 2 + 1)) * 2.0;
        if (r < lo || r >= hiExclusive)
            return DISP_E_OVERFLOW;
        value = static_cast<T>(r);
        break;
    }
    }
    std::memcpy(&out.ullVal, &value, sizeof value);
    return S_OK;
}

// Number text: decimal integers, reals with '.', and "&H" (hexadecimal) or "&O" (octal) integers.
std::optional<Number> ParseNumber(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text) {
        // Characters beyond ASCII cannot be part of a number and are refused here, so the
        // narrowing below loses nothing.
        if (c > 0x7F)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    std::string s(TrimBlanks(narrow));
    if (s.empty())
        return std::nullopt;
    Number n;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        std::uint64_t u = 0;
        const auto r = std::from_chars(first + 2, last, u, base);
        // Requiring the parse to reach the end rejects trailing characters, as in "&H1G". More
        // digits than 64 bits can hold fail through r.ec. "&HFF" gives 255, held as Unsigned.
        if (r.ec != std::errc() || r.ptr != last)
            return std::nullopt;
        n.kind = Number::Unsigned;
        n.u = u;
        return n;
    }
    // std::from_chars accepts no leading plus sign, so one is skipped; a second one makes the text
    // invalid.
    if (*first == '+')
        ++first;
    if (first == last || *first == '+')
        return std::nullopt;
    std::int64_t i = 0;
    auto ri = std::from_chars(first, last, i);
    // The integer reading is tried first because int64_t keeps all digits where a double has about
    // 15. "12.5" stops at the point and "9223372036854775808" is out of range, so both go on to
    // the real parse.
    if (ri.ec == std::errc() && ri.ptr == last) {
        n.i = i;
        return n;
    }
    double d = 0;
    auto rd = std::from_chars(first, last, d);
    // std::from_chars also understands "inf" and "nan"; the finiteness test keeps such texts from
    // becoming numbers.
    if (rd.ec != std::errc() || rd.ptr != last || !std::isfinite(d))
        return std::nullopt;
    n.kind = Number::Real;
    n.r = d;
    return n;
}

std::u16string Widen(std::string_view s)
{
    return std::u16string(s.begin(), s.end());
}

// Shortest text with the given significant digits, upper-case exponent, '.' as decimal point.
std::u16string RealText(double v, int digits)
{
    // With at most 15 significant digits the general format needs far fewer than 64 characters, so
    // the conversion cannot run out of room.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    std::string s(buf, r.ptr);
    for (char& c : s) {
        if (c == 'e')
            c = 'E';
    }
    // A negative zero, or a negative value that prints as one, would otherwise show its sign.
    if (s == "-0")
        s = "0";
    return Widen(s);
}

// The source type sets the precision: 7 digits for a float and 15 for a double, which hides binary
// noise, so 0.1 + 0.2 is written as "0.3". A missing result makes Convert report a type mismatch.
std::optional<std::u16string> NumberText(VARTYPE vt, const Number& n)
{
    switch (vt) {
    case VT_R4:
        return RealText(n.r, 7);
    case VT_R8:
    case VT_CY:
        return RealText(n.r, 15);
    case VT_DATE:
        return std::nullopt; // date texts are not produced here
    default:
        return n.kind == Number::Unsigned ? Widen(std::to_string(n.u)) : Widen(std::to_string(n.i));
    }
}

// Folds only the letters A to Z, independent of locale, which is enough for the words "true" and
// "false".
bool EqualsIgnoringCase(const std::u16string& a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z')
            y = y - 'A' + 'a';
        if (x != y)
            return false;
    }
    return true;
}

// Stores the payload alone and leaves the tag to Convert. The integer cases share the range check
// in StoreInteger; the real, date and currency cases apply limits of their own.
HRESULT StoreNumber(VARTYPE vt, const Number& n, Variant& out)
{
    switch (vt) {
    case VT_I1:
        return StoreInteger<std::int8_t>(n, out);
    case VT_UI1:
        return StoreInteger<std::uint8_t>(n, out);
    case VT_I2:
        return StoreInteger<std::int16_t>(n, out);
    case VT_UI2:
        return StoreInteger<std::uint16_t>(n, out);
    case VT_I4:
    case VT_INT:
        return StoreInteger<std::int32_t>(n, out);
    case VT_UI4:
    case VT_UINT:
        return StoreInteger<std::uint32_t>(n, out);
    case VT_I8:
        return StoreInteger<std::int64_t>(n, out);
    case VT_UI8:
        return StoreInteger<std::uint64_t>(n, out);
    case VT_R4: {
        const double d = n.AsDouble();
        // Only finite values can overflow a float; infinities and NaN pass through as they are.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(d);
        return S_OK;
    }
    case VT_R8:
        out.dblVal = n.AsDouble();
        return S_OK;
    case VT_DATE: {
        // The platform's date range: 1 January 100 to 31 December 9999.
        const double d = n.AsDouble();
        // The test is negated so that NaN, for which both comparisons are false, is rejected as
        // well.
        if (!(d >= -657434.0 && d < 2958466.0))
            return DISP_E_OVERFLOW;
        out.date = d;
        return S_OK;
    }
    case VT_CY: {
        Number scaled;
        scaled.kind = Number::Real;
        // Scaling happens before rounding, so 1.5 becomes 15000 and at most four decimals survive.
        // The int64_t range check then limits currency to about 922 trillion either way.
        scaled.r = n.AsDouble() * 10000.0;
        return StoreInteger<std::int64_t>(scaled, out);
    }
    default:
        return DISP_E_BADVARTYPE;
    }
}

// Separates an unknown target type (DISP_E_BADVARTYPE) from a known one that the source cannot
// reach (DISP_E_TYPEMISMATCH). VT_NULL and VT_ERROR are listed although Convert yields them only
// from a source of the same type.
bool IsConvertibleTarget(VARTYPE vt)
{
    return vt == VT_EMPTY || vt == VT_NULL || vt == VT_BSTR || vt == VT_BOOL || vt == VT_UNKNOWN ||
           vt == VT_DISPATCH || vt == VT_ERROR || IsNumericType(vt);
}

// Converts a by-value variant; `out` is empty on entry.
HRESULT Convert(const Variant& src, VARTYPE vt, std::uint16_t flags, Variant& out)
{
    // The order of the tests matters. Equal types are copied first, which is the one way for
    // arrays, VT_NULL and VT_ERROR to succeed, and the VT_EMPTY target comes before the refusals,
    // so any source can be converted to empty.
    if (src.vt == vt) {
        out = src;
        return S_OK;
    }
    if (vt == VT_EMPTY)
        return S_OK;
    if ((src.vt & VT_ARRAY) || (vt & VT_ARRAY) || src.vt == VT_NULL || vt == VT_NULL || vt == VT_ERROR ||
        src.vt == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    if (IsInterface(src.vt) || IsInterface(vt)) {
        if (src.vt == VT_DISPATCH && vt == VT_UNKNOWN) {
            out.punkVal = src.punkVal;
            out.vt = VT_UNKNOWN;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }

    if (vt == VT_BSTR) {
        if (src.vt == VT_EMPTY) {
            out.vt = VT_BSTR;
            return S_OK;
        }
        if (src.vt == VT_BOOL) {
            const bool b = src.boolVal != VARIANT_FALSE;
            static const std::u16string texts[2][2] = {{u"0", u"-1"}, {u"False", u"True"}};
            out.bstrVal = texts[(flags & VARIANT_ALPHABOOL) ? 1 : 0][b ? 1 : 0];
            out.vt = VT_BSTR;
            return S_OK;
        }
        const auto n = ReadNumber(src.vt, &src.llVal);
        if (!n)
            return DISP_E_TYPEMISMATCH;
        const auto text = NumberText(src.vt, *n);
        if (!text)
            return DISP_E_TYPEMISMATCH;
        out.bstrVal = *text;
        out.vt = VT_BSTR;
        return S_OK;
    }

    // Numeric and boolean targets.
    std::optional<Number> n;
    if (src.vt == VT_EMPTY) {
        // An empty source counts as the integer 0, and so becomes 0 or False.
        n = Number{};
    } else if (src.vt == VT_BSTR) {
        // The words apply to boolean targets alone: "True" to VT_I4 is a type mismatch. Other
        // texts go through ParseNumber, so "2" converts to True.
        if (vt == VT_BOOL &&
            (EqualsIgnoringCase(src.bstrVal, u"true") || EqualsIgnoringCase(src.bstrVal, u"false"))) {
            out.boolVal = EqualsIgnoringCase(src.bstrVal, u"true") ? VARIANT_TRUE : VARIANT_FALSE;
            out.vt = VT_BOOL;
            return S_OK;
        }
        n = ParseNumber(src.bstrVal);
    } else {
        n = ReadNumber(src.vt, &src.llVal);
    }
    if (!n)
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_BOOL) {
        out.boolVal = n->AsDouble() != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
        out.vt = VT_BOOL;
        return S_OK;
    }
    if (src.vt == VT_BOOL && n->i < 0 &&
        (vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UINT || vt == VT_UI8)) {
        // True is all bits set in every width.
        n->kind = Number::Unsigned;
        // True is read as -1, which the range check would refuse for an unsigned type. The shift
        // keeps as many one bits as the target has: for VT_UI1, 64 - 8 = 56 places leave 255; for
        // VT_UI8 the shift is 0.
        n->u = std::numeric_limits<std::uint64_t>::max() >> (64 - 8 * VarTypeSize(vt));
    }
    const HRESULT hr = StoreNumber(vt, *n, out);
    if (SUCCEEDED(hr))
        out.vt = vt;
    return hr;
}

bool ArraysEqual(const SAFEARRAY* a, const SAFEARRAY* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->vt != b->vt || a->bounds.size() != b->bounds.size())
        return false;
    for (std::size_t i = 0; i < a->bounds.size(); ++i) {
        // Arrays with the same elements but another lower bound are different: three elements from
        // 0 do not equal three from 1.
        if (a->bounds[i].cElements != b->bounds[i].cElements || a->bounds[i].lLbound != b->bounds[i].lLbound)
            return false;
    }
    return a->data == b->data && a->variants == b->variants && a->strings == b->strings &&
           a->unknowns == b->unknowns;
}

} // namespace

Variant::Variant(const Variant& o) : llVal(0)
{
    CopyInto(*this, o);
}

Variant::Variant(Variant&& o) noexcept : llVal(0)
{
    MoveInto(*this, o);
}

Variant& Variant::operator=(const Variant& o)
{
    if (this != &o) {
        // The copy is made before the old value is released, so a failed allocation leaves this
        // variant unchanged, and o may even be an element of the array this variant owns.
        Variant copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept
{
    if (this != &o) {
        Clear();
        MoveInto(*this, o);
    }
    return *this;
}

// Detaches everything first and destroys it afterwards: releasing an object or an array can run
// foreign code, which then finds an empty variant rather than a half-released one.
void Variant::Clear()
{
    SAFEARRAY* array = OwnsArray(vt) ? parray : nullptr;
    RefPtr<IUnknown> unknown = std::move(punkVal);
    bstrVal.clear();
    ullVal = 0;
    vt = VT_EMPTY;
    if (array) {
        // Remaining locks are dropped one by one, since this release goes ahead regardless of
        // them; VariantClear is the entry point that refuses a locked array.
        while (array->cLocks)
            SafeArrayUnlock(array);
        SafeArrayDestroy(array);
    }
    // `unknown` releases last, after this value is consistent again.
}

namespace {

// A value of type `type` held in `field`.
template <class T> Variant Holding(VARTYPE type, T Variant::*field, T value)
{
    Variant r;
    r.vt = type;
    r.*field = value;
    return r;
}

} // namespace

Variant Variant::I1(std::int8_t v)
{
    return Holding(VT_I1, &Variant::cVal, v);
}

Variant Variant::UI1(std::uint8_t v)
{
    return Holding(VT_UI1, &Variant::bVal, v);
}

Variant Variant::I2(std::int16_t v)
{
    return Holding(VT_I2, &Variant::iVal, v);
}

Variant Variant::UI2(std::uint16_t v)
{
    return Holding(VT_UI2, &Variant::uiVal, v);
}

Variant Variant::I4(std::int32_t v)
{
    return Holding(VT_I4, &Variant::lVal, v);
}

Variant Variant::UI4(std::uint32_t v)
{
    return Holding(VT_UI4, &Variant::ulVal, v);
}

Variant Variant::Int(std::int32_t v)
{
    return Holding(VT_INT, &Variant::intVal, v);
}

Variant Variant::I8(std::int64_t v)
{
    return Holding(VT_I8, &Variant::llVal, v);
}

Variant Variant::R4(float v)
{
    return Holding(VT_R4, &Variant::fltVal, v);
}

Variant Variant::R8(double v)
{
    return Holding(VT_R8, &Variant::dblVal, v);
}

Variant Variant::Date(DATE v)
{
    return Holding(VT_DATE, &Variant::date, v);
}

Variant Variant::Bool(bool v)
{
    return Holding<VARIANT_BOOL>(VT_BOOL, &Variant::boolVal, v ? VARIANT_TRUE : VARIANT_FALSE);
}

Variant Variant::Error(HRESULT v)
{
    return Holding(VT_ERROR, &Variant::scode, v);
}

Variant Variant::Bstr(std::u16string v)
{
    Variant r;
    r.vt = VT_BSTR;
    r.bstrVal = std::move(v);
    return r;
}

Variant Variant::Unknown(IUnknown* p)
{
    Variant r;
    r.vt = VT_UNKNOWN;
    r.punkVal = RefPtr<IUnknown>(p);
    return r;
}

// The tag is taken from the array's own element type, so the two cannot disagree. A null array
// gives an empty variant instead of an array tag without an array.
Variant Variant::Array(SAFEARRAY* a)
{
    Variant r;
    if (a) {
        r.vt = static_cast<VARTYPE>(VT_ARRAY | a->vt);
        r.parray = a;
    }
    return r;
}

// Stores the bare pointer, so target must outlive the variant and every copy of it.
Variant Variant::RefToVariant(Variant* target)
{
    Variant r;
    r.vt = VT_BYREF | VT_VARIANT;
    r.pvarVal = target;
    return r;
}

double Variant::ToDouble(double fallback) const
{
    const auto n = NumberOf(*this);
    return n ? n->AsDouble() : fallback;
}

std::int64_t Variant::ToInt64(std::int64_t fallback) const
{
    const auto n = NumberOf(*this);
    if (!n)
        return fallback;
    switch (n->kind) {
    case Number::Signed:
        return n->i;
    case Number::Unsigned:
        // Values above the int64_t maximum would turn negative in the cast, so they give the
        // fallback.
        return n->u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? fallback
                   : static_cast<std::int64_t>(n->u);
    case Number::Real: {
        // Truncates where VariantChangeType rounds: 2.7 gives 2 here but 3 there. Both bounds are
        // powers of two and exact as doubles; the upper one is excluded because 2^63 is one more
        // than int64_t can hold.
        const double t = std::trunc(n->r);
        if (!std::isfinite(t) || t < -9223372036854775808.0 || t >= 9223372036854775808.0)
            return fallback;
        return static_cast<std::int64_t>(t);
    }
    }
    return fallback;
}

// Compares without converting: a VT_I4 of 5 and a VT_I8 of 5 are unequal. References are equal
// when they point to the same place, whatever is stored there, and interfaces when the pointers
// match.
bool operator==(const Variant& a, const Variant& b)
{
    if (a.vt != b.vt)
        return false;
    if (a.vt & VT_BYREF)
        return a.byref == b.byref;
    if (a.vt & VT_ARRAY)
        return ArraysEqual(a.parray, b.parray);
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BSTR:
        return a.bstrVal == b.bstrVal;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return a.punkVal.Get() == b.punkVal.Get();
    // Reals are compared as numbers rather than bytes, so 0.0 equals -0.0 and a NaN equals
    // nothing, itself included.
    case VT_R4:
        return a.fltVal == b.fltVal;
    case VT_R8:
    case VT_DATE:
        return a.dblVal == b.dblVal;
    default: {
        const std::uint32_t size = VarTypeSize(a.vt);
        // Only the bytes that belong to the type are compared, so leftovers in the rest of the
        // union do not count. Types without a fixed size compare all eight bytes.
        return std::memcmp(&a.ullVal, &b.ullVal, size ? size : sizeof a.ullVal) == 0;
    }
    }
}

HRESULT VariantClear(Variant* v)
{
    if (!v)
        return E_INVALIDARG;
    if (OwnsArray(v->vt) && v->parray && v->parray->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    v->Clear();
    return S_OK;
}

HRESULT VariantCopy(Variant* dest, const Variant* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (dest == source)
        return S_OK;
    try {
        // Copying before clearing keeps dest intact when memory runs out or when its own array is
        // locked.
        Variant copy(*source);
        const HRESULT hr = VariantClear(dest);
        if (FAILED(hr))
            return hr;
        *dest = std::move(copy);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT VariantChangeType(Variant* dest, const Variant* source, std::uint16_t flags, VARTYPE vt)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (vt & VT_BYREF)
        return DISP_E_TYPEMISMATCH;
    // Array targets skip this test and are settled in Convert, which accepts only an array of
    // exactly the same type.
    if (!(vt & VT_ARRAY) && !IsConvertibleTarget(vt))
        return DISP_E_BADVARTYPE;
    try {
        // Works on an independent value, so a source that refers to dest is no longer needed when
        // dest is overwritten. A null reference or one nested too deeply ends as
        // DISP_E_BADVARTYPE.
        const std::optional<Variant> value = ValueOf(*source);
        if (!value)
            return DISP_E_BADVARTYPE;
        Variant result;
        const HRESULT hr = Convert(*value, vt, flags, result);
        if (FAILED(hr))
            return hr;
        // Source and destination may be the same variant; it changes only on success.
        *dest = std::move(result);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT VariantChangeType(Variant* dest, const Variant* source, VARTYPE vt)
{
    return VariantChangeType(dest, source, 0, vt);
}
