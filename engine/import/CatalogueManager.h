// The import engine of a chart database: imports the cells of an exchange-set folder one by one into a named
// database, reporting each cell's stages, messages and result to an event sink that may skip a cell or stop
// the import, and finalises the database afterwards.
#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace ce {

// Message types of OnMessage.
constexpr int kCatMessageCellStart = 1;
constexpr int kCatMessageErrors = 2;
constexpr int kCatMessageWarnings = 8;
constexpr int kCatMessageFinalizeProgress = 32;
// Answers to an errors or warnings message.
constexpr int kCatAnswerContinue = 0;
constexpr int kCatAnswerSkip = 1;
constexpr int kCatAnswerStop = 2;
// Result flags of OnCellDone.
constexpr std::uint32_t kCatCellNotLoaded = 0x10000000u;
constexpr std::uint32_t kCatCellLoaded = 0x20000000u;
constexpr std::uint32_t kCatCellWarnings = 0x40000000u;
constexpr std::uint32_t kCatCellErrors = 0x80000000u;
// The import was cancelled through Abort.
constexpr HRESULT kCatImportCancelled = static_cast<HRESULT>(0x800704C7u);

struct CatalogueManagerEvents {
    virtual ~CatalogueManagerEvents() = default;
    // "verifying" or "compiling" for the cell in work.
    virtual void OnStage(const std::string& stage) = 0;
    // A cell starts (type 1), a cell's errors (2) or warnings (8) with the proposed answer, or finalisation
    // progress (32, the percent as text).
    virtual void OnMessage(int type, const std::string& cell, const std::string& text, int* answer) = 0;
    virtual void OnCellDone(const std::string& cell, std::uint32_t flags) = 0;
};

class CatalogueManager {
public:
    HRESULT SetDatabaseName(const std::string& name);
    HRESULT SetImportDate(double date);
    HRESULT SetKeyAttributeName(const std::string& name);
    HRESULT SetOption(int option, std::int32_t value);
    // Starts a loading session.
    HRESULT Start();
    // Imports every cell of the folder into the named database, installing the database when it is new.
    // S_OK; E_INVALIDARG when no database is named, the folder is missing or a cell's errors stopped the
    // import; kCatImportCancelled after Abort; E_FAIL when the database cannot be made or opened (the
    // reason in LastError()).
    HRESULT ImportFolder(const QString& folder);
    // Cancels a running import after its current cell; any thread.
    HRESULT Abort();
    // Finalises the named database (statistics of its tables; a full finalisation also compacts the file).
    // S_FALSE when the database does not exist (no cell reached it); E_FAIL with LastError() when it cannot
    // be opened or finalised.
    HRESULT Finalize(bool full);
    // Why the last ImportFolder or Finalize failed with E_FAIL.
    const std::string& LastError() const { return lastError_; }

    void Advise(CatalogueManagerEvents* sink) { sink_ = sink; }
    void Unadvise() { sink_ = nullptr; }

    const std::string& DatabaseName() const { return database_; }
    double ImportDate() const { return importDate_; }
    std::int32_t Option(int option) const;

private:
    // The folder of the named database, installing it under the databases root when it is new.
    QString DatabaseFolder(bool create) const;

    std::string database_;
    std::string keyAttribute_;
    double importDate_ = 0;
    std::map<int, std::int32_t> options_;
    std::atomic<bool> abort_{false};
    CatalogueManagerEvents* sink_ = nullptr;
    std::string lastError_;
};

} // namespace ce
