// The object inspector control's numbered properties and loading.
#include "engine/controls/XObjectInspector.h"

#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

namespace {

// One control lives through the whole test, so each step sees what the earlier ones stored. The
// first read has to come before any write, because it expects S_FALSE and an empty variant for a
// known but unset property.
TEST(XObjectInspectorTest, PropertiesTakeOnlyTheirNumbersAndTypes)
{
    TXObjectInspector control;
    Variant v;
    EXPECT_EQ(control.GetProperty(kInspectorValueFormat, &v), S_FALSE) << "never set";
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(control.GetProperty(kInspectorSingleObject, nullptr), E_POINTER);

    // The rows are put in order into the same control. Numbers 3 and 13 stand for properties that
    // cannot be put, whatever the type of the value.
    const struct {
        std::int32_t n;
        Variant value;
        HRESULT expected;
    } cases[] = {
        {kInspectorSingleObject, Variant::I4(1), S_OK},
        {kInspectorSingleObject, Variant::Bstr(u"1"), E_INVALIDARG},
        {kInspectorObject, Variant::I4(1), E_INVALIDARG},
        {kInspectorObject, Variant(), S_OK},
        {kInspectorReset, Variant::I4(0), S_OK},
        {kInspectorValueFormat, Variant::Bstr(u" (%s)"), S_OK},
        {kInspectorValueFormat, Variant::I4(12), E_INVALIDARG},
        {3, Variant::I4(0), E_INVALIDARG},
        {13, Variant::I4(0), E_INVALIDARG},
    };
    for (const auto& c : cases)
        EXPECT_EQ(control.PutProperty(c.n, c.value), c.expected) << c.n;
    // The text put by the " (%s)" row must still be there, although the next row tried to replace
    // it with the integer 12: a refused put leaves the stored value alone.
    ASSERT_EQ(control.GetProperty(kInspectorValueFormat, &v), S_OK);
    EXPECT_EQ(v.bstrVal, u" (%s)");
    // Single-object display without an object lists nothing.
    EXPECT_EQ(control.ObjectCount(), 0u);
    EXPECT_EQ(control.topLevelItemCount(), 0);
}

TEST(XObjectInspectorTest, ListsOnlyRecordsOfObjects)
{
    TXObjectInspector control;
    bool selected = false;
    // Hooked up before the first SetInfo, so that a selection made during any of the loads below
    // would be noticed.
    control.OnSelectObject = [&](const std::string&) { selected = true; };
    // Records without a database, a cut record and a value of another type give no objects.
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, sizeof(void*) + 16 + 7);
    const Variant records = Variant::Array(bytes);
    EXPECT_EQ(control.SetInfo(records), S_OK);
    EXPECT_EQ(control.ObjectCount(), 0u);
    // An integer is refused, while the empty variant further down is accepted as a list of
    // nothing.
    EXPECT_EQ(control.SetInfo(Variant::I4(3)), E_INVALIDARG);
    EXPECT_EQ(control.ObjectCount(), 0u);
    EXPECT_EQ(control.SetInfo(Variant()), S_OK);
    EXPECT_FALSE(selected) << "loading selects nothing by itself";
    EXPECT_EQ(control.SelectedId(), "");
}

} // namespace
