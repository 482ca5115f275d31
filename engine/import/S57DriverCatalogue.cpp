// The S-57 catalogue as GDAL's S-57 driver reads it.
#include "engine/import/S57DriverCatalogue.h"

#include "engine/import/S57Dictionary.h"
#include "engine/import/S57Reader.h"

#include <QDir>
#include <QFile>

#include <cpl_conv.h>
#include <cpl_string.h>

#include <cstdlib>

namespace ce {

namespace {

// Double-quoted text counts as one token even when it holds a delimiter. With allowEmpty, "a,,b"
// gives three tokens, so column numbers stay in place; without it, "A;;B" gives just A and B.
std::vector<std::string> Tokens(const char* text, const char* delimiters, bool allowEmpty)
{
    std::vector<std::string> out;
    char** t = CSLTokenizeStringComplex(text, delimiters, TRUE, allowEmpty ? TRUE : FALSE);
    for (char** p = t; p && *p; ++p)
        out.emplace_back(*p);
    CSLDestroy(t);
    return out;
}

// A file that cannot be opened gives no lines, which Instance() handles like a file too short to
// use.
std::vector<std::string> FileLines(const QString& path)
{
    std::vector<std::string> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& l : f.readAll().split('\n')) {
        std::string s = l.toStdString();
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
            s.pop_back();
        lines.push_back(std::move(s));
    }
    // Blank lines at the end go, so a file holding just its heading counts as one line and fails
    // the size test in Instance().
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

// The static local is filled by the first call and is const from then on, so lookups need no lock.
// An early return from the lambda leaves the tables empty and Loaded() false.
const S57DriverCatalogue& S57DriverCatalogue::Instance()
{
    static const S57DriverCatalogue catalogue = [] {
        S57DriverCatalogue c;
        // Comes before the option is read, so that a catalogue folder it sets is the one seen
        // below.
        S57Reader::PrepareGdal();
        const char* configured = CPLGetConfigOption("S57_CSV", nullptr);
        const QString folder =
            configured ? QFile::decodeName(configured) : S57Dictionary::GdalCatalogueFolder();
        if (folder.isEmpty())
            return c;
        const std::vector<std::string> classLines = FileLines(QDir(folder).filePath("s57objectclasses.csv"));
        const std::vector<std::string> attributeLines = FileLines(QDir(folder).filePath("s57attributes.csv"));
        // A heading and at least one entry are needed in both files.
        if (classLines.size() < 2 || attributeLines.size() < 2)
            return c;
        // Attributes: the first line of a code counts.
        for (std::size_t i = 1; i < attributeLines.size(); ++i) {
            const std::vector<std::string> t = Tokens(attributeLines[i].c_str(), ",", true);
            if (t.size() < 5)
                continue;
            const std::int32_t code = std::atoi(t[0].c_str());
            if (code >= 0 && !c.attributes_.count(code))
                c.attributes_.emplace(code, std::make_pair(t[2], t[3].empty() ? '\0' : t[3][0]));
        }
        std::unordered_map<std::string, char> typeByAcronym; // of the lowest code holding the acronym
        // The map runs in ascending code order and emplace keeps the first entry, so if codes 5
        // and 90 shared an acronym, the type of 5 would stand.
        for (const auto& [code, a] : c.attributes_)
            typeByAcronym.emplace(a.first, a.second);

        // Classes: the first line of a code counts; attribute sets A, B and C in turn.
        const S57Dictionary& dictionary = S57Dictionary::Instance();
        for (std::size_t i = 1; i < classLines.size(); ++i) {
            // The mark drops the line before its code is looked at, so a later line with the same
            // code can still count.
            if (classLines[i].find("###") != std::string::npos)
                continue;
            const std::vector<std::string> t = Tokens(classLines[i].c_str(), ",", true);
            if (t.size() < 6)
                continue;
            const std::int32_t objl = std::atoi(t[0].c_str());
            // Both containers are checked; otherwise a second line for a class already set aside
            // as repeated would bring it back into classes_.
            if (c.classes_.count(objl) || c.repeated_.count(objl))
                continue;
            std::vector<S57DriverField> fields;
            bool repeated = false;
            for (int column = 3; column < 6; ++column)
                for (const std::string& acronym :
                     Tokens(t[static_cast<std::size_t>(column)].c_str(), ";", false)) {
                    const auto type = typeByAcronym.find(acronym);
                    if (type == typeByAcronym.end())
                        continue; // the driver makes no field for it
                    // The fields gathered so far span all three columns, so an acronym in set A
                    // and again in set C counts as repeated. Acronyms without a known type were
                    // skipped above and do not count.
                    repeated = repeated || FieldIndex(fields, acronym) >= 0;
                    S57DriverField f;
                    f.acronym = acronym;
                    f.type = type->second;
                    // A field the dictionary lacks keeps code 0 but is still added, because
                    // leaving it out would shift the position of those after it.
                    if (const S57AttributeInfo* a = dictionary.AttributeByAcronym(acronym)) {
                        f.code = a->code;
                        f.vt = a->vt;
                        f.periodic = IsS57PeriodicDateAttribute(a->acronym);
                    }
                    fields.push_back(std::move(f));
                }
            if (repeated)
                c.repeated_.insert(objl);
            else
                c.classes_.emplace(objl, std::move(fields));
        }
        // Set last, so that a true Loaded() means both files were read through.
        c.loaded_ = true;
        return c;
    }();
    return catalogue;
}

// The pointer leads into the catalogue's own table, so the caller does not own it. Classes in
// repeated_ are not in classes_ and so give null as well.
const std::vector<S57DriverField>* S57DriverCatalogue::ClassFields(std::int32_t objl) const
{
    auto it = classes_.find(objl);
    return it == classes_.end() ? nullptr : &it->second;
}

const std::string* S57DriverCatalogue::AttributeAcronym(std::int32_t attl) const
{
    auto it = attributes_.find(attl);
    return it == attributes_.end() ? nullptr : &it->second.first;
}

// Returns the first match. Instance() also uses it while a field list is still being built, to
// detect repeats.
int S57DriverCatalogue::FieldIndex(const std::vector<S57DriverField>& fields, const std::string& acronym)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (EQUAL(fields[i].acronym.c_str(), acronym.c_str()))
            return static_cast<int>(i);
    return -1;
}

} // namespace ce
