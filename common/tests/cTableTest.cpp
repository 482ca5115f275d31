// cTable and cTableColumn: schemas, row counts, locked changes, copies and column searches.
#include "common/cTable.h"
#include "common/cRow.h"
#include "platform/com/Unknown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {
// Holds one column as plain values, so that a whole schema can be checked with one EXPECT_EQ. The
// defaulted equality compares the four fields, names and captions with their case.
struct ColumnSpec {
    std::uint32_t type;
    std::string name;
    std::string caption;
    std::uint32_t tag;
    friend bool operator==(const ColumnSpec&, const ColumnSpec&) = default;
};

// gtest finds this operator by argument lookup and uses it to print a failed comparison as fields
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ColumnSpec& c)
{
    return os << "{" << c.type << "," << c.name << "," << c.caption << "," << c.tag << "}";
}

// Reads the schema back from the table itself. The tag is taken through the column object, which
// is there for any index below ColumnCount().
std::vector<ColumnSpec> Columns(const cTable& t)
{
    std::vector<ColumnSpec> out;
    for (int i = 0; i < t.ColumnCount(); ++i)
        out.push_back({t.ColumnType(i), t.ColumnName(i).Str(), t.ColumnCaption(i).Str(), t.Column(i)->Tag()});
    return out;
}

// Adds one to the caller's counter when it is destroyed, so the counter must outlive the table.
// The override also shows that the base destructor is virtual, so deletion through a cTable
// pointer is counted.
struct TableCountingDeletes : cTable {
    explicit TableCountingDeletes(int* deleted) : deleted_(deleted) {}
    ~TableCountingDeletes() override { ++*deleted_; }
    int* deleted_;
};

// Counts references but does not delete itself at zero, so the objects can live in a local array
// while a table takes and releases references.
struct CountedcTableTest : IUnknown {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};
} // namespace

TEST(cTable, ParseSchema)
{
    struct Case {
        const char* schema;
        std::vector<ColumnSpec> columns;
    } cases[] = {
        {"T,name;B,layer;Tb,child;Tb,table",
         {{0, "name", "name", 0},
          {1, "layer", "layer", 0},
          {4, "child", "child", 0},
          {4, "table", "table", 0}}},
        {"U,Agency;T,Abbr;T,Name;Tb,ds",
         {{3, "Agency", "Agency", 0}, {0, "Abbr", "Abbr", 0}, {0, "Name", "Name", 0}, {4, "ds", "ds", 0}}},
        {"G,guids;T,name", {{8, "guids", "guids", 0}, {0, "name", "name", 0}}},
        {"X,foo;Te,bar;Tx,baz;TE,qux", {{0, "bar", "bar", 0}, {4, "baz", "baz", 0}, {0, "qux", "qux", 0}}},
        {"W,w;Wt,wt;WT,wt2;Un,un;uN,un2;M,m;P,p;D,d;A,a;g,lower",
         {{2, "w", "w", 0},
          {7, "wt", "wt", 0},
          {7, "wt2", "wt2", 0},
          {10, "un", "un", 0},
          {10, "un2", "un2", 0},
          {5, "m", "m", 0},
          {6, "p", "p", 0},
          {9, "d", "d", 0},
          {11, "a", "a", 0},
          {8, "lower", "lower", 0}}},
        {"T,name,Caption,12;U,code,Code,1.5;U,c2,C,abc",
         {{0, "name", "Caption", 12}, {3, "code", "Code", 1}, {3, "c2", "C", 0}}},
        // Empty fields collapse like empty tokens: the third field here is the tag text.
        {"U,code,,7", {{3, "code", "7", 0}}},
        {"T,;;;B,ok; T,blank", {{1, "ok", "ok", 0}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        cTable t;
        // The result is 1 even for the empty schema and for schemas with skipped entries, so it
        // does not tell how many columns were made. Only the null schema below gives 0.
        EXPECT_EQ(t.ParseSchema(c.schema), 1) << c.schema;
        EXPECT_EQ(Columns(t), c.columns) << c.schema;
    }
    cTable t;
    EXPECT_EQ(t.ParseSchema(nullptr), 0);
    EXPECT_EQ(t.ColumnCount(), 0);
}

TEST(cTable, NamesAndOutOfRangeColumns)
{
    cTable t;
    t.ParseSchema("T,name,Caption");
    EXPECT_TRUE(t.ColumnName(1).IsEmpty());
    EXPECT_TRUE(t.ColumnCaption(-1).IsEmpty());
    // A missing column reports type 3, the same as a real U column, so the type cannot show
    // whether a column exists. Column() returning null can.
    EXPECT_EQ(t.ColumnType(5), 3u);
    EXPECT_EQ(t.Column(1), nullptr);
    // Asked for names itself, a column object answers "Column" whatever the index. The real name
    // comes from the table.
    EXPECT_STREQ(t.Column(0)->ColumnName(0).Text(), "Column");
    EXPECT_STREQ(t.Column(0)->ColumnCaption(3).Text(), "Column");

    // The fallback runs one way: a null caption takes the name, but a null name becomes empty and
    // does not take the caption.
    t.SetName("tbl", nullptr);
    EXPECT_STREQ(t.GetName().Text(), "tbl");
    EXPECT_STREQ(t.GetCaption().Text(), "tbl");
    t.SetName(nullptr, "Cap");
    EXPECT_STREQ(t.GetName().Text(), "");
    EXPECT_STREQ(t.GetCaption().Text(), "Cap");
    // AddColumn returns the index of the new column, here 1 because the schema already made column
    // 0.
    EXPECT_EQ(t.AddColumn(cColUint, nullptr), 1);
    EXPECT_STREQ(t.ColumnName(1).Text(), "");
}

// Columns may differ in length, and the row count is that of the longest one. Column b gets no
// cell at first, to show that growth elsewhere does not pad it.
TEST(cTable, RowCountFollowsTheLongestColumn)
{
    cTable t;
    t.ParseSchema("T,a;U,b;U,c");
    int rows = -1;
    EXPECT_EQ(t.AppendValue(0, "first", &rows), 0);
    EXPECT_EQ(rows, 1);
    const std::uint32_t v = 9;
    // Setting past the end grows the column: row 5 in an empty column makes 5 + 1 = 6 cells, and
    // the skipped ones read as 0.
    EXPECT_TRUE(t.SetValue(2, 5, &v, &rows));
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(t.RowCount(), 6);
    EXPECT_EQ(t.Column(2)->Cells()->Count(), 6);
    EXPECT_EQ(t.Column(0)->Cells()->Count(), 1);
    EXPECT_EQ(*static_cast<std::uint32_t*>(t.CellAddress(2, 0)), 0u); // fill pattern
    EXPECT_EQ(*static_cast<std::uint32_t*>(t.CellAddress(2, 5)), 9u);
    // A cell below the row count that its column does not hold, and cells out of range.
    EXPECT_EQ(t.CellAddress(0, 3), nullptr);
    EXPECT_EQ(t.CellAddress(1, 0), nullptr);
    EXPECT_EQ(t.CellAddress(2, 6), nullptr);
    EXPECT_EQ(t.CellAddress(3, 0), nullptr);
    EXPECT_EQ(t.CellAddress(2, -1), nullptr);

    // Appending to a short column fills it from its own end.
    EXPECT_EQ(t.AppendValue(0, "second", &rows), 1);
    // The out value is the row count of the table, not of the column. Column 0 now has 2 cells,
    // but column 2 still has 6.
    EXPECT_EQ(rows, 6);

    // The calls run while the array is being filled, in the order written; the loop afterwards
    // only reports. A failed append gives -1, since 0 is a valid row, and the other calls give
    // false.
    struct Bad {
        const char* what;
        bool ok;
    } bad[] = {
        {"append to a bad column", t.AppendValue(7, &v) == -1},
        {"set at row -1", !t.SetValue(1, -1, &v)},
        {"set in a bad column", !t.SetValue(-1, 0, &v)},
        {"insert in a bad column", !t.InsertValue(9, 0, &v)},
    };
    for (const auto& b : bad)
        EXPECT_TRUE(b.ok) << b.what;
    EXPECT_TRUE(t.InsertValue(1, -1, &v)); // a negative row inserts nothing but succeeds
    EXPECT_EQ(t.Column(1)->Cells()->Count(), 0);
}

TEST(cTable, RemoveRowsAndColumns)
{
    cTable t;
    t.ParseSchema("T,name;U,code");
    t.SetName("tbl", "Table");
    // Makes the rows n0 to n3 with codes 0 to 3, so a cell's content tells which row it started
    // in.
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::string name = "n" + std::to_string(i);
        t.AppendValue(0, name.c_str());
        t.AppendValue(1, &i);
    }
    // RemoveRow returns the rows that remain. With valid rows 0 to 3, both -1 and 4 leave the
    // table as it is.
    EXPECT_EQ(t.RemoveRow(-1), 4);
    EXPECT_EQ(t.RemoveRow(4), 4);
    EXPECT_EQ(t.RemoveRow(1), 3);
    EXPECT_STREQ(static_cast<const char*>(t.CellAddress(0, 1)), "n2");
    EXPECT_EQ(*static_cast<std::uint32_t*>(t.CellAddress(1, 1)), 2u);

    // Inserting shifts that column only.
    const std::uint32_t nine = 9;
    // The codes go from 0, 2, 3 to 9, 0, 2, 3 while the three names stay put, so names and codes
    // no longer line up by row.
    EXPECT_TRUE(t.InsertValue(1, 0, &nine));
    EXPECT_EQ(t.RowCount(), 4);
    EXPECT_EQ(*static_cast<std::uint32_t*>(t.CellAddress(1, 1)), 0u);
    EXPECT_EQ(t.Column(0)->Cells()->Count(), 3);

    // The removed column was the longest, so the row count falls from 4 to the 3 cells of the name
    // column.
    EXPECT_TRUE(t.RemoveColumn(1));
    EXPECT_EQ(t.ColumnCount(), 1);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_FALSE(t.RemoveColumn(5));
    EXPECT_EQ(t.ColumnCount(), 1);
    EXPECT_STREQ(t.GetName().Text(), "tbl");

    t.ClearRows();
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.Column(0)->Cells()->Count(), 0);
    EXPECT_EQ(t.ColumnCount(), 1);

    // Index -1 removes all columns and clears the name and caption too, whereas 5 above changed
    // nothing. An unchecked -1 from a failed lookup would therefore empty the table.
    t.RemoveColumn(-1);
    EXPECT_EQ(t.ColumnCount(), 0);
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_TRUE(t.GetName().IsEmpty());
    EXPECT_TRUE(t.GetCaption().IsEmpty());
}

// A table cell owns the table it points to, through further levels as well. Three children with
// one grandchild each make six deletions.
TEST(cTable, ChildTablesGoWithTheirParent)
{
    int deleted = 0;
    {
        cTable page;
        page.ParseSchema("T,name;B,layer;Tb,child;Tb,table");
        cRow row(&page);
        for (int i = 0; i < 3; ++i) {
            auto* child = new TableCountingDeletes(&deleted);
            child->ParseSchema("T,name;Tb,table");
            auto* grandchild = new TableCountingDeletes(&deleted);
            // AppendValue takes an untyped address, so the cell must be given the address of a
            // real cTable pointer. Converting to the base type first ensures that.
            cTable* g = grandchild;
            child->AppendValue(1, &g);
            cTable* c = child;
            ASSERT_EQ(row.AppendRowTyped(2, c), i);
        }
        // The search goes by pointer. After three appends the row object stands on row 2, so
        // GetTable(2) returns the last child.
        EXPECT_EQ(page.Column(2)->FindTable(row.GetTable(2)), 2);
        EXPECT_EQ(page.Column(1)->FindTable(row.GetTable(2)), -1); // not a table column
        // Deletes one child and its grandchild; the other four go when page leaves the scope.
        page.RemoveRow(0);
        EXPECT_EQ(deleted, 2);
    }
    EXPECT_EQ(deleted, 6);
}

// A copy replaces the target's columns and cells and duplicates child tables, but leaves the
// target's own name.
TEST(cTable, CopyFrom)
{
    cTable src;
    src.ParseSchema("U,Agency,Agency Id,3;T,Abbr;G,guid;Tb,ds");
    cRow r(&src);
    r.AppendRowTyped(0, std::uint32_t{17});
    r.SetValueTyped(1, 0, "NHS");
    const GUID g = MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
    r.SetValueTyped(2, 0, g);
    auto* ds = new cTable;
    ds->ParseSchema("T,cell");
    ds->AppendValue(0, "NO4D0601");
    // From here src owns ds, so the test must not delete it.
    r.SetValueTyped(3, 0, ds);

    cTable dst;
    dst.ParseSchema("D,old");
    dst.SetName("dst", "Dst");
    ASSERT_TRUE(dst.CopyFrom(&src));
    EXPECT_EQ(Columns(dst), Columns(src));
    EXPECT_EQ(dst.RowCount(), 1);
    EXPECT_STREQ(dst.GetName().Text(), "dst");
    cRow d(&dst);
    EXPECT_EQ(d.GetUint(0), 17u);
    EXPECT_STREQ(d.GetText(1).Text(), "NHS");
    EXPECT_EQ(d.GetGuid(2), g);
    cTable* copiedChild = d.GetTable(3);
    ASSERT_NE(copiedChild, nullptr);
    // The child must be a second object. If both tables held the same pointer, each would delete
    // it.
    EXPECT_NE(copiedChild, ds);
    EXPECT_STREQ(static_cast<const char*>(copiedChild->CellAddress(0, 0)), "NO4D0601");

    EXPECT_TRUE(dst.CopyFrom(&dst));
    EXPECT_EQ(dst.ColumnCount(), 4);
    // Copying from null is not a no-op: it fails and also drops the columns that the target had.
    EXPECT_FALSE(dst.CopyFrom(nullptr));
    EXPECT_EQ(dst.ColumnCount(), 0);
    EXPECT_EQ(&dst.Assign(&src), &dst);
    EXPECT_EQ(dst.ColumnCount(), 4);
}

TEST(cTable, ColumnSearches)
{
    CountedcTableTest objs[5]; // outlive the table, which releases them
    cTable t;
    t.ParseSchema("T,name;U,code;G,id;Un,obj");
    const char* names[] = {"Buoy lateral", "beacon", "BUOY", "light", "buoyant"};
    // The codes come out as 0, 10, 20, 0, 10, so 10 is at rows 1 and 4 and 20 at row 2. Each GUID
    // carries its row number in its first field.
    for (std::uint32_t i = 0; i < 5; ++i) {
        t.AppendValue(0, names[i]);
        const std::uint32_t code = 10 * (i % 3);
        t.AppendValue(1, &code);
        const GUID g = MakeGuid(i, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0});
        t.AppendValue(2, &g);
        IUnknown* p = &objs[i];
        t.AppendValue(3, &p);
    }
    cTableColumn* name = t.Column(0);
    cTableColumn* code = t.Column(1);

    // Value searches: texts case-insensitively, others byte-wise.
    EXPECT_EQ(name->FindValueFirst("buoy"), 2);
    // A value search needs the whole text to match, so "Buoy lateral" at row 0 is passed over for
    // "BUOY" at row 2.
    EXPECT_EQ(name->FindFirst("BUOY"), 2);
    EXPECT_EQ(name->FindNext("BUOY"), -1);
    EXPECT_EQ(name->FindNext("BUOY"), -1); // no search after a failed one
    const std::uint32_t ten = 10;
    EXPECT_EQ(code->FindFirst(&ten), 1);
    EXPECT_EQ(code->FindNext(&ten), 4);
    EXPECT_EQ(code->FindUint(20), 2);
    EXPECT_EQ(name->FindUint(20), -1);
    EXPECT_EQ(t.FindValueFirst("buoy"), -1); // a table is not a column

    // Text searches cycle through the prefix matches.
    std::vector<int> found;
    // Rows 0, 2 and 4 start with the text. Four further steps give 2, 4, then wrap round to 0 and
    // 2.
    EXPECT_EQ(name->FindTextFirst("buoy"), 0);
    for (int i = 0; i < 4; ++i)
        found.push_back(name->FindTextNext("buoy"));
    EXPECT_EQ(found, (std::vector<int>{2, 4, 0, 2}));
    EXPECT_STREQ(name->LastSearchText().Text(), "buoy");
    EXPECT_EQ(name->FindTextFirst(""), -1);
    EXPECT_EQ(name->FindTextFirst(nullptr), -1);
    EXPECT_EQ(name->FindTextNext("zz"), -1);
    // In a number column the text is read as a number first. "20" matches the code in row 2, while
    // "2x" is no number and finds nothing.
    EXPECT_EQ(code->FindTextFirst("20"), 2);
    EXPECT_EQ(code->FindTextFirst("2x"), -1);
    EXPECT_EQ(t.Column(2)->FindTextFirst("1"), -1);

    EXPECT_EQ(name->FindWord("buoy", '\0'), 0);
    EXPECT_EQ(code->FindWord("10", '\0'), -1);

    // Objects: interface pointers by value, GUIDs by address.
    const GUID g3 = MakeGuid(3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(t.Column(2)->FindObject(&g3), 3);
    EXPECT_EQ(t.Column(2)->FindGuid(&g3), 3);
    // The cast passes the same IUnknown pointer that was appended, because the cells are compared
    // by pointer value.
    EXPECT_EQ(t.Column(3)->FindObject(static_cast<IUnknown*>(&objs[4])), 4);
    EXPECT_EQ(t.Column(3)->FindInterface(&objs[1]), 1);
    EXPECT_EQ(t.Column(3)->FindGuid(&g3), -1);
    EXPECT_EQ(name->FindObject("buoy"), -1);

    // Bisection over a sorted column.
    cTable sorted;
    sorted.ParseSchema("U,v");
    for (std::uint32_t v : {2u, 4u, 8u})
        sorted.AppendValue(0, &v);
    const std::uint32_t four = 4, five = 5;
    // The column must already be in ascending order. 4 is found at row 1; 5 would fall between 4
    // and 8 and gives -1, not a place to insert.
    EXPECT_EQ(sorted.SearchColumn(0, &four), 1);
    EXPECT_EQ(sorted.SearchColumn(0, &five), -1);
    EXPECT_EQ(sorted.SearchColumn(1, &four), -1);
}

// Threads 0 and 2 append to column 0 and threads 1 and 3 to column 1, so two threads compete for
// each column and all four for the row count. A lost update would leave a column short of 2 * 2000
// = 4000 cells.
TEST(cTable, ConcurrentAppendsKeepEveryRow)
{
    cTable t;
    t.ParseSchema("U,a;T,b");
    constexpr int kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int th = 0; th < 4; ++th)
        threads.emplace_back([&t, th] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::uint32_t v = static_cast<std::uint32_t>(th * kPerThread + i);
                t.AppendValue(th % 2, th % 2 ? static_cast<const void*>("x") : &v);
            }
        });
    // The threads hold t by reference, so they must be joined before the counts are read and
    // before t is destroyed.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(t.Column(0)->Cells()->Count(), 2 * kPerThread);
    EXPECT_EQ(t.Column(1)->Cells()->Count(), 2 * kPerThread);
    EXPECT_EQ(t.RowCount(), 2 * kPerThread);
}
