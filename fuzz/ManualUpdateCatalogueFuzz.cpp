// Fuzzes the manual-update object catalogue reader and its lookups: any text gives a catalogue whose type
// tree, entries, value specifications, class attributes, defaults and allowed values are read without fault.
#include "chartlibrary/HtmlParser.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/core/GeoDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Parses the input as a catalogue, builds its type tree and walks it from the root, calling the
// lookups on each row and recursing into child tables. Most results are dropped, since the calls
// themselves are the test; a trap fires when a plain name is not found or a selected index lies
// past its list.
void Walk(const cHtmlParser& p, const CatalogueTable& table, IGeoDatabaseDictionary* dictionary)
{
    for (const CatalogueRow& row : table.rows) {
        // Every name without blanks around it is found again.
        int at = -1;
        const bool plain = !row.name.empty() && row.name.front() != ' ' && row.name.back() != ' ';
        if (plain && !p.FindByName(row.name, &at))
            __builtin_trap();
        std::int32_t a = 0, b = 0;
        std::vector<std::int32_t> list;
        cHtmlParser::IsKeyAttribute(&row);
        cHtmlParser::AllowsNotDefined(&row);
        cHtmlParser::GetDefaultValue(&row, &a);
        cHtmlParser::GetValueRange(&row, &a, &b);
        cHtmlParser::GetValueList(&row, &list);
        cHtmlParser::ValueMatches(&row, Variant::UI2(65535));
        if (row.table) {
            for (const CatalogueRow& attribute : row.table->rows) {
                cHtmlParser::ValueMatches(&attribute, Variant::UI1(3));
                std::vector<CatalogueValueItem> items;
                int selected = 0;
                p.FillValueList(row.name, {}, attribute.Value(1), true, -1, dictionary, &items, &selected);
                // The cast keeps the comparison signed, so a negative index passes. An empty list
                // must come back with a negative index, because the 0 set above would trap.
                if (selected >= static_cast<int>(items.size()))
                    __builtin_trap();
            }
            CatalogueFeature feature;
            // The three calls share one feature: the class attributes are loaded first, the
            // defaults are set on them, and the result is matched against the catalogue.
            p.LoadClassAttributes(row.name, {}, &feature, dictionary);
            p.SetDefaultAttributes(row.name, {}, &feature, dictionary);
            std::string text;
            p.FindBestEntry(&text, feature, dictionary);
        }
        if (row.child)
            Walk(p, *row.child, dictionary);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for the whole process; the dictionary is an interface of
    // this same database, so the database comes first.
    static RefPtr<ce::GeoDatabase> database(MakeComObject<ce::GeoDatabase>());
    static RefPtr<IGeoDatabaseDictionary> dictionary = [] {
        RefPtr<IGeoDatabaseDictionary> d;
        database->QueryInterface(IID_IGeoDatabaseDictionary, d.PutVoid());
        return d;
    }();
    cHtmlParser p;
    p.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    p.BuildTypeTree();
    if (p.Root())
        Walk(p, *p.Root(), dictionary.Get());
    return 0;
}
