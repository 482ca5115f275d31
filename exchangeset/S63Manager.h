// The exchange-set manager: the medium being read, the certificate store's keys and the working state.
#pragma once

#include "exchangeset/S63Records.h"

#include <QFont>

#include <array>
#include <string>
#include <vector>

class ChartLoadThread;

class S63Manager {
public:
    S63Manager();
    ~S63Manager();
    S63Manager(const S63Manager&) = delete;
    S63Manager& operator=(const S63Manager&) = delete;

    // English text of a result code; "Unknown" for codes outside the table.
    static std::string ResultText(int code);

    // Sets the owner references and the fonts. 0 or the first negative code of its steps.
    int Init();

    // Certificate store.
    int LoadCertificate(const std::string& name);
    int LoadCertificates(std::string& errors);
    // S63SYS/CERT under the program folder.
    static std::string CertificateFolder();

    // Contents of chart databases and the list of cells seen newer than installed.
    int ReadDatabaseContents(const std::string& database, std::map<std::string, S57_VerifyData>& map,
                             ChartLoadThread* thread);
    int LoadContentsList(const std::string& database, std::map<std::string, S57_VerifyData>& map);
    int SaveContentsList(const std::string& database, const std::map<std::string, S57_VerifyData>& map);
    int RemoveCellFromContents(const std::string& database, const std::string& cell);
    int LoadOutdatedList();
    int SaveOutdatedList();
    bool IsCellOutdated(const std::string& database, const std::string& cell) const;
    // "S63SYS/<name without its parentheses> contents.csv" under the program folder; empty for a name that is
    // not in parentheses or would leave the folder.
    static std::string ContentsListPath(const std::string& database);
    static std::string OutdatedListPath();

    // Number of installed bases of a data server.
    int CountInstalledBases(const std::string& dataServerCode) const;

    std::map<std::string, S57_VerifyData> contents;
    std::array<QFont, 3> treeFonts;
    S63_CD medium;
    S63_Cell currentCell;
    // The cell being prepared and the last imported cell, compared by the update-sequence checks.
    S57_VerifyData cellVersions[2];
    // The simple verifier was active when the current set started.
    bool simpleVerifierActive = false;
    std::vector<std::string>* processingLog = nullptr;
    std::vector<S63_PublicKey> keys;
    S63_BaseListing bases;
    std::map<std::string, S57_OutdatedEntry> outdated;
};

// The one manager of the program; null until the chart loader builds it.
extern S63Manager* g_s63Manager;
