// The fields of a dataset information record the chart views read, and the ENC test on them.
#pragma once

#include "platform/com/Guid.h"

#include <cstdint>
#include <string>
#include <vector>

struct IGeoDatabase;
struct IGeoInfo;
struct IGeoDataSet;
struct SAFEARRAY;

struct DatasetFields {
    std::uint32_t scale = 0;     // offset 16
    std::int32_t band = 0;       // 20
    std::uint16_t edition = 0;   // 24
    std::uint16_t update = 0;    // 26
    std::uint64_t updateTime = 0; // 28: FILETIME of the latest update
    std::uint64_t issueTime = 0;  // 36: FILETIME of the edition's issue
    std::int32_t agency = 0;      // 48: producing agency
    std::int32_t marker = 0;     // 44: non-zero for data that is not an official vector chart
    std::int32_t typeCode = 0;   // 52
    std::uint32_t stateCode = 0; // 56
    std::int32_t additional = 0; // 572
    std::string fileName;        // 60

    // Reads a record the engine handed out; false when it is missing or short.
    bool Read(const SAFEARRAY* record);
    // The record of a dataset of the database (or of the dataset object itself).
    bool Read(IGeoDatabase* database, const GUID& dataset);
    bool Read(IGeoDataSet* dataset);
    // An official vector chart: marker 0 and a type code none of 0xFFFF, -1, 3000, 3001, 3005, 3008, 3011.
    bool IsEnc() const;
};

// The datasets of the database that the picture information says were drawn; none when it cannot tell.
std::vector<GUID> DrawnDatasetIds(IGeoInfo* info, IGeoDatabase* database);

// The 8-character cell name in bytes 8 to 15 of a dataset identifier.
std::string CellNameOf(const GUID& dataset);

// Days since 30 December 1899 of a FILETIME; 0 for none.
double OleDayOfFileTime(std::uint64_t fileTime);
