// The S-57 object catalogue from GDAL's installed files plus the engine's own entries.
#include "engine/import/S57Dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cpl_conv.h>
#include <cpl_string.h>

#include <cstdlib>

namespace ce {

namespace {

// One row has two uses: AddEngineEntries turns it into a dictionary entry, and ExtraClassLines
// writes it out as a catalogue line. `primitives` therefore keeps the catalogue's own form, with a
// semicolon after each kind.
struct EngineClass {
    std::int32_t code;
    const char* acronym;
    const char* name;
    const char* primitives;
};

// Classes of the engine's own data and of overlays that the S-57 catalogue does not hold.
const EngineClass kEngineClasses[] = {
    {21384, "aionin", "Information overlay, no information", "Point;Line;Area;"},
    {21385, "aiotmp", "Information overlay, temporary notice", "Point;Line;Area;"},
    {21386, "aiopre", "Information overlay, preliminary notice", "Point;Line;Area;"},
    {53351, "region", "Region", "Area;"},
    {53352, "_water", "Water area", "Area;"},
    {53353, "_tapoi", "Text anchor point", "Point;"},
    {53354, "_texto", "Text object", "Point;"},
    {53355, "sl_cov", "Seamless coverage", "Area;"},
    {53357, "rivcnt", "River centre line", "Line;"},
    {53358, "rivadm", "River administration", "Area;"},
    {53360, "tssta1", "Tidal stream station", "Point;"},
    {53361, "tssta2", "Tidal stream station, panel", "Point;"},
    {53362, "tidsta", "Tide station", "Point;"},
    {53363, "tssta3", "Tidal stream station, harmonic", "Point;"},
    {54000, "unkobj", "Unknown object", "Point;Line;Area;"},
    {58600, "piracy", "Piracy incident", "Point;"},
    {58601, "pirnot", "Piracy note", "Point;Area;"},
};

struct EngineAttribute {
    std::int32_t code;
    const char* acronym;
    const char* name;
    char type;
};

// Codes 58600 and 58601 also stand in the class table. Classes and attributes live in separate
// maps, so the two tables may overlap, but a code or acronym repeated within one table would be
// skipped by AddEngineEntries.
const EngineAttribute kEngineAttributes[] = {
    {45001, "mudate", "Manual update date", 'D'},
    {45002, "muinfo", "Manual update information", 'S'},
    {45003, "musrce", "Manual update source", 'S'},
    {45004, "murspn", "Manual update respondent", 'S'},
    {45005, "mutype", "Type of manual update", 'E'},
    {45006, "murvdt", "Manual update review date", 'D'},
    {54017, "tmzone", "Time zone", 'F'},
    {58600, "vesnam", "Vessel name", 'S'},
    {58601, "vestyp", "Vessel type", 'S'},
    {58602, "pirref", "Incident reference", 'S'},
    {58603, "pirtyp", "Incident type", 'E'},
    {22284, "ENCAFF", "Affected ENC cells", 'S'},
};

// Attributes the overlay classes carry, in GDAL's class-catalogue form.
constexpr const char* kOverlayAttributes =
    "CATNMK;DATEND;DATSTA;NOBJNM;OBJNAM;PEREND;PERSTA;STATUS;,INFORM;NINFOM;NTXTDS;PICREP;SCAMAX;SCAMIN;"
    "TXTDSC;,RECDAT;RECIND;SORDAT;SORIND;ENCAFF;";

// These acronyms mean a date whatever letter the catalogue gives them. A new date attribute with a
// text letter has to be added here, or its values are typed as text.
constexpr const char* kDateAttributes[] = {"CPDATE", "DATEND", "DATSTA", "NMDATE", "PEREND", "PERSTA",
                                           "RECDAT", "SORDAT", "SUREND", "SURSTA", "mudate", "murvdt"};

// One catalogue line split at commas, quotes honoured.
std::vector<std::string> SplitCsv(const QByteArray& line)
{
    std::vector<std::string> out;
    // Empty tokens are kept so that each column keeps its index: `7,Name,,x` gives four tokens
    // with an empty third, which Load tests as f[2].empty(). Quotes are honoured because names may
    // hold commas.
    char** tokens = CSLTokenizeString2(line.constData(), ",", CSLT_HONOURSTRINGS | CSLT_ALLOWEMPTYTOKENS);
    for (char** t = tokens; t && *t; ++t)
        out.emplace_back(*t);
    CSLDestroy(tokens);
    return out;
}

// Appends the trimmed, non-empty lines without clearing `lines`, so Load clears the vector between
// files. False means the file could not be opened; an empty file gives true and no lines.
bool ReadLines(const QString& path, std::vector<QByteArray>& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    for (QByteArray line : all.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return true;
}

// Takes text that is a decimal number up to its last character and leaves `v` alone otherwise. A
// heading such as `Code` stops strtol at once and fails, which is how Load skips header lines; `12
// ` fails too, because of the trailing blank.
bool ToIntS57Dictionary(const std::string& text, std::int32_t& v)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long x = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    v = static_cast<std::int32_t>(x);
    return true;
}

} // namespace

bool IsS57DateAttribute(std::string_view acronym)
{
    for (const char* a : kDateAttributes)
        if (acronym == a)
            return true;
    return false;
}

bool IsS57PeriodicDateAttribute(std::string_view acronym)
{
    return acronym == "PERSTA" || acronym == "PEREND";
}

VARTYPE S57AttributeValueType(char type, std::string_view acronym)
{
    // The date test comes before the letter switch, so SORDAT becomes VT_DATE even if its letter
    // says text. Coded text, free text and unknown letters end as VT_BSTR.
    if (type == 'D' || IsS57DateAttribute(acronym))
        return VT_DATE;
    switch (type) {
    case 'E':
        return VT_I2;
    case 'L':
        return VT_ARRAY | VT_I2;
    case 'F':
        return VT_R8;
    case 'I':
        return VT_I4;
    default:
        return VT_BSTR;
    }
}

QString S57Dictionary::GdalCatalogueFolder()
{
    // One catalogue file is looked up and its folder stands for the others. An empty result makes
    // Load fail, which Instance answers with its fallback.
    const char* path = CPLFindFile("gdal", "s57objectclasses.csv");
    if (!path)
        return {};
    return QFileInfo(QString::fromUtf8(path)).absolutePath();
}

const S57Dictionary& S57Dictionary::Instance()
{
    // The lambda runs once, at the first call, and other threads wait for it. When Load returns
    // null, a dictionary holding just the engine entries takes its place, so the dereference below
    // has an object in either case.
    static const std::unique_ptr<S57Dictionary> instance = [] {
        auto d = Load(GdalCatalogueFolder());
        if (!d) {
            d.reset(new S57Dictionary);
            d->AddEngineEntries();
        }
        return d;
    }();
    return *instance;
}

// The value and agency files are optional: without them ValueText returns empty text and the
// agency lookups find nothing. Rows go in with emplace, so the first row of a repeated code stays.
std::unique_ptr<S57Dictionary> S57Dictionary::Load(const QString& folder, std::string* error)
{
    std::unique_ptr<S57Dictionary> d(new S57Dictionary);
    const QDir dir(folder);
    std::vector<QByteArray> lines;
    if (folder.isEmpty() || !ReadLines(dir.filePath("s57objectclasses.csv"), lines)) {
        if (error)
            *error = "the S-57 object class catalogue was not found";
        return nullptr;
    }
    for (const QByteArray& line : lines) {
        const auto f = SplitCsv(line);
        S57ClassInfo c;
        // The size test has to come first, since it guards the indexing after it. Column 7 is not
        // required and gets its own test below.
        if (f.size() < 7 || !ToIntS57Dictionary(f[0], c.code) || c.code <= 0 || f[2].empty())
            continue; // the header and damaged lines
        c.name = f[1];
        c.acronym = f[2];
        c.kind = f[6].empty() ? 'G' : f[6][0];
        c.primitives = f.size() > 7 ? f[7] : std::string();
        d->classByAcronym_.emplace(c.acronym, c.code);
        d->classes_.emplace(c.code, std::move(c));
    }
    lines.clear();
    if (!ReadLines(dir.filePath("s57attributes.csv"), lines)) {
        if (error)
            *error = "the S-57 attribute catalogue was not found";
        return nullptr;
    }
    for (const QByteArray& line : lines) {
        const auto f = SplitCsv(line);
        S57AttributeInfo a;
        if (f.size() < 4 || !ToIntS57Dictionary(f[0], a.code) || a.code <= 0 || f[2].empty())
            continue;
        a.name = f[1];
        a.acronym = f[2];
        a.type = f[3].size() == 1 ? f[3][0] : 'S';
        a.vt = S57AttributeValueType(a.type, a.acronym);
        d->attributeByAcronym_.emplace(a.acronym, a.code);
        d->attributes_.emplace(a.code, std::move(a));
    }
    lines.clear();
    if (ReadLines(dir.filePath("s57expectedinput.csv"), lines)) {
        for (const QByteArray& line : lines) {
            const auto f = SplitCsv(line);
            std::int32_t code, value;
            // The key is attribute code and value together, since the same number has different
            // texts under different attributes.
            if (f.size() >= 3 && ToIntS57Dictionary(f[0], code) && ToIntS57Dictionary(f[1], value))
                d->values_.emplace(std::make_pair(code, value), f[2]);
        }
    }
    lines.clear();
    if (ReadLines(dir.filePath("s57agencies.csv"), lines)) {
        for (const QByteArray& line : lines) {
            if (line.startsWith('#'))
                continue;
            // Agency names hold unquoted commas: everything after the third comma is the name.
            const QList<QByteArray> parts = line.split(',');
            S57AgencyInfo a;
            if (parts.size() < 4 || !ToIntS57Dictionary(parts[2].trimmed().toStdString(), a.code))
                continue;
            a.token = parts[1].trimmed().toStdString();
            // The lengths of the untrimmed parts plus their three commas give the start of the
            // name: in `Aa,BB,17,Office, North` that is 2 + 2 + 2 + 3 = 9, and the text from there
            // is `Office, North`.
            a.name =
                line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3).trimmed().toStdString();
            d->agencies_.emplace(a.code, std::move(a));
        }
    }
    // Comes last, so that a class or attribute from the files wins over an engine entry with the
    // same code or acronym.
    d->AddEngineEntries();
    return d;
}

void S57Dictionary::AddEngineEntries()
{
    for (const EngineClass& e : kEngineClasses) {
        // Either match skips the row. Adding it when just one of the two is taken would leave the
        // acronym map and the code map pointing at different entries.
        if (classes_.count(e.code) || classByAcronym_.count(e.acronym))
            continue;
        S57ClassInfo c{e.code, e.acronym, e.name, 'V', e.primitives};
        classByAcronym_.emplace(c.acronym, c.code);
        classes_.emplace(c.code, std::move(c));
    }
    for (const EngineAttribute& e : kEngineAttributes) {
        if (attributes_.count(e.code) || attributeByAcronym_.count(e.acronym))
            continue;
        S57AttributeInfo a{e.code, e.acronym, e.name, e.type, S57AttributeValueType(e.type, e.acronym)};
        attributeByAcronym_.emplace(a.acronym, a.code);
        attributes_.emplace(a.code, std::move(a));
    }
}

// kOverlayAttributes holds two commas and so fills three columns, and the optional lists extend
// the third. Counted from 0, the kind then lands in column 6 and the primitives in column 7, where
// Load reads them. The kind written is 'G', not the 'V' of AddEngineEntries.
std::string S57Dictionary::ExtraClassLines()
{
    std::string out;
    for (const EngineClass& e : kEngineClasses) {
        out += std::to_string(e.code) + ",\"" + e.name + "\"," + e.acronym + "," + kOverlayAttributes +
               (e.code >= 53360 && e.code <= 53363 ? "tmzone;" : "") +
               (e.code == 58600 ? "vesnam;vestyp;pirref;pirtyp;" : "") + ",G," + e.primitives + "\n";
    }
    return out;
}

std::string S57Dictionary::ExtraAttributeLines()
{
    std::string out;
    for (const EngineAttribute& e : kEngineAttributes) {
        // Dates go out as coded text: 45001 becomes `45001,"Manual update date",mudate,A,F`.
        // S57AttributeValueType still makes mudate a date when given the letter 'A', because
        // kDateAttributes names it.
        const char type = e.type == 'D' ? 'A' : e.type;
        out += std::to_string(e.code) + ",\"" + e.name + "\"," + e.acronym + "," + type + ",F\n";
    }
    return out;
}

const S57ClassInfo* S57Dictionary::ClassByCode(std::int32_t code) const
{
    // The pointer returned refers into the map and stays valid as long as the dictionary, whose
    // tables are not changed once it is built.
    auto it = classes_.find(code);
    return it == classes_.end() ? nullptr : &it->second;
}

const S57ClassInfo* S57Dictionary::ClassByAcronym(std::string_view acronym) const
{
    auto it = classByAcronym_.find(std::string(acronym));
    return it == classByAcronym_.end() ? nullptr : ClassByCode(it->second);
}

const S57AttributeInfo* S57Dictionary::AttributeByCode(std::int32_t code) const
{
    auto it = attributes_.find(code);
    return it == attributes_.end() ? nullptr : &it->second;
}

const S57AttributeInfo* S57Dictionary::AttributeByAcronym(std::string_view acronym) const
{
    auto it = attributeByAcronym_.find(std::string(acronym));
    return it == attributeByAcronym_.end() ? nullptr : AttributeByCode(it->second);
}

std::string S57Dictionary::ValueText(std::int32_t attributeCode, std::int32_t value) const
{
    // An unknown attribute and an unknown value look the same to the caller: both give an empty
    // string.
    auto it = values_.find({attributeCode, value});
    return it == values_.end() ? std::string() : it->second;
}

std::vector<std::int32_t> S57Dictionary::AgencyCodes() const
{
    std::vector<std::int32_t> codes;
    for (const auto& [code, agency] : agencies_)
        codes.push_back(code);
    return codes;
}

const S57AgencyInfo* S57Dictionary::AgencyByCode(std::int32_t code) const
{
    auto it = agencies_.find(code);
    return it == agencies_.end() ? nullptr : &it->second;
}

std::vector<std::int32_t> S57Dictionary::ClassCodes() const
{
    std::vector<std::int32_t> out;
    out.reserve(classes_.size());
    // std::map iterates by key, so the codes come out ascending without a sort.
    for (const auto& [code, c] : classes_)
        out.push_back(code);
    return out;
}

std::vector<std::int32_t> S57Dictionary::AttributeCodes() const
{
    std::vector<std::int32_t> out;
    out.reserve(attributes_.size());
    for (const auto& [code, a] : attributes_)
        out.push_back(code);
    return out;
}

} // namespace ce
