// cRow cursor: moves, cells as text, conversions from text, typed values, key searches and sort orders.
#include "common/cRow.h"
#include "common/cTable.h"
#include "platform/com/Unknown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
// Lives on the test's stack, so Release counts down and does not delete. The first reference is
// the one a cell takes over.
struct CountedItem : IUnknown {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

// Reads one column in the order the cursor walks, which is the sort order if one is set. It moves
// the cursor and leaves it on the last row visited.
std::vector<std::string> Walk(cRow& r, int column)
{
    std::vector<std::string> out;
    for (bool on = r.First(); on; on = r.Next())
        out.push_back(r.GetAsText(column).Str());
    return out;
}

// A table "T,name;U,code" with the given rows.
void FillNamesAndCodes(cTable& t, std::vector<std::pair<const char*, std::uint32_t>> rows)
{
    t.ParseSchema("T,name;U,code");
    // Each column grows on its own, so a row is complete after both appends. Text is passed as the
    // character pointer, a number by its address.
    for (const auto& [name, code] : rows) {
        t.AppendValue(0, name);
        t.AppendValue(1, &code);
    }
}
} // namespace

TEST(cRow, CursorMoves)
{
    cTable empty;
    empty.ParseSchema("T,name");
    cRow none(&empty);
    // With no rows there is no current row, which reads as -1.
    EXPECT_EQ(none.CurrentRow(), -1);
    EXPECT_FALSE(none.First());
    EXPECT_FALSE(none.Last());
    EXPECT_FALSE(none.Go(-1));

    cTable t;
    FillNamesAndCodes(t, {{"a", 1}, {"b", 2}, {"c", 3}});
    cRow r(&t);
    EXPECT_EQ(r.CurrentRow(), 0); // a new cursor stands on the first row
    EXPECT_EQ(r.RowCount(), 3);
    EXPECT_EQ(Walk(r, 0), (std::vector<std::string>{"a", "b", "c"}));
    // Past the end the current row stays where it was.
    EXPECT_EQ(r.CurrentRow(), 2);
    // A move outside the rows fails and leaves the cursor where it stands.
    EXPECT_FALSE(r.Go(7));
    EXPECT_EQ(r.CurrentRow(), 2);
    EXPECT_FALSE(r.Go(-1));
    EXPECT_TRUE(r.Last());
    EXPECT_STREQ(r.GetText(0).Text(), "c");
    EXPECT_TRUE(r.Go(1));
    EXPECT_EQ(r.GetUint(1), 2u);

    // The cursor sees rows others add once it moves.
    const std::uint32_t four = 4;
    // Only the code column gets a fourth cell, so the two columns now differ in length.
    t.AppendValue(1, &four);
    // The cursor keeps the row count of its last move, so the new row is not counted yet. Go(3)
    // must refresh the count before checking the range, or it would refuse row 3.
    EXPECT_EQ(r.RowCount(), 3);
    EXPECT_TRUE(r.Go(3));
    EXPECT_EQ(r.RowCount(), 4);
    EXPECT_TRUE(r.GetAsText(0).IsEmpty()); // the name column has no cell there
    EXPECT_EQ(r.GetUint(1), 4u);
}

TEST(cRow, CursorWithoutTable)
{
    // A cursor may exist without a table. Its calls then give the usual failure value of their
    // result type and must not touch the missing table.
    cRow r;
    const std::uint32_t v = 1;
    EXPECT_EQ(r.AppendRow(0, &v), -1);
    EXPECT_EQ(r.AppendRowFromText(0, "1"), -1);
    EXPECT_EQ(r.AppendRowTyped(0, v), -1);
    EXPECT_FALSE(r.SetValue(0, 0, &v));
    EXPECT_FALSE(r.InsertValue(0, &v));
    EXPECT_FALSE(r.RemoveCurrentRow());
    EXPECT_FALSE(r.First());
    EXPECT_FALSE(r.FindText(0, "x"));
    EXPECT_FALSE(r.FindValue(0, 1));
    EXPECT_EQ(r.FindByKey("x"), -1);
    EXPECT_EQ(r.FindWhere(0, &v, -1, nullptr), -1);
    EXPECT_EQ(r.IndexOfWord(0, "x", 0), -1);
    EXPECT_TRUE(r.GetAsText(0).IsEmpty());
    EXPECT_EQ(r.GetTable(0), nullptr);
    EXPECT_EQ(r.GetUint(0), 0u);
    EXPECT_EQ(r.ColumnCount(), 0);
    // The type code 3 also belongs to a uint column, so it cannot be used to detect a missing
    // table.
    EXPECT_EQ(r.ColumnType(0), 3u);
    EXPECT_EQ(r.ColumnIndex("x"), -1);
    EXPECT_TRUE(r.ColumnName(0).IsEmpty());
    EXPECT_FALSE(r.SetColumnTag(0, 1));
    EXPECT_FALSE(r.RemoveColumn(-1));
    // These two return nothing; the point is that they come back without a table.
    r.ClearTable();
    r.SetSortColumn(0);
    EXPECT_EQ(r.Table(), nullptr);
    EXPECT_EQ(r.RowCount(), 0);
}

TEST(cRow, GetAsTextByKind)
{
    cTable t;
    t.ParseSchema("T,t;B,b;W,w;U,u;G,g;D,d;P,p;Wt,wt;U,big");
    cRow r(&t);
    const GUID g = MakeGuid(0x253F1352, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF});
    // Appending adds a cell to column 0 alone. The calls below name column and row to fill the
    // other columns of row 0.
    ASSERT_EQ(r.AppendRowTyped(0, "Buoy"), 0);
    // The C++ type of the argument is checked against the column kind, so the number types are
    // spelled out.
    r.SetValueTyped(1, 0, std::uint8_t{200});
    r.SetValueTyped(2, 0, std::uint16_t{65535});
    r.SetValueTyped(3, 0, std::uint32_t{7});
    r.SetValueTyped(4, 0, g);
    r.SetValueTyped(5, 0, 0.5);
    r.SetValueTyped(6, 0, cPoint{3, 4});
    r.SetValueTyped(7, 0, u"\u00C6gir");
    r.SetValueTyped(8, 0, std::uint32_t{0xFFFFFFFF});
    // A point has no text form and gives an empty text, as does a column that does not exist. Wide
    // text becomes single-byte text, here with the byte 0xC6 for its first character.
    struct Case {
        int column;
        const char* text;
    } cases[] = {
        {0, "Buoy"}, {1, "200"}, {2, "65535"},   {3, "7"},  {4, "{253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {5, "0.5"},  {6, ""},    {7, "\xC6gir"}, {8, "-1"}, // 32-bit cells read as signed decimal
        {9, ""},                                            // no such column
    };
    ASSERT_TRUE(r.First());
    for (const auto& c : cases)
        EXPECT_STREQ(r.GetAsText(c.column).Text(), c.text) << c.column;

    // Typed getters.
    EXPECT_EQ(r.GetByte(1), 200);
    EXPECT_EQ(r.GetWord(2), 65535);
    EXPECT_EQ(r.GetGuid(4), g);
    EXPECT_EQ(r.GetDouble(5), 0.5);
    EXPECT_EQ(r.GetPoint(6), (cPoint{3, 4}));
    EXPECT_EQ(r.GetWideText(7), u"\u00C6gir");
    // A wide cell can be read as narrow text, but GetWideText does not widen a text cell, as the
    // checks below show.
    EXPECT_STREQ(r.GetText(7).Text(), "\xC6gir");
    // Getters of another kind give their empty value.
    EXPECT_EQ(r.GetDouble(3), 0.0);
    EXPECT_EQ(r.GetGuid(5), GUID{});
    EXPECT_TRUE(r.GetText(3).IsEmpty());
    EXPECT_EQ(r.GetWideText(0), u"");
    EXPECT_EQ(r.GetUint(0), 0u);
    EXPECT_EQ(r.GetUint(1), 200u); // a narrower cell widens
}

TEST(cRow, ConversionsFromText)
{
    // Numbers that do not fit keep their low bits: 300 - 256 = 44, 70000 - 65536 = 4464, and -1
    // becomes 255. Reading stops at the first character that is not part of the number, so 42abc
    // gives 42 and x gives 0. A GUID without braces is stored as the zero GUID rather than
    // refused. Null text reads as 0, even in a text column.
    struct Case {
        const char* schema;
        const char* text;
        const char* expected; // null: nothing stored
    } cases[] = {
        {"T,c", "abc", "abc"},
        {"T,c", nullptr, "0"},
        {"B,c", "300", "44"},
        {"B,c", "-1", "255"},
        {"W,c", "70000", "4464"},
        {"U,c", "42abc", "42"},
        {"U,c", "x", "0"},
        {"U,c", nullptr, "0"},
        {"D,c", "2.5e1", "25"},
        {"G,c", "{253f1352-4ba6-11d1-d0d3-d1c82dccddcf}", "{253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF}"},
        {"G,c", "253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF", "{00000000-0000-0000-0000-000000000000}"},
        {"G,c", "junk", "{00000000-0000-0000-0000-000000000000}"},
        {"Tb,c", "x", nullptr},
        {"Wt,c", "x", nullptr},
        {"P,c", "1", nullptr},
        {"Un,c", "1", nullptr},
        {"M,c", "1", nullptr},
        {"A,c", "1", nullptr},
    };
    for (const auto& c : cases) {
        // A null text is replaced because adding a null pointer to a std::string is undefined.
        SCOPED_TRACE(std::string(c.schema) + " <- " + (c.text ? c.text : "(null)"));
        cTable t;
        t.ParseSchema(c.schema);
        cRow r(&t);
        const int appended = r.AppendRowFromText(0, c.text);
        // Tables, wide texts, points, interfaces, multitudes and arrays have no conversion from
        // text. Append, set and insert must each refuse and leave no row behind.
        if (!c.expected) {
            EXPECT_EQ(appended, -1);
            EXPECT_FALSE(r.SetValueFromText(0, 0, c.text));
            EXPECT_FALSE(r.InsertValueFromText(0, c.text));
            EXPECT_EQ(t.RowCount(), 0);
            continue;
        }
        EXPECT_EQ(appended, 0);
        // No move comes before this read, so the append has already put the cursor on the new row.
        EXPECT_STREQ(r.GetAsText(0).Text(), c.expected);
        // Set and insert convert the same way.
        EXPECT_TRUE(r.SetValueFromText(0, 1, c.text));
        // Insert works at the current row, so the cursor must stand on row 0 first.
        ASSERT_TRUE(r.Go(0));
        EXPECT_TRUE(r.InsertValueFromText(0, c.text));
        EXPECT_EQ(t.RowCount(), 3);
        // The insertion pushed the earlier rows down by one. Row 2 is thus the cell written by
        // SetValueFromText.
        ASSERT_TRUE(r.Go(2));
        EXPECT_STREQ(r.GetAsText(0).Text(), c.expected);
    }
}

TEST(cRow, TypedValuesMustSuitTheColumn)
{
    cTable t;
    t.ParseSchema("T,t;U,u;Tb,tb;Un,un;B,b;D,d;P,p;Wt,wt;W,w");
    cRow r(&t);
    // Comes from new because a table that accepted it would delete it.
    auto* stray = new cTable;
    CountedItem obj;
    struct Case {
        const char* what;
        // The appended row or -1; for the set case, 0 stands for a refusal.
        int result;
        int expected;
    };
    // The calls run here, in the order written, and the loop below just compares their results. A
    // success gives row 0, which also shows that earlier refused calls left nothing in the column:
    // the byte goes into row 0 of the uint column after a text and a table were turned away.
    const Case cases[] = {
        {"uint into text", r.AppendRowTyped(0, std::uint32_t{1}), -1},
        {"text into uint", r.AppendRowTyped(1, "x"), -1},
        {"table into uint", r.AppendRowTyped(1, stray), -1},
        {"uint into table", r.AppendRowTyped(2, std::uint32_t{1}), -1},
        {"table into interface", r.AppendRowTyped(3, stray), -1},
        {"interface into table", r.AppendRowTyped(2, static_cast<IUnknown*>(&obj)), -1},
        {"wide into text", r.AppendRowTyped(0, u"w"), -1},
        {"double into wide", r.AppendRowTyped(7, 1.0), -1},
        {"uint into byte", r.AppendRowTyped(4, std::uint32_t{0x1234}), 0},
        {"byte into uint", r.AppendRowTyped(1, std::uint8_t{200}), 0},
        {"double", r.AppendRowTyped(5, 1.25), 0},
        {"point", r.AppendRowTyped(6, cPoint{-1, 2}), 0},
        {"wide", r.AppendRowTyped(7, u"wide"), 0},
        {"word", r.AppendRowTyped(8, std::uint16_t{513}), 0},
        {"bad column", r.AppendRowTyped(20, std::uint8_t{1}), -1},
        {"set at -1", r.SetValueTyped(1, -1, std::uint32_t{1}) ? 1 : 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    delete stray; // refused, so still ours
    // A refused interface pointer is neither adopted nor released.
    EXPECT_EQ(obj.refs, 1u);
    ASSERT_TRUE(r.First());
    // A 32-bit value is accepted for a byte column without a range check and keeps its low byte:
    // 0x1234 becomes 0x34.
    EXPECT_EQ(r.GetByte(4), 0x34);
    EXPECT_EQ(r.GetUint(1), 200u);
    EXPECT_EQ(r.GetDouble(5), 1.25);
    EXPECT_EQ(r.GetPoint(6), (cPoint{-1, 2}));
    EXPECT_EQ(r.GetWideText(7), u"wide");
    EXPECT_EQ(r.GetWord(8), 513);
}

TEST(cRow, OwnedCells)
{
    // Declared outside the block because the table releases it when the block ends.
    CountedItem obj;
    {
        cTable t;
        t.ParseSchema("Un,obj;M,many;A,arr;Tb,child");
        cRow r(&t);
        // The cell takes over the object's first reference, so the count stays at 1.
        EXPECT_EQ(r.AppendRowTyped(0, static_cast<IUnknown*>(&obj)), 0);
        EXPECT_EQ(r.GetInterface(0), &obj);
        EXPECT_EQ(r.IndexOfObject(0, static_cast<IUnknown*>(&obj)), 0);
        // Once stored, the table deletes the multitude, and likewise the array below.
        auto* many = new cMultitude(2, 8);
        EXPECT_TRUE(r.SetValueTyped(1, 0, many));
        EXPECT_EQ(r.GetMultitude(1), many);
        auto* arr = new cDoubleArray;
        EXPECT_TRUE(r.SetValueTyped(2, 0, arr));
        EXPECT_EQ(r.GetArray(2), arr);
        // A cell holding -1 or nothing reads as null.
        void* const minusOne = reinterpret_cast<void*>(UINTPTR_MAX);
        // SetValue is untyped and takes the address of the pointer, so it can store a value that
        // points to nothing.
        EXPECT_TRUE(r.SetValue(3, 0, &minusOne));
        EXPECT_EQ(r.GetTable(3), nullptr);
        EXPECT_EQ(r.GetTable(0), nullptr); // an interface column is not a table column
        EXPECT_FALSE(r.GetAsText(0).IsEmpty());
        // The text of an interface cell is its address as a signed decimal number.
        EXPECT_EQ(r.GetAsText(0).Str(),
                  std::to_string(reinterpret_cast<std::intptr_t>(static_cast<IUnknown*>(&obj))));
        // The getters lend the pointer without adding a reference, so a caller must not release
        // what GetInterface returns.
        EXPECT_EQ(obj.refs, 1u);
    }
    EXPECT_EQ(obj.refs, 0u); // released with the table
}

TEST(cRow, InsertAndRemoveAtTheCurrentRow)
{
    cTable t;
    FillNamesAndCodes(t, {{"a", 1}, {"b", 2}, {"c", 3}});
    cRow r(&t);
    ASSERT_TRUE(r.Go(1));
    // Inserting shifts cells in this one column only. The names become a, new, b, c while the
    // codes stay 1, 2, 3, so b now stands beside 3 and c has no code.
    EXPECT_TRUE(r.InsertValueTyped(0, "new"));
    EXPECT_EQ(r.RowCount(), 4);
    EXPECT_EQ(Walk(r, 0), (std::vector<std::string>{"a", "new", "b", "c"}));
    EXPECT_EQ(Walk(r, 1), (std::vector<std::string>{"1", "2", "3", ""}));

    ASSERT_TRUE(r.Go(0));
    // Unlike the insertion, this takes the cell out of both columns.
    EXPECT_TRUE(r.RemoveCurrentRow());
    // Removal leaves no current row, so the caller has to move the cursor before reading or
    // removing again.
    EXPECT_EQ(r.CurrentRow(), -1);
    EXPECT_EQ(r.CurrentPosition(), -1);
    EXPECT_EQ(r.RowCount(), 3);
    EXPECT_FALSE(r.RemoveCurrentRow()); // no current row
    EXPECT_EQ(Walk(r, 0), (std::vector<std::string>{"new", "b", "c"}));

    // Clearing removes the rows and keeps the columns.
    r.ClearTable();
    EXPECT_EQ(r.RowCount(), 0);
    EXPECT_EQ(r.ColumnCount(), 2);
    EXPECT_FALSE(r.First());
}

TEST(cRow, FindByKey)
{
    // The names differ in case and one code is repeated, so a search has to compare both columns
    // and ignore case.
    cTable t;
    FillNamesAndCodes(t, {{"light", 7}, {"Buoy", 3}, {"buoy", 7}, {"BUOY", 7}});
    cRow r(&t);
    // Key values are separated by semicolons and compared with the columns from the first on. BUOY
    // alone stops at row 1, but BUOY;7 passes it over because its code is 3. A key with more
    // values than the table has columns finds nothing.
    struct Case {
        const char* key;
        int row;
    } cases[] = {
        {"BUOY;7", 2}, {"BUOY", 1},   {"buoy;9", -1}, {"x;1;2", -1},
        {"", -1},      {nullptr, -1}, {"LIGHT;7", 0}, {";;buoy;;7;", 2}, // empty key values collapse
    };
    for (const auto& c : cases) {
        // The cursor starts on row 3 in each case, so the check below can tell a failed search
        // that stayed put from one that moved.
        ASSERT_TRUE(r.Go(3));
        EXPECT_EQ(r.FindByKey(c.key), c.row) << (c.key ? c.key : "(null)");
        EXPECT_EQ(r.CurrentRow(), c.row >= 0 ? c.row : 3) << (c.key ? c.key : "(null)");
    }

    // A first column of another kind takes the first key value converted to its kind.
    cTable agencies;
    agencies.ParseSchema("U,Agency;T,Abbr;T,Name;Tb,ds");
    cRow a(&agencies);
    a.AppendRowTyped(0, std::uint32_t{17});
    a.SetValueTyped(1, 0, "NHS");
    a.AppendRowTyped(0, std::uint32_t{42});
    a.SetValueTyped(1, 1, "UKHO");
    // The text 42 is converted to a number for the uint column, and ukho matches regardless of
    // case.
    EXPECT_EQ(a.FindByKey("42;ukho"), 1);
    // 17 and UKHO both occur, but in different rows.
    EXPECT_EQ(a.FindByKey("17;UKHO"), -1);
    EXPECT_EQ(a.ColumnIndex("Name"), 2);
    // Column names are case sensitive, unlike the cell texts above.
    EXPECT_EQ(a.ColumnIndex("name"), -1);
    // This column has no caption in the schema, so its name stands in for one.
    EXPECT_EQ(a.ColumnIndexByCaption("Abbr"), 1);
    EXPECT_EQ(a.ColumnIndexByCaption(nullptr), -1);
}

TEST(cRow, FindWhereAndNextValue)
{
    cTable t;
    t.ParseSchema("U,code;T,name");
    cRow r(&t);
    for (const auto& [code, name] :
         std::vector<std::pair<std::uint32_t, const char*>>{{1, "a"}, {2, "b"}, {1, "c"}, {1, "C"}}) {
        // AppendRowTyped returns the row it made, which keeps name and code in the same row.
        const int row = r.AppendRowTyped(0, code);
        r.SetValueTyped(1, row, name);
    }
    const std::uint32_t one = 1, two = 2;
    // Both conditions must hold: row 0 has the code 1 but the name a, so row 2 is the first match.
    EXPECT_EQ(r.FindWhere(0, &one, 1, "c"), 2);
    EXPECT_EQ(r.CurrentRow(), 2);
    // Continues after the current row, so it moves from row 2 to row 3.
    EXPECT_EQ(r.FindNextValue(0, &one), 3);
    EXPECT_EQ(r.CurrentRow(), 3);
    // The search does not wrap to row 0, and the cursor stays on the last match.
    EXPECT_EQ(r.FindNextValue(0, &one), -1);
    EXPECT_EQ(r.CurrentRow(), 3);
    // A text column of -1 switches off the text condition, so z is ignored. The search starts from
    // the first row although the cursor stands on row 3.
    EXPECT_EQ(r.FindWhere(0, &one, -1, "z"), 0);
    // A null text drops the condition too.
    EXPECT_EQ(r.FindWhere(0, &two, 1, nullptr), 1);
    EXPECT_EQ(r.FindWhere(0, &one, 1, "z"), -1);
    EXPECT_EQ(r.CurrentRow(), 1);
    EXPECT_TRUE(r.FindValue(0, 2));
    EXPECT_EQ(r.CurrentRow(), 1);
    EXPECT_FALSE(r.FindValue(0, 5));
    EXPECT_FALSE(r.FindValue(1, 1)); // not a uint column
}

TEST(cRow, SortOrderWalksAndFinds)
{
    cTable t;
    // No column is stored in ascending order, so an unsorted walk would show at once.
    FillNamesAndCodes(t, {{"delta", 40}, {"Alpha", 10}, {"charlie", 30}, {"bravo", 20}});
    cRow r(&t);
    r.SetSortColumn(0);
    ASSERT_NE(r.SortOrder(), nullptr);
    EXPECT_EQ(Walk(r, 0), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    std::vector<int> rows;
    // CurrentRow gives the stored row, not the position in the order.
    for (bool on = r.First(); on; on = r.Next())
        rows.push_back(r.CurrentRow());
    EXPECT_EQ(rows, (std::vector<int>{1, 3, 2, 0}));

    // Row searches land on the row found, at its position in the order.
    EXPECT_TRUE(r.FindText(0, "DELTA"));
    EXPECT_EQ(r.CurrentRow(), 0);
    EXPECT_EQ(r.CurrentPosition(), 3);
    EXPECT_TRUE(r.FindValue(1, 20));
    EXPECT_EQ(r.CurrentRow(), 3);
    EXPECT_EQ(r.CurrentPosition(), 1);
    // In charlie the character after char is l, so the cell matches although it is longer than the
    // word.
    EXPECT_TRUE(r.FindWordOrText(0, "CHAR", 'l'));
    EXPECT_EQ(r.CurrentRow(), 2);
    // These searches return positions in the order: delta is at 3 although its row is 0.
    EXPECT_EQ(r.IndexOfWord(0, "delta", '\0'), 3);
    EXPECT_EQ(r.FindTextFirst(0, "b"), 1);
    EXPECT_EQ(r.FindTextNext(0, "b"), 1); // the only match comes round again

    // Setting through a position writes the row shown there.
    EXPECT_TRUE(r.SetValueTyped(1, 0, std::uint32_t{11}));
    ASSERT_TRUE(r.First());
    // Position 0 shows row 1, so the code of Alpha changes from 10 to 11. Taken as a row number, 0
    // would have hit delta.
    EXPECT_EQ(r.GetUint(1), 11u);
    EXPECT_STREQ(r.GetText(0).Text(), "Alpha");

    // Removing a row keeps the order of the others.
    ASSERT_TRUE(r.FindText(0, "delta"));
    // The stored rows after the removed one move up, so the order must be renumbered: 1, 3, 2, 0
    // loses row 0 and becomes 0, 2, 1.
    ASSERT_TRUE(r.RemoveCurrentRow());
    EXPECT_EQ(Walk(r, 0), (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
    ASSERT_TRUE(r.FindText(0, "alpha"));
    // Again row 0 goes, and 0, 2, 1 becomes 1, 0.
    ASSERT_TRUE(r.RemoveCurrentRow());
    EXPECT_EQ(Walk(r, 0), (std::vector<std::string>{"bravo", "charlie"}));

    // By a uint column.
    r.SetSortColumn(1);
    ASSERT_NE(r.SortOrder(), nullptr);
    // In stored order the codes would read 30, 20.
    EXPECT_EQ(Walk(r, 1), (std::vector<std::string>{"20", "30"}));

    // Other kinds keep no order; a bad column neither.
    cTable g;
    g.ParseSchema("G,guids;T,name");
    cRow gr(&g);
    gr.SetSortColumn(0);
    EXPECT_EQ(gr.SortOrder(), nullptr);
    // The order by column 1 was still in force and must be dropped, not kept.
    r.SetSortColumn(9);
    EXPECT_EQ(r.SortOrder(), nullptr);
}

TEST(cRow, AssortmentRowsAndPositions)
{
    cTextArray cells;
    for (const char* t : {"c", "a", "b", "a"})
        cells.Add(t);
    cAssortment order;
    ASSERT_TRUE(order.Build(&cells));
    EXPECT_EQ(order.Count(), 4);
    // Two cells hold a, so this check compares the text and does not ask which of the rows comes
    // first.
    EXPECT_STREQ(cells.GetText(order.RowAt(0)), "a");
    EXPECT_STREQ(cells.GetText(order.RowAt(1)), "a");
    EXPECT_EQ(order.RowAt(2), 2);
    EXPECT_EQ(order.RowAt(3), 0);
    // A position outside the order comes back unchanged, so an empty order acts as the stored
    // order.
    EXPECT_EQ(order.RowAt(9), 9);
    EXPECT_EQ(order.RowAt(-2), -2);
    // PositionOf is the inverse of RowAt: row 0 holds c, which is last.
    EXPECT_EQ(order.PositionOf(0), 3);
    EXPECT_EQ(order.PositionOf(7), 7);
    // The order was 3, 1, 2, 0. Taking out row 2 lowers the numbers above it, which gives 2, 1, 0.
    order.RemoveRow(2);
    EXPECT_EQ(order.Count(), 3);
    // Row 3 became row 2: the two a's are rows 2 and 1 now.
    EXPECT_EQ(order.RowAt(0), 2);
    EXPECT_EQ(order.RowAt(1), 1);
    EXPECT_EQ(order.RowAt(2), 0);

    cDoubleArray doubles;
    // A double column cannot be ordered. The refusal also empties the order built before, so RowAt
    // returns its argument again.
    EXPECT_FALSE(order.Build(&doubles));
    EXPECT_EQ(order.Count(), 0);
    EXPECT_EQ(order.RowAt(1), 1);
    EXPECT_FALSE(order.Build(nullptr));
}

TEST(cRow, ColumnTags)
{
    cTable t;
    // After kind and name a column may give a caption and a tag.
    t.ParseSchema("T,a,A,5;U,b");
    cRow r(&t);
    EXPECT_EQ(r.ColumnTag(0), 5u);
    EXPECT_TRUE(r.SetColumnTag(1, 9));
    EXPECT_EQ(r.ColumnTag(1), 9u);
    EXPECT_FALSE(r.SetColumnTag(2, 1));
    // A missing column reads as tag 0 and not as an error, whereas SetColumnTag reports one with
    // false.
    EXPECT_EQ(r.ColumnTag(-1), 0u);
    EXPECT_STREQ(r.ColumnCaption(0).Text(), "A");
    EXPECT_EQ(r.ColumnType(1), 3u);
    EXPECT_TRUE(r.RemoveColumn(0));
    EXPECT_EQ(r.ColumnCount(), 1);
}
