// A quick structural pass over an S-57 exchange file (ISO 8211, binary implementation): checks that the
// file is whole and reads its dataset identification and the identity of every feature record. Used to
// refuse damaged files before they reach the reader and to learn what each update file changes.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

struct S57FeatureRecordId {
    std::uint16_t agency = 0;
    std::uint32_t featureNumber = 0;
    std::uint16_t subdivision = 0;
    std::int32_t objl = 0;
    std::int32_t recordVersion = 0;
    std::int32_t instruction = 0; // 1 insert, 2 delete, 3 modify
    bool hasObjectId = false;
    std::uint32_t recordId = 0;                    // RCID: what an update's record refers to
    std::vector<std::uint16_t> repeatedAttributes; // attribute codes its ATTF field gives more than once
};

struct S57FileSummary {
    std::int32_t exchangePurpose = 0; // 1 new dataset, 2 revision
    std::int32_t intendedUsage = 0;
    std::string datasetName;     // DSNM
    std::string edition;         // EDTN
    std::string update;          // UPDN
    std::string applicationDate; // UADT
    std::string issueDate;       // ISDT
    std::int32_t agency = 0;
    std::int32_t records = 0;
    std::vector<S57FeatureRecordId> features;
};

// Scans the file; false with *error for a file that is not an S-57 exchange file, is damaged or truncated.
bool ScanS57File(const QString& path, S57FileSummary* out, std::string* error);
// The same over bytes in memory.
bool ScanS57Bytes(const std::uint8_t* data, std::size_t size, S57FileSummary* out, std::string* error);

} // namespace ce
