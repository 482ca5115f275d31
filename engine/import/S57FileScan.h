// A quick structural pass over an S-57 exchange file (ISO 8211, binary implementation): checks that the
// file is whole and reads its dataset identification and the identity of every feature record. Used to
// refuse damaged files before they reach the reader and to learn what each update file changes.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

// An update's control field of a record's pointers or coordinates (FFPC, FSPC, VRPC, SGCC), beside the
// number of them the record carries (FFPT, FSPT, VRPT, SG2D or SG3D).
struct S57PointerRun {
    bool controlled = false;      // the control field is there
    std::int32_t instruction = 0; // 1 insert, 2 delete, 3 modify
    std::int32_t index = 0;       // the first one concerned, from 1
    std::int32_t count = 0;       // how many, as the control field says
    bool carriedField = false;    // the pointer or coordinate field is there
    std::int32_t carried = 0;     // how many that field holds
};

struct S57FeatureRecordId {
    std::int32_t recordName = 100; // RCNM
    std::uint16_t agency = 0;
    std::uint32_t featureNumber = 0;
    std::uint16_t subdivision = 0;
    std::int32_t objl = 0;
    std::int32_t recordVersion = 0;
    std::int32_t instruction = 0; // 1 insert, 2 delete, 3 modify
    bool hasObjectId = false;
    std::uint32_t recordId = 0;                    // RCID: what an update's record refers to
    std::vector<std::uint16_t> repeatedAttributes; // attribute codes its ATTF field gives more than once
    std::vector<std::uint16_t> attributes;         // attribute codes of its ATTF and NATF fields
    std::vector<std::uint16_t> deletedAttributes;  // those of them given the delete value (an update's)
    S57PointerRun objectPointers;                  // FFPC / FFPT
    S57PointerRun spatialPointers;                 // FSPC / FSPT
};

struct S57VectorRecordId {
    std::int32_t recordName = 0; // RCNM: 110 isolated node, 120 connected node, 130 edge, 140 face
    std::uint32_t recordId = 0;
    std::int32_t instruction = 0;
    S57PointerRun pointers;    // VRPC / VRPT
    S57PointerRun coordinates; // SGCC / SG2D or SG3D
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
    std::vector<S57VectorRecordId> vectors;
};

// Scans the file; false with *error for a file that is not an S-57 exchange file, is damaged or truncated.
bool ScanS57File(const QString& path, S57FileSummary* out, std::string* error);
// The same over bytes in memory.
bool ScanS57Bytes(const std::uint8_t* data, std::size_t size, S57FileSummary* out, std::string* error);

} // namespace ce
