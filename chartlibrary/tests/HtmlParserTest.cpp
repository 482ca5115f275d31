// The manual-update object catalogue: its lists and tables as read, lines longer than a piece, badly nested
// HTML, value specifications, the best entry of a chart object, class attributes with defaults, allowed
// values for a list, and the catalogue shipped with the program.
#include "chartlibrary/HtmlParser.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/core/GeoDatabase.h"
#include "engine/import/S57Dictionary.h"
#include "engine/import/S57Reader.h"
#include "engine/present/S57Codes.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace s = present::s57;

namespace {

RefPtr<IGeoDatabaseDictionary> Dictionary()
{
    RefPtr<ce::GeoDatabase> db(MakeComObject<ce::GeoDatabase>());
    RefPtr<IGeoDatabaseDictionary> dictionary;
    EXPECT_EQ(db->QueryInterface(IID_IGeoDatabaseDictionary, dictionary.PutVoid()), S_OK);
    return dictionary;
}

// One attribute row whose value field holds the given text.
CatalogueRow Row(const char* valueField, const char* key = "")
{
    CatalogueRow row;
    row.values = {"ATTR", key, valueField};
    return row;
}

constexpr const char* kBuoys = "<ul>\n"
                               "<li>Buoys\n"
                               "<ul>\n"
                               "<li>Lateral buoy\n"
                               "<table>\n"
                               "<tr><td>acronim<td>BOYLAT<td><td>P</tr>\n"
                               "<tr><td>Name<td>OBJNAM<td><td></tr>\n"
                               "<tr><td>Category<td>CATLAM<td><td>1,2\n"
                               "<tr><td>Shape<td>BOYSHP<td><td>1-8#2\n"
                               "<tr><td>Colour<td>COLOUR<td><td>1,3,4#0\n"
                               "</table>\n"
                               "<li>Port buoy\n"
                               "<table><tr><td>acronim<td>BOYLAT<td><td>LP\n"
                               "<tr><td>Category<td>CATLAM<td> +<td>1\n"
                               "</table>\n"
                               "</ul>\n"
                               "<li>Mariner's Objects\n"
                               "</ul>\n";

} // namespace

TEST(HtmlParser, NestedListsTablesAndWhatIsLost)
{
    cHtmlParser p;
    p.ReadText("<ul>\n<li>Buoys\n<ul>\n<li>Lateral buoy\n");
    ASSERT_TRUE(p.Root());
    ASSERT_EQ(p.Root()->rows.size(), 1u);
    const CatalogueRow& buoys = p.Root()->rows[0];
    EXPECT_EQ(buoys.name, "Buoys");
    EXPECT_EQ(buoys.layer, 1);
    ASSERT_TRUE(buoys.child);
    ASSERT_EQ(buoys.child->rows.size(), 1u);
    EXPECT_EQ(buoys.child->rows[0].name, "Lateral buoy");
    EXPECT_EQ(buoys.child->rows[0].layer, 2);

    // A text on the line after its tag is lost; leading blanks stay but FindByName ignores them.
    p.ReadText("<ul>\n<li>\nLost\n<li>  Wreck \n</ul>\n");
    ASSERT_EQ(p.Root()->rows.size(), 2u);
    EXPECT_EQ(p.Root()->rows[0].name, "");
    EXPECT_EQ(p.Root()->rows[1].name, "  Wreck ");
    int row = -1;
    EXPECT_EQ(p.FindByName("wreck", &row), p.Root());
    EXPECT_EQ(row, 1);

    // Items with no list, rows with no table, cells with no row and a stray closing list are dropped.
    p.ReadText("<li>Nowhere\n<tr><td>a<td>b\n</ul></ul>\n<ul><li>Only\n</ul>\n");
    ASSERT_TRUE(p.Root());
    ASSERT_EQ(p.Root()->rows.size(), 1u);
    EXPECT_EQ(p.Root()->rows[0].name, "Only");
    EXPECT_FALSE(p.Root()->rows[0].table);

    // A second table after the same item replaces the first; cells after </table> go nowhere.
    p.ReadText("<ul><li>Light\n<table><tr><td>acronim<td>OLD</table>\n"
               "<table><tr><td>acronim<td>LIGHTS</table><td>x<td>y\n</ul>\n");
    const CatalogueTable* t = p.EntryTable("Light");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 1u);
    EXPECT_EQ(t->rows[0].Value(1), "LIGHTS");
    EXPECT_EQ(t->rows[0].Value(2), "");

    // A line longer than a piece is parsed in pieces: a tag cut at the boundary is lost, the rest is read.
    std::string longLine = "<ul><li>First" + std::string(1100, ' ') + "<li>Second\n</ul>\n";
    p.ReadText(longLine);
    ASSERT_TRUE(p.Root());
    ASSERT_EQ(p.Root()->rows.size(), 2u);
    EXPECT_EQ(p.Root()->rows[1].name, "Second");

    // Lists nested past any sensible depth are dropped, and the closings still find their lists.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<ul><li>Level\n";
    for (int i = 0; i < 5000; ++i)
        deep += "</ul>\n";
    deep += "<li>Back at the top\n";
    p.ReadText(deep);
    ASSERT_TRUE(p.Root());
    int depth = 0;
    for (const CatalogueTable* t = p.Root(); t && !t->rows.empty(); t = t->rows.front().child.get())
        ++depth;
    EXPECT_LE(depth, 40);
    EXPECT_EQ(p.Root()->rows.back().name, "Back at the top");

    // A file that cannot be opened leaves the catalogue empty.
    EXPECT_FALSE(p.ReadFile(QStringLiteral("/nonexistent/ManUpdate.htm")));
    EXPECT_FALSE(p.Root());
    EXPECT_FALSE(p.FindByAcronym("BOYLAT", &row));
    EXPECT_TRUE(p.BuildTypeTree().empty());
}

TEST(HtmlParser, ValueSpecifications)
{
    struct Case {
        const char* valueField;
        bool key;
        bool notDefined;
        std::optional<std::int32_t> byDefault;
        std::optional<std::pair<std::int32_t, std::int32_t>> range;
        std::vector<std::int32_t> list;
    };
    const Case cases[] = {
        {"1,3,4#0", false, true, 0, std::nullopt, {1, 3, 4}},
        {"1-9", false, false, std::nullopt, std::pair{1, 9}, {}},
        {"5", false, false, 5, std::nullopt, {5}},
        {"1,x,3", false, false, std::nullopt, std::nullopt, {1}},
        {"2.5", false, false, 2, std::nullopt, {2}},
        {"#07", false, true, 7, std::nullopt, {}},
        {"", false, false, std::nullopt, std::nullopt, {}},
        {"99999999999", false, false, 0x7FFFFFFF, std::nullopt, {0x7FFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueField);
        const CatalogueRow row = Row(c.valueField, c.key ? "+" : "");
        EXPECT_EQ(cHtmlParser::AllowsNotDefined(&row), c.notDefined);
        std::int32_t d = -5;
        EXPECT_EQ(cHtmlParser::GetDefaultValue(&row, &d), c.byDefault.has_value());
        if (c.byDefault) {
            EXPECT_EQ(d, *c.byDefault);
        }
        std::int32_t min = 0, max = 0;
        EXPECT_EQ(cHtmlParser::GetValueRange(&row, &min, &max), c.range.has_value());
        if (c.range) {
            EXPECT_EQ(std::pair(min, max), *c.range);
        }
        std::vector<std::int32_t> list{42};
        EXPECT_EQ(cHtmlParser::GetValueList(&row, &list), !c.list.empty());
        EXPECT_EQ(list, c.list);
    }
    const CatalogueRow key = Row("1", "   +"), notKey = Row("1", "x+");
    EXPECT_TRUE(cHtmlParser::IsKeyAttribute(&key));
    EXPECT_FALSE(cHtmlParser::IsKeyAttribute(&notKey));
    EXPECT_FALSE(cHtmlParser::IsKeyAttribute(nullptr));
}

TEST(HtmlParser, ValueMatching)
{
    SAFEARRAY* empty = SafeArrayCreateVector(VT_UI1, 0, 1);
    SAFEARRAY* three = SafeArrayCreateVector(VT_UI1, 0, 1);
    three->data[0] = 3;
    const Variant emptyList = Variant::Array(empty), listOfThree = Variant::Array(three);
    SAFEARRAY* shortList = SafeArrayCreateVector(VT_I2, 0, 1);
    shortList->data[0] = 2;
    struct Case {
        const char* valueField;
        Variant value;
        bool matches;
    };
    const Case cases[] = {
        {"1-9", Variant::UI1(9), true},
        {"1-9", Variant::UI1(10), false},
        {"1-9", Variant::UI2(65535), false}, // read as -1: in no range
        {"1,-1", Variant::UI2(65535), true}, // equals the list value -1
        {"#1", Variant::I2(-1), true},       // a default alone restricts nothing
        {"1,3,4#0", Variant(), true},        // not defined allowed
        {"1,3,4", Variant(), false},
        {"1,3,4", listOfThree, true},
        {"1,3,4", Variant::Array(shortList), false}, // list values of the engine
        {"1,3,4#0", emptyList, true},
        {"2#2", Variant::R8(2.9), true},
        {"2", Variant::R8(1e300), false},
        {"1", Variant::Bstr(u"any"), true}, // other types always match
        {"", Variant::UI1(200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueField);
        const CatalogueRow row = Row(c.valueField);
        EXPECT_EQ(cHtmlParser::ValueMatches(&row, c.value), c.matches);
    }
}

TEST(HtmlParser, TypeTreeBestEntryAndAttributes)
{
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    cHtmlParser p;
    p.ReadText(kBuoys);
    int row = -1;
    const CatalogueTable* list = p.FindByAcronym("boylat", &row);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows[static_cast<std::size_t>(row)].name, "Lateral buoy");

    // Entries are leaves; groups hold their items.
    const auto tree = p.BuildTypeTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0]->text, "Buoys");
    EXPECT_EQ(tree[0]->kind, 0);
    ASSERT_EQ(tree[0]->children.size(), 2u);
    EXPECT_EQ(tree[0]->children[1]->text, "Port buoy");
    EXPECT_EQ(tree[0]->children[1]->kind, 2);
    EXPECT_TRUE(tree[0]->children[1]->children.empty());

    // A port buoy matches the entry with its key attribute; another category falls to the general entry;
    // a class without an entry has none.
    struct Case {
        std::int32_t objl;
        Variant category;
        const char* entry;
    };
    const Case cases[] = {
        {s::BOYLAT, Variant::UI1(1), "Port buoy"},    // its key matched: scores 1 over the entry without keys
        {s::BOYLAT, Variant::UI1(2), "Lateral buoy"}, // key not matched: the entry without keys wins
        {s::BOYLAT, Variant(), "Lateral buoy"},
        {s::LIGHTS, Variant::UI1(1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CatalogueFeature f;
        f.classCode = c.objl;
        f.attributes.push_back({s::CATLAM, c.category});
        std::string name = "stale";
        const CatalogueTable* best = p.FindBestEntry(&name, f, dictionary.Get());
        EXPECT_EQ(name, c.entry);
        EXPECT_EQ(best != nullptr, *c.entry != '\0');
    }
    CatalogueFeature port;
    port.classCode = s::BOYLAT;
    port.attributes.push_back({s::CATLAM, Variant::UI1(1)});
    std::string name;
    EXPECT_TRUE(p.FindBestEntryUnder(&name, "Buoys", port, dictionary.Get()));
    EXPECT_EQ(name, "Port buoy");
    EXPECT_FALSE(p.FindBestEntryUnder(&name, "Lateral buoy", port, dictionary.Get()));

    // Attributes of the type, empty; defaults of a new object: the default shape and the "not defined"
    // colour; the category has neither.
    CatalogueFeature f;
    f.attributes.push_back({s::OBJNAM, Variant::Bstr(u"kept out")});
    ASSERT_TRUE(p.LoadClassAttributes("Lateral buoy", {}, &f, dictionary.Get()));
    EXPECT_EQ(f.classCode, s::BOYLAT);
    ASSERT_EQ(f.attributes.size(), 4u);
    EXPECT_EQ(f.attributes[0].code, s::OBJNAM);
    EXPECT_EQ(f.attributes[0].value.vt, VT_EMPTY);
    EXPECT_EQ(f.attributes[3].code, s::COLOUR);

    CatalogueFeature fresh;
    ASSERT_TRUE(p.SetDefaultAttributes("Lateral buoy", {}, &fresh, dictionary.Get()));
    ASSERT_TRUE(fresh.Find(s::BOYSHP));
    EXPECT_EQ(fresh.Find(s::BOYSHP)->value.vt, VT_I2); // the dictionary's type of enumerations
    EXPECT_EQ(fresh.Find(s::BOYSHP)->value.iVal, 2);
    EXPECT_FALSE(fresh.Find(s::CATLAM));
    ASSERT_TRUE(fresh.Find(s::COLOUR));
    EXPECT_TRUE(fresh.Find(s::COLOUR)->value.vt & VT_ARRAY); // one element, 0
    EXPECT_FALSE(fresh.Find(s::OBJNAM));                     // no default, not a key
    EXPECT_FALSE(p.SetDefaultAttributes("No such type", {}, &fresh, dictionary.Get()));
    EXPECT_FALSE(p.LoadClassAttributes("", {}, &fresh, dictionary.Get()));
    EXPECT_TRUE(p.EntryTable("Buoys", "Port buoy"));
    EXPECT_FALSE(p.EntryTable("Buoys", "Wreck"));
}

TEST(HtmlParser, AllowedValuesOfAnAttribute)
{
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    cHtmlParser p;
    p.ReadText(kBuoys);
    std::vector<CatalogueValueItem> items;
    int selected = -2;
    // A range, the default chosen.
    ASSERT_TRUE(p.FillValueList("Lateral buoy", {}, "BOYSHP", true, -1, dictionary.Get(), &items, &selected));
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0].value, 1);
    ASSERT_EQ(selected, 1);
    EXPECT_EQ(items[1].value, 2);
    EXPECT_FALSE(items[1].text.isEmpty());
    // A list with "not defined" first (-1 in a combo box, 0 in a list box).
    ASSERT_TRUE(p.FillValueList("Lateral buoy", {}, "COLOUR", true, 3, dictionary.Get(), &items, &selected));
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].text, QStringLiteral("not defined"));
    EXPECT_EQ(items[0].value, -1);
    EXPECT_EQ(items[static_cast<std::size_t>(selected)].value, 3);
    ASSERT_TRUE(p.FillValueList("Lateral buoy", {}, "COLOUR", false, 7, dictionary.Get(), &items, &selected));
    EXPECT_EQ(items[0].value, 0);
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(
        p.FillValueList("Lateral buoy", {}, "NOTANATTR", true, -1, dictionary.Get(), &items, &selected));
    EXPECT_FALSE(p.FillValueList("Lateral buoy", {}, "BOYSHP", true, -1, nullptr, &items, &selected));
    // A huge range is cut short rather than stalling the window.
    p.ReadText(
        "<ul><li>T<table><tr><td>acronim<td>BOYLAT<tr><td>s<td>BOYSHP<td><td>0-2000000000</table></ul>");
    ASSERT_TRUE(p.FillValueList("T", {}, "BOYSHP", true, -1, dictionary.Get(), &items, &selected));
    EXPECT_LE(items.size(), 1001u);
}

TEST(HtmlParser, ShippedCatalogueNamesKnownClassesAndAttributes)
{
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    cHtmlParser p;
    ASSERT_TRUE(p.ReadFile(QStringLiteral(CORVI_MANUAL_UPDATE_CATALOGUE)));
    int types = 0;
    std::function<void(const CatalogueTable&)> walk = [&](const CatalogueTable& t) {
        for (const CatalogueRow& r : t.rows) {
            if (r.child)
                walk(*r.child);
            if (!r.table)
                continue;
            ++types;
            SCOPED_TRACE(r.name);
            std::int32_t code = 0;
            ASSERT_FALSE(r.table->rows.empty());
            EXPECT_EQ(r.table->rows[0].name, "acronim");
            EXPECT_EQ(dictionary->FindClassByAcronym(r.table->rows[0].Value(1).c_str(), &code), S_OK);
            EXPECT_NE(r.table->rows[0].Value(3).find_first_of("PLA"), std::string::npos);
            for (std::size_t i = 1; i < r.table->rows.size(); ++i)
                EXPECT_EQ(dictionary->FindAttributeByAcronym(r.table->rows[i].Value(1).c_str(), &code), S_OK)
                    << r.table->rows[i].Value(1);
        }
    };
    ASSERT_TRUE(p.Root());
    walk(*p.Root());
    EXPECT_GT(types, 10);
    // Buoys carry parts: their entries stay leaves of the type tree, the parts are found under them.
    for (const char* buoy : {"Lateral buoy", "Cardinal buoy"}) {
        SCOPED_TRACE(buoy);
        EXPECT_TRUE(p.EntryTable(buoy, "Light"));
        EXPECT_TRUE(p.EntryTable(buoy, "Topmark"));
    }
    const auto tree = p.BuildTypeTree();
    ASSERT_FALSE(tree.empty());
    ASSERT_FALSE(tree[0]->children.empty());
    EXPECT_EQ(tree[0]->children[0]->text, "Lateral buoy");
    EXPECT_TRUE(tree[0]->children[0]->children.empty());
}

namespace {

// Whether a value of an attribute row is among the values it allows (any value when it names none).
bool Allowed(const CatalogueRow* row, std::int32_t value)
{
    std::int32_t min = 0, max = 0;
    if (cHtmlParser::GetValueRange(row, &min, &max))
        return min <= value && value <= max;
    std::vector<std::int32_t> values;
    if (cHtmlParser::GetValueList(row, &values))
        return std::find(values.begin(), values.end(), value) != values.end();
    return true;
}

// The numbers a chart attribute holds: one for a scalar, each element of a list.
std::vector<std::int32_t> Numbers(const Variant& v)
{
    std::vector<std::int32_t> out;
    if (v.vt == (VT_ARRAY | VT_UI1) && v.parray)
        out.assign(v.parray->data.begin(), v.parray->data.end());
    else if (v.vt == (VT_ARRAY | VT_UI2) && v.parray)
        for (std::size_t i = 0; i + 1 < v.parray->data.size(); i += 2)
            out.push_back(v.parray->data[i] | (v.parray->data[i + 1] << 8));
    else if (!v.IsArray() && v.vt != VT_BSTR && !v.IsEmpty())
        out.push_back(static_cast<std::int32_t>(v.ToInt64()));
    return out;
}

} // namespace

TEST(HtmlParser, ShippedCatalogueHoldsTheClassesOfRealChartsWithTheirAttributesAndValues)
{
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(homer, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    CORVI_REQUIRE_SHARED(portGraham, "enc/US5AK5PF_ENC_ROOT/US5AK5PF/US5AK5PF.000");
    cHtmlParser p;
    ASSERT_TRUE(p.ReadFile(QStringLiteral(CORVI_MANUAL_UPDATE_CATALOGUE)));
    const ce::S57Dictionary& dictionary = ce::S57Dictionary::Instance();
    // Notes, pictures, scale limits and record dates describe a chart object; they are not edited as its own.
    const std::set<std::string> descriptive{"INFORM", "NINFOM", "NTXTDS", "TXTDSC", "PICREP", "SCAMIN",
                                            "SCAMAX", "RECDAT", "RECIND", "SORDAT", "SORIND"};
    // The skin of the earth is never edited by hand, and not offered.
    const std::set<std::string> neverEdited{"DEPARE", "DRGARE", "FLODOC", "HULKES", "PONTON", "UNSARE"};
    std::set<std::string> classes;
    for (const QString& path : {chesapeake, homer, portGraham}) {
        ce::S57Cell cell;
        std::string error;
        ASSERT_TRUE(ce::S57Reader::Read(path, &cell, &error)) << error;
        for (const ce::S57Feature& feature : cell.features) {
            const ce::S57ClassInfo* cls = dictionary.ClassByCode(feature.objl);
            if (!cls || cls->kind != 'G')
                continue;
            SCOPED_TRACE(cls->acronym);
            classes.insert(cls->acronym);
            int row = -1;
            const CatalogueTable* list = p.FindByAcronym(cls->acronym, &row);
            if (neverEdited.count(cls->acronym)) {
                EXPECT_FALSE(list);
                continue;
            }
            ASSERT_TRUE(list);
            const CatalogueTable* entry = list->rows[static_cast<std::size_t>(row)].table.get();
            ASSERT_TRUE(entry);
            for (const ce::BlobAttribute& a : feature.attributes) {
                const ce::S57AttributeInfo* attribute = dictionary.AttributeByCode(a.code);
                if (!attribute || descriptive.count(attribute->acronym))
                    continue;
                const auto found =
                    std::find_if(entry->rows.begin() + 1, entry->rows.end(),
                                 [&](const CatalogueRow& r) { return r.Value(1) == attribute->acronym; });
                ASSERT_NE(found, entry->rows.end()) << attribute->acronym;
                for (std::int32_t v : Numbers(a.value))
                    EXPECT_TRUE(Allowed(&*found, v)) << attribute->acronym << " " << v;
            }
        }
    }
    // The cells hold far more than the marks and dangers laid out by hand.
    EXPECT_GT(classes.size(), 50u);
}
