// Records of a chart medium: its cells, support files and the medium itself.
#pragma once

#include "exchangeset/S57Contents.h"
#include "exchangeset/S63BaseListing.h"
#include "exchangeset/S63Keys.h"

#include <map>
#include <string>
#include <vector>

class S63Manager;

struct S63_SupportFile {
    std::string path;
    std::string implementation;
    std::string crc;
    bool copied = false;
};

class S63_Cell {
public:
    bool fileChecked = false;
    bool authenticated = false;
    bool isPlainS57 = false;
    bool deselected = false;
    std::string fileName;
    int edition = -1;
    int updateNumber = -1;
    std::string path;
    std::string implementation;
    float southLat = 0, westLon = 0, northLat = 0, eastLon = 0;
    std::string crc = "0";
    std::string comment;
    std::string signaturePath;
    std::string signatureCrc = "0";
    double issueDate = 1.0;
    double updateDate = 1.0;
    bool issueDateUnknown = true;
    bool updateDateUnknown = true;
    std::vector<S63_SupportFile> supportFiles;

    // Both signatures of the cell checked with `key` (null: -23). 0 when authenticated.
    int VerifySignature(const S63_PublicKey* key);
};

class S63_CD {
public:
    S63Manager* owner = nullptr;
    std::string sourceFolder;
    std::string ihoCertPath;
    std::string dsCertPath;
    std::string serialPath;
    std::string catalogPath;
    std::string readmePath;
    std::string statusListPath;
    std::string catalogFolder;
    bool isChartStick = false;
    bool isAIO = false;
    std::string opAreaPicturePath;
    bool isNautisk = false;
    bool isChartCo = false;
    std::string aioFolder;
    std::string dataServerCode;
    std::string week;
    double publicationDate = 1.0;
    std::string exchangeSetType;
    std::string formatVersion;
    std::string serialTail;
    int mediumNumber = 0, mediaCount = 0;
    bool isPlainS57 = false;
    bool serialRead = false;
    bool isoFileRead = false;
    bool authChecked = false;
    int confidence = 0;
    bool hasDsCertificate = false;
    bool dsCertMatches = false, ihoCertMatches = false, knownDataServer = false, signedByIho = false,
         signedByKnownDs = false, signedByIncludedDs = false, signaturesMissing = false,
         signatureChecksumsBad = false;
    std::map<std::string, S57_OutdatedEntry> outdatedSeen;
    int dsKeyIndex = 0;
    bool hasStructuredPaths = false;
    int baseCellCount = 0;
    // Cells counted as already installed (deselected ones included) and cells deselected by the operator.
    int skippedCells = 0;
    int deselectedCells = 0;
    int listedBaseCells = 0, listedCells = 0;
    int queueLength = 0, queuePosition = 0;
    double progressTimes[2] = {1.0, 1.0};
    double secondsPerCell = 0;
    int timedCells = 0;
    S63_PublicKey dsCertificate;
    std::map<std::string, S63_Cell> cells;
    std::vector<S63_SupportFile> supportFiles;
    S63_BaseListing statusList;

    void Clear();

    // Reads a source folder whole: serial file, certificates, catalogue or loose cells, status list,
    // distributor layouts and authentication.
    int Read(const std::string& path, bool asS57, bool asAIO, bool skipCatalogue);
    // SERIAL.ENC or SERIAL.AIO.
    int ReadSerial(const std::string& path);
    // CATALOG.031 into the cell map; `catalogFolder` must be set.
    int ReadCatalog(const std::string& path);
    // Version data of one cell file and, with `supportNames`, the support files its objects name.
    int ReadCellHeader(const std::string& path, S57_VerifyData* header,
                       std::vector<std::string>* supportNames);

    // Cells of a folder without catalogue (plain S-57), from their headers.
    void ScanCellFolder(const std::string& folder);
    // Authentication step of the medium reader: certificates of the medium, then the cells, scored.
    void Authenticate();
    std::string DataServerName() const;
    std::string ConfidenceText() const;
    void ConfidenceDetails(std::vector<std::string>* lines) const;
    // The entry of the installed-media list that records this set: kind "B" for BASE, "U" for UPDATE.
    S63_BaseEntry MakeBaseEntry() const;
};
