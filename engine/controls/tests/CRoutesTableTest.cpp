// The table cursor: order, filters, field reads and the end of the table, over rows of a test table and
// over the component's restriction table, which a cursor also changes.
#include "engine/controls/CRoutesTable.h"
#include "engine/controls/CRoutesComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Name and number per row, in the order they were added.
class TestRows : public CRoutesTableRows {
public:
    // The rows are added in an order that matches neither column's sorting: by name Halibut,
    // Homer, Kodiak, by number Homer, Halibut, Kodiak. A cursor that ignored SetOrder or sorted by
    // the wrong column would therefore show.
    std::vector<std::pair<std::u16string, std::int32_t>> rows{{u"Kodiak", 3}, {u"Homer", 1}, {u"Halibut", 2}};
    std::int32_t Count() const override { return static_cast<std::int32_t>(rows.size()); }
    HRESULT Read(std::int32_t row, std::int32_t column, Variant* value) const override
    {
        // Both indices are checked before the row is taken, since rows[] itself does no range
        // check.
        if (row < 0 || row >= Count() || column < 0 || column > 1)
            return E_INVALIDARG;
        const auto& r = rows[static_cast<std::size_t>(row)];
        *value = column == 0 ? Variant::Bstr(r.first) : Variant::I4(r.second);
        return S_OK;
    }
};

// The local owner of the rows is gone when this returns, so the cursor has to keep them alive
// through the shared pointer it was given.
RefPtr<CRoutesTable> Cursor()
{
    RefPtr<CRoutesTable> table;
    EXPECT_EQ(NewCRoutesTable(std::make_shared<TestRows>(), table.Put()), S_OK);
    return table;
}

// Reads bstrVal without looking at the type, so the column must hold text; column 1 of the test
// rows is a number and is read through GetField directly.
std::u16string Text(CRoutesTable* table, std::int32_t column = 0)
{
    Variant v;
    EXPECT_EQ(table->GetField(Variant::I4(column), &v), S_OK);
    return v.bstrVal;
}

TEST(CRoutesTableTest, OrderMovesAndTheEndOfTheTable)
{
    const RefPtr<CRoutesTable> table = Cursor();
    EXPECT_EQ(Text(table.Get()), u"Kodiak") << "a new cursor stands on the first row";
    const struct {
        std::int32_t column;
        std::vector<std::u16string> names;
    } orders[] = {{0, {u"Halibut", u"Homer", u"Kodiak"}}, {1, {u"Homer", u"Halibut", u"Kodiak"}}};
    for (const auto& order : orders) {
        ASSERT_EQ(table->SetOrder(order.column, 1), S_OK);
        std::vector<std::u16string> seen;
        // The loop runs while a move returns S_OK. An error would also end it, so the check after
        // the loop tells the regular end, S_FALSE, from a failure.
        HRESULT moved = table->Move(kCRoutesMoveFirst);
        for (std::int32_t row = 0; moved == S_OK; ++row, moved = table->Move(kCRoutesMoveNext)) {
            // The position counts in the cursor's order, not in the table's: ordered by name,
            // Kodiak is at position 2 although it is row 0 of the table.
            std::int32_t position = -1;
            ASSERT_EQ(table->GetPosition(&position), S_OK);
            EXPECT_EQ(position, row);
            seen.push_back(Text(table.Get()));
        }
        EXPECT_EQ(moved, S_FALSE) << "past the last row";
        EXPECT_EQ(seen, order.names) << "order by column " << order.column;
        Variant v;
        EXPECT_EQ(table->GetField(Variant::I4(0), &v), E_FAIL) << "no row past the end";
        EXPECT_EQ(table->Move(kCRoutesMoveNext), S_FALSE);
    }
    // By index in the cursor's order, and by value.
    ASSERT_EQ(table->Move(1), S_OK);
    // The order by number from the last pass still holds: Homer 1, Halibut 2, Kodiak 3, so index 1
    // is Halibut. By name it would be Homer.
    EXPECT_EQ(Text(table.Get()), u"Halibut");
    Variant number;
    ASSERT_EQ(table->GetField(Variant::I4(1), &number), S_OK);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 2);
    // Three rows have the indices 0 to 2; index 3 is the end of the table and not an error.
    EXPECT_EQ(table->Move(3), S_FALSE);
    ASSERT_EQ(table->Find(-1, Variant::I4(0), Variant::Bstr(u"Kodiak")), S_OK);
    EXPECT_EQ(Text(table.Get()), u"Kodiak");
    // A value that is not found gives E_FAIL, unlike a move past the end, which gives S_FALSE.
    EXPECT_EQ(table->Find(-1, Variant::I4(0), Variant::Bstr(u"Seldovia")), E_FAIL);
    // A table without changes refuses them.
    ASSERT_EQ(table->Move(kCRoutesMoveFirst), S_OK);
    // Setting a field succeeds even here, because the change is only pending; the table refuses it
    // when Update tries to store it.
    ASSERT_EQ(table->SetField(Variant::I4(1), Variant::I4(9)), S_OK);
    EXPECT_EQ(table->Update(), E_ACCESSDENIED);
    EXPECT_EQ(table->Delete(), E_ACCESSDENIED);
}

TEST(CRoutesTableTest, FiltersAddUp)
{
    const RefPtr<CRoutesTable> table = Cursor();
    ASSERT_EQ(table->SetFilter(Variant::I4(1), Variant::I4(1)), S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(table->GetCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    // No Move was made: setting the filter has already put the cursor on the first matching row.
    EXPECT_EQ(Text(table.Get()), u"Homer");
    // Both filters must hold. Kodiak has number 3 and the first filter asks for 1, so nothing is
    // left; if the second replaced the first, the count would be 1.
    ASSERT_EQ(table->SetFilter(Variant::I4(0), Variant::Bstr(u"Kodiak")), S_OK);
    ASSERT_EQ(table->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table->Move(kCRoutesMoveFirst), S_FALSE);
}

TEST(CRoutesTableTest, RestrictionRowsAreAddedReadAndDeleted)
{
    CRoutesComponent component;
    RefPtr<CRoutesTable> table;
    ASSERT_EQ(component.GetRestrictionTable(table.Put()), S_OK);
    // Five x, y pairs that form a closed square: the last pair repeats the first, 10, 20.
    const std::int32_t ring[10] = {10, 20, 30, 20, 30, 40, 10, 40, 10, 20};
    for (const char16_t* name : {u"1", u"2"}) {
        SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, 10);
        std::memcpy(a->data.data(), ring, sizeof ring);
        // AddNew starts the row, SetField fills it and Update stores it; the row is complete only
        // after all three fields are set.
        ASSERT_EQ(table->AddNew(), S_OK);
        ASSERT_EQ(table->SetField(Variant::I4(kCRoutesRestrictionName), Variant::Bstr(name)), S_OK);
        ASSERT_EQ(table->SetField(Variant::I4(kCRoutesRestrictionKind), Variant::I4(1)), S_OK);
        ASSERT_EQ(table->SetField(Variant::I4(kCRoutesRestrictionArea), Variant::Array(a)), S_OK);
        ASSERT_EQ(table->Update(), S_OK);
        EXPECT_EQ(Text(table.Get(), kCRoutesRestrictionName), name) << "the new row is current";
    }
    std::int32_t count = 0;
    ASSERT_EQ(table->GetCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(table->Move(0), S_OK);
    Variant area;
    ASSERT_EQ(table->GetField(Variant::I4(kCRoutesRestrictionArea), &area), S_OK);
    ASSERT_EQ(area.vt, VT_ARRAY | VT_I4);
    // The count is asserted first so that the comparison below cannot read past the end of a
    // shorter array.
    ASSERT_EQ(area.parray->ElementCount(), 10u);
    EXPECT_EQ(std::memcmp(area.parray->data.data(), ring, sizeof ring), 0);
    // A row without its area is refused.
    ASSERT_EQ(table->AddNew(), S_OK);
    EXPECT_EQ(table->Update(), E_INVALIDARG);

    ASSERT_EQ(table->Move(0), S_OK);
    ASSERT_EQ(table->Delete(), S_OK);
    EXPECT_EQ(Text(table.Get(), kCRoutesRestrictionName), u"2") << "the next row is current";
    ASSERT_EQ(table->Delete(), S_OK);
    // Two deletions empty the table, which also shows that the row refused above was not kept.
    ASSERT_EQ(table->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table->Delete(), E_FAIL) << "no row left";
}

} // namespace
