// Version data of a cell file (DSID) and the support files its objects name (ATTF ATVL).
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Paths.h"
#include "exchangeset/S63Records.h"
#include "exchangeset/S63Results.h"

#include "common/DayCountDate.h"
#include "platform/iso8211/Iso8211Reader.h"

#include <algorithm>
#include <cctype>

namespace {

// YYYYMMDD; false leaves the date as preset, an impossible calendar date gives 1.0.
void HeaderDate(const std::string& text, double& date)
{
    if (text.size() != 8)
        return;
    const int year = s63names::WholeNumber(text.substr(0, 4));
    const int month = s63names::WholeNumber(text.substr(4, 2));
    const int day = s63names::WholeNumber(text.substr(6, 2));
    // Parts out of range leave the preset date alone, so 20241301 changes nothing. 20230230 passes
    // this test and is left to the encoder, whose refusal gives 1.0.
    if (year <= 0 || year == 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return;
    if (!EncodeDayCountDate(year, month, day, date))
        date = 1.0;
}

// Only the last four characters decide, in any letter case, so "notes.txt" and "PLAN.Tif" both
// pass.
bool IsSupportName(const std::string& value)
{
    if (value.size() < 4 || value[value.size() - 4] != '.')
        return false;
    std::string extension = value.substr(value.size() - 4);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".TXT" || extension == ".TIF" || extension == ".HTM";
}

} // namespace

// Walks every record once, taking version data from DSID fields and, when supportNames is given,
// file names from ATVL values. The names are written to header before any record is read, so its
// content counts only when 0 is returned.
int S63_CD::ReadCellHeader(const std::string& path, S57_VerifyData* header,
                           std::vector<std::string>* supportNames)
{
    try {
        if (!header || !s63paths::FileExists(path))
            return s63::kInvalidArgument;
        iso8211::Reader reader;
        if (!reader.open(QString::fromStdString(path)))
            return -39;
        const std::size_t slash = path.find_last_of('/');
        const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::size_t dot = fileName.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
        header->cellName = fileName;
        // "GB50.000" gives cell name GB50 and extension 000. An empty extension must not enter the
        // loop: find would match it at 0 forever.
        if (!extension.empty())
            for (std::size_t at; (at = header->cellName.find(extension)) != std::string::npos;)
                header->cellName.erase(at, extension.size());
        header->fileExtension = extension;
        std::erase(header->fileExtension, '.');

        int records = 0;
        iso8211::Record record;
        while (reader.next(record)) {
            ++records;
            // Reset for each record. Once a DSID or wanted ATTF field is met, the later fields of
            // that record are examined too, and an empty or invalid one fails the file.
            bool examining = false;
            for (const iso8211::Field& field : record.fields()) {
                if (!field.definition())
                    return -39;
                if (!examining)
                    examining = field.tag() == "DSID" || (supportNames && field.tag() == "ATTF");
                if (!examining)
                    continue;
                if (field.data().empty() || !field.valid())
                    return -39;
                const bool dsid = field.tag() == "DSID";
                for (const iso8211::Value& value : field.values()) {
                    if (!value.definition())
                        return -39;
                    if (value.kind() != iso8211::FormatKind::Text)
                        continue;
                    const std::string& name = value.definition()->name;
                    const std::string text = value.text().value_or(std::string());
                    // An empty edition or update number keeps the value header already had.
                    if (dsid && (name == "EDTN" || name == "UPDN") && !text.empty())
                        (name == "EDTN" ? header->edition : header->updateNumber) =
                            s63names::WholeNumber(text);
                    else if (dsid && name == "ISDT")
                        HeaderDate(text, header->issueDate);
                    else if (dsid && name == "UADT")
                        HeaderDate(text, header->updateDate);
                    else if (supportNames && name == "ATVL" && IsSupportName(text) &&
                             std::find(supportNames->begin(), supportNames->end(), text) ==
                                 supportNames->end())
                        supportNames->push_back(text);
                }
            }
        }
        // next() also returns false on a read error, so the end of the loop alone does not prove
        // that the file was read through.
        if (!reader.error().empty())
            return -39;
        isoFileRead = true;
        // A file with no records at all still returns 0, but is not marked header-only.
        if (records == 1)
            header->headerOnly = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}
