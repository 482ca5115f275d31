// Text dump of attributes.
#include "common/IntGeoObject.h"
#include "common/tests/FakeGeoObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace IntGeoObject;

namespace {

class StringStream : public FakeUnknown<ISequentialStream> {
public:
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Read(void*, ULONG, ULONG* read) override
    {
        if (read)
            *read = 0;
        return E_NOTIMPL;
    }
    HRESULT Write(const void* data, ULONG size, ULONG* written) override
    {
        text.append(static_cast<const char*>(data), size);
        if (written)
            *written = size;
        return S_OK;
    }
    std::string text;
};

Variant Array(VARTYPE elem, const void* data, std::uint32_t count, std::int64_t elementSize = -1)
{
    SAFEARRAY* a = SafeArrayCreateVector(elem, 0, count);
    if (count)
        std::memcpy(a->data.data(), data, a->data.size());
    if (elementSize >= 0)
        a->cbElements = static_cast<std::uint32_t>(elementSize);
    return Variant::Array(a);
}

} // namespace

TEST(AttributeDump, LinesPerValueType)
{
    const std::int16_t i2s[] = {1, -2};
    const double r8s[] = {0.5};
    const std::uint8_t ui1s[] = {'x', 'y'};
    const std::int32_t i4s[] = {9};
    struct Case {
        const char* name;
        Variant value;
        std::string text;
    } cases[] = {
        {"empty", Variant(), "  Code: 7 Value: unknown\r\n"},
        {"I1", Variant::I1('A'), "  Code: 7  Type: 10  Value: A\r\n"},
        {"UI1", Variant::UI1('B'), "  Code: 7  Type: 11  Value: B\r\n"},
        {"I2", Variant::I2(-3), "  Code: 7  Type: 2  Value: -3\r\n"},
        {"UI2", Variant::UI2(65535), "  Code: 7  Type: 12  Value: 65535\r\n"},
        {"I4", Variant::I4(-70000), "  Code: 7  Type: 3 Value: -70000\r\n"},
        {"UI4", Variant::UI4(12), "  Code: 7  Type: 13 Value: 12\r\n"},
        {"INT", Variant::Int(5), "  Code: 7  Type: 16 Value: 5\r\n"},
        {"R4", Variant::R4(1.5f), "  Code: 7  Type: 4 Value: 1.500000\r\n"},
        {"R8", Variant::R8(-2.25), "  Code: 7  Type: 5 Value: -2.250000\r\n"},
        {"text", Variant::Bstr(u"Bou\u00E9e \u20AC5 \u65E5"),
         "  Code: 7  Type: 8 Value: Bou\xE9"
         "e \x80"
         "5 ?\r\n"},
        {"empty text", Variant::Bstr(u""), ""},
        {"127 characters", Variant::Bstr(std::u16string(127, u'a')),
         "  Code: 7  Type: 8 Value: " + std::string(127, 'a') + "\r\n"},
        {"128 characters", Variant::Bstr(std::u16string(128, u'a')),
         "  Code: 7  Type: 8 Value: long string\r\n"},
        {"DATE", Variant::Date(3.5), ""},
        {"BOOL", Variant::Bool(true), "  Code: 7 Unknown attribute type: B\r\n"},
        {"I8", Variant::I8(1), "  Code: 7 Unknown attribute type: 14\r\n"},
        {"I2 array", Array(VT_I2, i2s, 2), "  Code: 7  Type: 2002 Value: \r\n     0: 1\r\n     1: -2\r\n"},
        {"R8 array", Array(VT_R8, r8s, 1), "  Code: 7  Type: 2005 Value: \r\n     0: 0.500000\r\n"},
        {"UI1 array", Array(VT_UI1, ui1s, 2), "  Code: 7  Type: 2011 Value: \r\n     0: x\r\n     1: y\r\n"},
        {"I4 array", Array(VT_I4, i4s, 1), "  Code: 7  Type: 2003 Value: \r\n     0: 9\r\n"},
        {"element size 0", Array(VT_I4, i4s, 1, 0), "  Code: 7  Type: 2003 Value: empty array\r\n"},
        {"element size of another type", Array(VT_I4, i4s, 1, 2),
         "  Code: 7  Type: 2003 Value: incorrect array element type\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* stream = new StringStream;
        CAttributeEntry e(7, c.value);
        std::uint32_t written = 100;
        e.Dump(stream, &written);
        EXPECT_EQ(stream->text, c.text);
        EXPECT_EQ(written, 100 + c.text.size());
        stream->Release();
    }
}
