// CATALOG.031 of the one-cell temporary exchange set, so that the importer reads the folder like any
// S-57 exchange set.
#include "exchangeset/S63Manager.h"

#include "exchangeset/S63Results.h"
#include "platform/iso8211/CatalogueDefns.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <QString>

namespace {

// Writes the catalogue that lists the files of the temporary exchange set: itself first, then the
// current cell, then the cell's support files. Every entry goes through the record lambda, which
// numbers it and adds it to an ISO 8211 writer; the file is saved only after all entries were
// accepted. currentCell must be filled and WorkFolder set beforehand, the latter with its closing
// slash as MakeWorkFolder leaves it, because the file name is simply appended.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int S63Manager::WriteCatalog()
{
    try {
        std::string error;
        std::vector<iso8211::FieldDefn> defns = iso8211::CatalogueFieldDefns(&error);
        if (defns.empty())
            return s63::kUnspecified;
        iso8211::Writer writer(std::move(defns));
        if (!writer.ok())
            return s63::kUnspecified;
        int id = 0;
        const auto record = [&](const std::string& file, const std::string& impl, const std::string& crc,
                                const std::string& comment, const float* bounds) {
            iso8211::RecordValues values;
            // The explicit length 2 keeps the zero bytes, which would otherwise end the string
            // early. id is tested before ++id below raises it, so only the first record takes the
            // first value.
            values.add("0001").setRaw(std::string(id == 0 ? "\x00\x00" : "\x01\x00", 2));
            auto& catd = values.add("CATD");
            catd.set("RCNM", "CD")
                .set("RCID", ++id)
                .set("FILE", file)
                .set("VOLM", "V01X01")
                .set("IMPL", impl);
            // Only the cell has bounds; for the catalogue itself and the support files the four
            // coordinates stay unset.
            if (bounds)
                catd.set("SLAT", static_cast<double>(bounds[0]))
                    .set("WLON", static_cast<double>(bounds[1]))
                    .set("NLAT", static_cast<double>(bounds[2]))
                    .set("ELON", static_cast<double>(bounds[3]));
            catd.set("CRCS", crc).set("COMT", comment);
            return writer.addRecord(values);
        };
        // The order south, west, north, east must match the indices used in the lambda.
        const float bounds[4] = {currentCell.southLat, currentCell.westLon, currentCell.northLat,
                                 currentCell.eastLon};
        if (!record("CATALOG.031", "ASC", "", "Exchange Set Catalog file", nullptr) ||
            !record(currentCell.fileName, currentCell.implementation, currentCell.crc, currentCell.comment,
                    bounds))
            return s63::kUnspecified;
        for (const S63_SupportFile& support : currentCell.supportFiles)
            if (!record(FileNameOf(support.path), support.implementation, support.crc, "", nullptr))
                return s63::kUnspecified;
        return writer.save(QString::fromStdString(WorkFolder + "CATALOG.031")) ? 0 : s63::kUnspecified;
    } catch (...) {
        return s63::kException;
    }
}
