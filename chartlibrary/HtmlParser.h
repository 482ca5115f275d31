// The manual-update object catalogue "ManUpdate.htm": nested lists of groups and object types, each type
// with a table of its class acronym, geometry letters and attributes (acronym, key marker, allowed values
// and default). The parser reads the file into a tree and answers every catalogue question of the manual
// update window: the object-type tree, the entry of a chart object, a type's attributes and defaults, and
// the allowed values of one attribute.
#pragma once

#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct IGeoDatabaseDictionary;

struct CatalogueTable;

// A list item (name, depth, nested list, attribute table) or an attribute table row (name, values).
struct CatalogueRow {
    std::string name;
    std::uint8_t layer = 0; // list depth; 255 for a table row
    std::unique_ptr<CatalogueTable> child;
    std::unique_ptr<CatalogueTable> table;
    std::vector<std::string> values; // cells after the first: "Value1", "Value2", ...

    // Cell n (1-based) after the first; empty when the row has none.
    const std::string& Value(std::size_t n) const;
};

struct CatalogueTable {
    std::vector<CatalogueRow> rows;
};

// An item of the object-type tree: a group (kind 0) or an object type (kind 2, with its attribute table).
struct TMUTreeItem {
    std::string text;
    const CatalogueTable* table = nullptr; // the catalogue's, not owned
    std::int32_t kind = 0;
    std::vector<std::unique_ptr<TMUTreeItem>> children;
};

// An object as the catalogue lookups read and fill it: class code and attributes in order.
struct CatalogueFeature {
    struct Attribute {
        std::int32_t code = 0;
        Variant value;
    };
    std::int32_t classCode = -1;
    std::vector<Attribute> attributes;

    const Attribute* Find(std::int32_t code) const;
};

// One line of an allowed-values list: the dictionary's text for the value (or "not defined").
struct CatalogueValueItem {
    QString text;
    std::int32_t value = 0;
};

class cHtmlParser {
public:
    cHtmlParser() = default;
    cHtmlParser(const cHtmlParser&) = delete;
    cHtmlParser& operator=(const cHtmlParser&) = delete;

    // Replaces the catalogue with the file's; false when it cannot be opened (the catalogue is then empty).
    bool ReadFile(const QString& path);
    // Replaces the catalogue with the one in the text, read line by line as from a file.
    void ReadText(std::string_view text);
    void Clear();

    const CatalogueTable* Root() const { return root_.get(); }

    // The list table holding the object type of a class acronym, with the row; null when none.
    const CatalogueTable* FindByAcronym(std::string_view acronym, int* row,
                                        const CatalogueTable* table = nullptr) const;
    // The list table and row of the entry or group of that name (blanks around the row's name ignored).
    const CatalogueTable* FindByName(std::string_view name, int* row, const CatalogueTable* table = nullptr) const;
    // The attribute table of the entry of that name, or of the child entry named under it; null when none.
    const CatalogueTable* EntryTable(std::string_view name, std::string_view childName = {}) const;
    // The object-type tree of the whole catalogue.
    std::vector<std::unique_ptr<TMUTreeItem>> BuildTypeTree() const;

    // The attribute table of the entry that best matches the object's key attributes, its name in *text;
    // null when the class has no entry. FindBestEntryUnder searches only below the named entry.
    const CatalogueTable* FindBestEntry(std::string* text, const CatalogueFeature& feature,
                                        IGeoDatabaseDictionary* dictionary) const;
    const CatalogueTable* FindBestEntryUnder(std::string* text, std::string_view entryName,
                                             const CatalogueFeature& feature,
                                             IGeoDatabaseDictionary* dictionary) const;
    // Class code and every attribute of the entry with an empty value (the list is cleared first).
    bool LoadClassAttributes(std::string_view entryName, std::string_view childName, CatalogueFeature* feature,
                             IGeoDatabaseDictionary* dictionary) const;
    // Class code and the default values of a new object (attributes already present are kept).
    bool SetDefaultAttributes(std::string_view entryName, std::string_view childName, CatalogueFeature* feature,
                              IGeoDatabaseDictionary* dictionary) const;
    // The allowed values of one attribute of the entry; *selected the index of `selectedValue` (-1: the
    // default) among them, -1 when none is. "not defined" comes first, as -1 for a combo box and 0 for a list.
    bool FillValueList(std::string_view entryName, std::string_view childName, std::string_view acronym,
                       bool combo, std::int32_t selectedValue, IGeoDatabaseDictionary* dictionary,
                       std::vector<CatalogueValueItem>* items, int* selected) const;

    // Tests of an attribute row (false for null).
    static bool IsKeyAttribute(const CatalogueRow* row);
    static bool AllowsNotDefined(const CatalogueRow* row);
    static bool GetDefaultValue(const CatalogueRow* row, std::int32_t* value);
    static bool GetValueRange(const CatalogueRow* row, std::int32_t* min, std::int32_t* max);
    static bool GetValueList(const CatalogueRow* row, std::vector<std::int32_t>* values);
    static bool ValueMatches(const CatalogueRow* row, const Variant& value);

private:
    void ParseLine(std::string_view piece);
    void OnListOpen();
    void OnListClose();
    void OnTableOpen();
    CatalogueRow* ListRow() const;
    const CatalogueTable* EntryWithClass(std::string_view entryName, std::string_view childName,
                                         CatalogueFeature* feature, IGeoDatabaseDictionary* dictionary,
                                         bool* known) const;
    CatalogueRow* TableRow() const;
    const CatalogueTable* MatchEntries(std::string* text, const CatalogueTable* table, std::string_view acronym,
                                       const CatalogueFeature& feature, IGeoDatabaseDictionary* dictionary,
                                       int* bestScore, const CatalogueTable* best) const;

    std::unique_ptr<CatalogueTable> root_;
    int depth_ = 0;
    CatalogueTable* list_ = nullptr;  // the list being filled
    int listRow_ = -1;                // its current row
    CatalogueTable* table_ = nullptr; // the table cursor's table
    bool tableOpen_ = false;          // it is the attribute table being filled
    int tableRow_ = -1;
    int cell_ = 0;                                    // cell counter of the table row
    std::vector<std::pair<CatalogueTable*, int>> stack_; // enclosing lists and their rows
};
