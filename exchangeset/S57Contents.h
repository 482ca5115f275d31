// Versions of installed cells (the per-database contents list) and cells seen newer than installed.
#pragma once

#include <string>

struct S57_VerifyData {
    std::string cellName;
    std::string fileExtension;
    int edition = -1;
    int updateNumber = -1;
    int baseEdition = -1;
    int baseUpdate = -1;
    int agencyCode = 0;
    double issueDate = 1.0;
    double updateDate = 1.0;
    bool headerOnly = false; // the cell file holds only its data-set identification record

    // One line of the contents file: 0, -2 short line, -64 format, -3 impossible date.
    int Parse(const std::string& line);
    // The line of the contents file; empty without a cell name.
    std::string Format() const;
};

struct S57_OutdatedEntry {
    std::string dbName;
    std::string cellName;
    int edition = -1;
    int updateNumber = -1;
    int seenEdition = -1;
    int seenUpdate = -1;

    // One line of the outdated file: 0, -2 short line, -65 format, -3.
    int Parse(const std::string& line);
    std::string Format() const;
};
