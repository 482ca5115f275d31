// Importing exchange-set folders cell by cell with events, and finalising databases.
#include "engine/import/CatalogueManager.h"

#include "engine/import/Importer.h"
#include "engine/import/S63CellCipher.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace ce {

namespace {

// The heading comes first and each line follows a break of its own, with none at the end:
// "Warnings" with two entries gives three lines.
std::string Lines(const char* heading, const std::vector<std::string>& lines)
{
    std::string text = heading;
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

// A folder name for a database name: letters, digits, blanks and a few signs; others become '_'.
QString FolderName(const std::string& name)
{
    QString folder;
    for (char c : name) {
        // The test goes by char, so a letter stored in several bytes gives one '_' for each. A
        // slash, backslash or dot is replaced too, which keeps the name a single folder under the
        // databases root.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '-' || c == '(' || c == ')' || c == '+';
        folder += plain ? QChar(c) : QChar('_');
    }
    return folder;
}

} // namespace

HRESULT CatalogueManager::SetDatabaseName(const std::string& name)
{
    if (name.empty())
        return E_INVALIDARG;
    database_ = name;
    return S_OK;
}

HRESULT CatalogueManager::SetImportDate(double date)
{
    importDate_ = date;
    return S_OK;
}

HRESULT CatalogueManager::SetKeyAttributeName(const std::string& name)
{
    keyAttribute_ = name;
    return S_OK;
}

HRESULT CatalogueManager::SetOption(int option, std::int32_t value)
{
    options_[option] = value;
    return S_OK;
}

// An option that was not set reads as 0, the same as one set to 0.
std::int32_t CatalogueManager::Option(int option) const
{
    const auto it = options_.find(option);
    return it == options_.end() ? 0 : it->second;
}

HRESULT CatalogueManager::Start()
{
    abort_ = false;
    return S_OK;
}

HRESULT CatalogueManager::Abort()
{
    abort_ = true;
    return S_OK;
}

QString CatalogueManager::DatabaseFolder(bool create) const
{
    // A registered name keeps the folder it was installed with, wherever that is; a folder name is
    // built only for a new one.
    if (const auto installed = DatabaseRegistry::Find(database_))
        return installed->folder;
    if (!create)
        return {};
    const QString folder = DatabaseRegistry::DatabasesRoot() + FolderName(database_);
    // The folder is made before the name is registered, so a failed mkpath leaves no entry
    // pointing to it. The empty string tells the caller of either failure.
    if (!QDir().mkpath(folder) || !DatabaseRegistry::Install(database_, folder, 1))
        return {};
    return folder;
}

HRESULT CatalogueManager::ImportFolder(const QString& folder)
{
    if (database_.empty() || !QFileInfo(folder).isDir())
        return E_INVALIDARG;
    // An Abort from before this call is forgotten; only one made while the folder is being
    // imported counts.
    abort_ = false;
    lastError_.clear();
    const QString target = DatabaseFolder(true);
    if (target.isEmpty()) {
        lastError_ = "cannot make the chart database " + database_;
        return E_FAIL;
    }
    std::unique_ptr<ChartStore> store = ChartStore::Open(target, true, &lastError_);
    if (!store)
        return E_FAIL;
    Importer importer(*store);
    HRESULT hr = S_OK;
    for (const QString& file : Importer::CellFiles(folder)) {
        if (abort_)
            return kCatImportCancelled;
        // The file name without its last suffix, in capitals: ab123456.000 gives AB123456.
        const std::string cell = QFileInfo(file).completeBaseName().toUpper().toStdString();
        int answer = kCatAnswerContinue;
        if (sink_)
            sink_->OnMessage(kCatMessageCellStart, cell, "", &answer);
        if (sink_)
            sink_->OnStage("verifying");
        // Errors and warnings of the cell go to the sink before anything is stored.
        bool stop = false;
        // Handed to ImportCell, which puts the pending result to it; the return value says whether
        // the cell may go on. A bool cannot tell Skip from Stop, so a Stop is carried out through
        // `stop`, which the loop reads after the cell is reported. Without a sink each cell is
        // accepted.
        const auto review = [&](const ImportResult& pending) {
            if (!sink_)
                return true;
            int reply = kCatAnswerContinue;
            // At most one of these messages is sent per review: refusals come before errors and
            // errors before warnings, with the warnings added below the graver lines.
            if (pending.status == ImportResult::Status::ImportedWithoutUpdates) {
                std::vector<std::string> lines = pending.refusals;
                lines.insert(lines.end(), pending.warnings.begin(), pending.warnings.end());
                // The file asked for refused is the file not loaded: critical, skipped unless answered
                // otherwise. Refused updates lying beside an imported base only hold the cell back.
                const bool critical = pending.FileRefused();
                if (critical)
                    reply = kCatAnswerSkip;
                sink_->OnMessage(kCatMessageErrors, cell,
                                 Lines(critical ? "Critical Errors" : "Non critical errors", lines), &reply);
            } else if (!pending.errors.empty()) {
                std::vector<std::string> lines = pending.errors;
                lines.insert(lines.end(), pending.warnings.begin(), pending.warnings.end());
                sink_->OnMessage(kCatMessageErrors, cell, Lines("Non critical errors", lines), &reply);
            } else if (!pending.warnings.empty()) {
                sink_->OnMessage(kCatMessageWarnings, cell, Lines("Warnings", pending.warnings), &reply);
            }
            if (reply == kCatAnswerStop)
                stop = true;
            if (reply != kCatAnswerContinue)
                return false;
            sink_->OnStage("compiling");
            return true;
        };
        // An encrypted cell is read from a decrypted copy of it, made beside it where that can be (the
        // loader's private work folder) so that nothing decrypted outlives the load.
        std::optional<QTemporaryDir> plainFolder;
        // The path ImportCell reads: the file itself, its decrypted copy, or empty when decryption
        // failed. plainFolder is local to the loop pass, so QTemporaryDir removes the copy before
        // the next cell.
        QString plain = file;
        std::string decryptionError;
        if (IsEncryptedCellFile(file)) {
            plainFolder.emplace(QDir(folder).filePath(QStringLiteral(".plain-XXXXXX")));
            // Where the import folder cannot take a new folder, for instance because it is
            // read-only, one in the system's temporary folder is used.
            if (!plainFolder->isValid())
                plainFolder.emplace();
            plain = plainFolder->filePath(QFileInfo(file).fileName());
            if (!plainFolder->isValid() || !DecryptCellFile(file, plain, &decryptionError))
                plain.clear();
        }
        ImportResult result;
        if (plain.isEmpty()) {
            result.file = file;
            result.cell = cell;
            result.error = decryptionError.empty() ? std::string("cannot decrypt the cell") : decryptionError;
        } else {
            result = importer.ImportCell(plain, review);
            // The importer saw the path of the copy; the result is set back to the file of the
            // exchange set.
            result.file = file;
        }
        std::uint32_t flags = 0;
        // The text "skipped" is compared as it stands, so it has to match the importer's wording,
        // or a cell the sink chose to skip would be reported to it again as a critical error.
        if (result.FileRefused()) {
            // A refusal the review already told (a refused update imported past) is not told twice.
            if (result.Refused() && !stop && result.error != "skipped" && sink_) {
                // Only a Stop changes anything here: the cell is already refused, so Continue
                // cannot load it.
                int reply = kCatAnswerSkip;
                sink_->OnMessage(kCatMessageErrors, cell, Lines("Critical Errors", {result.error}), &reply);
                stop = reply == kCatAnswerStop;
            }
            flags = kCatCellNotLoaded;
        } else if (result.status == ImportResult::Status::ImportedWithoutUpdates || !result.errors.empty()) {
            // Errors outrank warnings: a loaded cell with both is flagged kCatCellErrors and not
            // kCatCellWarnings.
            flags = kCatCellLoaded | kCatCellErrors;
        } else if (!result.warnings.empty()) {
            flags = kCatCellLoaded | kCatCellWarnings;
        } else {
            flags = kCatCellLoaded;
        }
        // Sent before the stop is acted on, so the cell that stops the import is reported as well.
        if (sink_)
            sink_->OnCellDone(cell, flags);
        if (stop) {
            hr = E_INVALIDARG;
            break;
        }
    }
    return hr;
}

HRESULT CatalogueManager::Finalize(bool full)
{
    lastError_.clear();
    if (database_.empty())
        return E_INVALIDARG;
    // A database that no cell ever reached (every cell refused) has nothing to finalise.
    const QString folder = DatabaseFolder(false);
    // An empty folder means the name is not registered; with `false` above, asking for it does not
    // install it.
    if (folder.isEmpty())
        return S_FALSE;
    std::unique_ptr<ChartStore> store = ChartStore::Open(folder, false, &lastError_);
    if (!store)
        return E_FAIL;
    const auto progress = [this](int percent) {
        int answer = 0;
        if (sink_)
            sink_->OnMessage(kCatMessageFinalizeProgress, "", std::to_string(percent), &answer);
    };
    // Only 0 and 100 are reported. When the store fails in between, the 100 is not sent and the
    // reason is left to LastError().
    progress(0);
    if (!store->Finalize(full, &lastError_))
        return E_FAIL;
    progress(100);
    return S_OK;
}

} // namespace ce
