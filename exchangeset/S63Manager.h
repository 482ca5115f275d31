// The exchange-set manager: the medium being read, the certificate store's keys and the working state.
#pragma once

#include "exchangeset/S63MediaListing.h"
#include "exchangeset/S63Records.h"
#include "platform/win/PrivateFolder.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ImportReporter;
class QWidget;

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
    // Hands the loader's dialog colours (the first 20 of the list) to the folder tree; a shorter list or no
    // tree changes nothing.
    static void SetPalette(QWidget* folderTree, const std::vector<std::uint32_t>& colours);
    // Hands the display fonts to the folder tree: its entries in the small one, its column header in the
    // large one. False without a tree.
    bool SetFolderTreeFonts(QWidget* folderTree) const;

    // Certificate store.
    int LoadCertificate(const std::string& name);
    int LoadCertificates(std::string& errors);
    // S63SYS/CERT under the program folder.
    static std::string CertificateFolder();

    // Contents of chart databases and the list of cells seen newer than installed.
    int ReadDatabaseContents(const std::string& database, std::map<std::string, S57_VerifyData>& map,
                             ImportReporter* thread);
    int LoadContentsList(const std::string& database, std::map<std::string, S57_VerifyData>& map);
    int SaveContentsList(const std::string& database, const std::map<std::string, S57_VerifyData>& map);
    int RemoveCellFromContents(const std::string& database, const std::string& cell);
    int LoadOutdatedList();
    int SaveOutdatedList();
    // After a plain S-57 load: the cells seen on the source against those now installed in DatabaseName;
    // the cells seen newer than installed go on the outdated list, which is saved. 0, 4 for another kind of
    // load, a negative code of reading the database or saving the list, -3.
    int UpdateOutdatedList();
    bool IsCellOutdated(const std::string& database, const std::string& cell) const;
    // "S63SYS/<name without its parentheses> contents.csv" under the program folder; empty for a name that is
    // not in parentheses or would leave the folder.
    static std::string ContentsListPath(const std::string& database);
    static std::string OutdatedListPath();

    // Number of installed bases of a data server.
    int CountInstalledBases(const std::string& dataServerCode) const;

    // ---- import of one source (queue of cells, one temporary exchange set per cell) ----

    // Starts a source: describes it, checks the required BASE media, reads the installed contents and builds
    // the queue. 0, -35, -63, -3 or a negative result of CopyProductsFile or StartS57Set.
    int StartExchangeSet(ImportReporter* thread, S63_CD* medium, int mediaIndex, bool continuation);
    int StartS57Set(ImportReporter* thread);
    // Prepares the next queued cell in WorkFolder: 0 ready for import, 3 finished, negative for a failed cell
    // (-40 stops the source).
    int PrepareNextCell(S63_CD* medium);
    int PrepareNextS57Cell();
    // CATALOG.031 of the one-cell set in WorkFolder. 0, -1, -3.
    int WriteCatalog();
    // Empties the queue and removes the temporary exchange set. 0 or -56.
    int CleanupImport();
    // The folder in which each load makes its own work folder: S63SYS/Work in the program folder, private
    // to the user.
    static std::string WorkFoldersRoot();
    // A fresh private work folder for the set being started, held while the load uses it; the previous one
    // is removed first. 0, or -40 when none can be made.
    int MakeWorkFolder();
    // Removes the work folder without following links and gives up its hold. 0 or -56.
    int RemoveWorkFolder();
    // What an interrupted load left behind: work folders that no load holds, and in the installed
    // databases the importer's staging copies and the cell logs of cells it never finished.
    static void RemoveLeftovers();
    // S-58 sequence check of a new cell file against the present state (either may be null).
    static int CheckUpdateSequence(const S57_VerifyData* present, const S57_VerifyData* incoming);

    // Removes cells (eight-character names) from a chart database: their objects, stored files, import log
    // and registered updates. 0 also when the database or its store is missing; -2, -3.
    int DeleteCells(const std::string& database, const std::vector<std::string>& cells);

    // The first installed database whose last import was never finalised (its updating marker names it).
    // 0 also when none was found; -1 when no database is installed; -3.
    static int CheckUnfinalizedDatabases(bool& found, std::string& name, std::string& folder);

    // Lines of the load log that describe the job (appended to `lines`).
    void DescribeImportJob(std::vector<std::string>& lines) const;
    // Copies SERIAL.ENC and INFO/PRODUCTS.TXT of the medium under S63SYS/Products/<code>. 0, 4, -35, -1, -3.
    int CopyProductsFile();
    // The BASE media required by the medium's INFO/STATUS.LST that are not installed; true when none.
    bool CheckRequiredBases(const S63_CD& own, std::vector<std::string>& missing) const;
    // The same for a multi-media set, from the listing's INFO/STATUS.LST.
    bool CheckRequiredBasesForMedia(const S63_MediaListing& listing, std::vector<std::string>& missing) const;
    // The products of the media listing against the installed cells of a database (see CountNewProducts).
    bool CountNewProducts(int& newCells, int& updatedCells, int& cancelledCells,
                          std::map<std::string, S57_VerifyData> installed);
    // Enters a medium into the installed-media list and saves it: 0, 4 when a later entry exists, -1, -3 or
    // a code of SaveBases.
    int RegisterBase(const S63_BaseEntry& entry);
    // The installed-media list from and to BasesFilePath (made empty when missing): 0, -2, -3, -11 (no
    // S63SYS folder), -57.
    int LoadBases();
    int SaveBases();
    static std::string BasesFilePath();

    void Log(const std::string& text, int a = 0, int b = 0) const;
    void LogFile(const std::string& text, bool stamped, bool indented = false) const;
    void ReplaceLastLog(const std::string& text) const;

    std::function<void(const std::string& text, int a, int b)> OnLog;
    std::function<void(const std::string& text, bool stamped, bool indented)> OnLogFile;
    std::function<void(const std::string& text)> OnReplaceLastLog;
    // Yes/No questions of a load (a system-modal box by default); true for Yes.
    std::function<bool(const std::string& text)> askYesNo;
    ImportReporter* LoadingThread = nullptr;
    std::vector<S63_Cell*> CellQueue;
    std::size_t NextCell = 0;
    std::int32_t CellsToLoad = 0;
    std::int32_t CellCounter = 0;
    double RemainingTime = 0;
    double LastCellTime = 0;
    double AverageCellTime = 0;
    std::int32_t TimedCells = 0;
    bool IncludedCertificateAnswered = false;
    std::string WorkFolder;
    std::string DatabaseName;
    std::string TargetDatabase = "(S57)";
    std::string DatabaseFolder;
    std::string SourceDescription;
    std::map<std::string, S57_OutdatedEntry> SeenCells;

    // The cells installed in the target database.
    std::map<std::string, S57_VerifyData> contents;
    std::array<QFont, 3> treeFonts;
    S63_CD medium;
    // The multi-media set read last; `listingRead` says the source in hand is one.
    S63_MediaListing mediaListing;
    S63_Cell currentCell;
    // The cell prepared last and the last imported cell, compared by the update-sequence checks.
    S57_VerifyData cellVersions[2];
    // The simple verifier was active when the current set started.
    bool simpleVerifierActive = false;

private:
    bool AskYesNo(const std::string& text) const;
    // "Confidence is ..." and the details of the medium, filed.
    void LogConfidence(const S63_CD& m) const;
    // Steps shared by the preparation of S-63 and plain cells.
    void AdvanceTiming();
    // The timing of a source being started, from its first cell.
    void ResetTiming();
    // A count of skipped cells, in the load log and the window.
    void LogSkipped(const char* format, int count) const;
    // Empties WorkFolder and takes the next queued cell into currentCell: 0, 3 at the end of the queue, -40.
    int TakeQueuedCell(S63_Cell*& queued);
    void TakeNamedSupportFiles(S63_CD& m, const std::vector<std::string>& names);
    // The program's own S-58 check of the header against its predecessor, with its log lines.
    int CheckCellSequence(const S57_VerifyData& header, bool plainS57);
    // The cell's support files, and after the last queued cell the medium's remaining ones. 0 or -46.
    int CopySupportFiles(S63_CD& m);
    int CopyCellSupportFile(const S63_SupportFile& file);
    int FinishPreparation(int result, int check);
    // The steps around a cell's own preparation (`prepare` gives 0 to go on, or the result): the timing, the
    // queue, the support files, the catalogue and the count.
    int PrepareQueuedCell(S63_CD& m, const std::function<int(S63_Cell& queued, int& check)>& prepare);
    FolderHold workFolderHold_;
    // Taken by the window's readers of the outdated list and by the loading thread when it replaces it.
    mutable std::mutex outdatedLock_;

public:
    std::vector<std::string>* processingLog = nullptr;
    std::vector<S63_PublicKey> keys;
    S63_BaseListing bases;
    std::map<std::string, S57_OutdatedEntry> outdated;
};

// The one manager of the program; null until the chart loader builds it.
extern S63Manager* g_s63Manager;

// Texts of the S-58 check codes; "Uknown error" for any other code.
std::string S58CheckText(int code);

// The user's named S-57 databases, "(S57 Baltic)" listed as Baltic: 0, -1 when no database is installed,
// -2 without a list, -3.
int ListChartDatabases(std::vector<std::string>* names);
