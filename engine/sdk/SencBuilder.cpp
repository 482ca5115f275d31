/*
 * Builds, installs and removes SENC databases, and tells what a given folder holds. Work on a
 * database goes into a hidden folder beside the target, and ReplaceFolder swaps it in once its
 * root catalogue is written, so a failure or stop before that leaves the installed database as it
 * was. A Reporter made from the connection point's sinks carries progress and messages out; where
 * its Progress answer is tested, true ends the call with kStopped. Targets must lie directly in
 * the geodatabase root, which is checked before anything is written.
 */
#include "engine/sdk/SencBuilder.h"

#include "engine/import/Importer.h"
#include "engine/sdk/CallbackPoint.h"
#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SencAttributeFiles.h"
#include "engine/sdk/SencDatabase.h"
#include "engine/sdk/SourceFolder.h"
#include "engine/store/ChartStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace chartsdk {

namespace {

using namespace sdk::gdb::senc;

// Comes to 0x81000016, which is negative as a signed code, so SDKFailed holds for it.
constexpr SDKResult kCrcMismatch = sdkr::kSseBase | 0x16;

// A null text becomes an empty path, which Build and Install refuse as a wrong source or target
// and KeepSource takes as "no storage".
QString PathOf(const SDKString* s) { return s ? NormalisedFolder(sdk::SDKStringToString(*s)) : QString(); }

// A missing folder, another variant type and a null string pointer all give an empty path, so
// callers need just one test.
QString FolderOfAny(const SDKAny* folder)
{
    if (!folder || folder->type != kSDKAnyString || !folder->value.str)
        return {};
    return NormalisedFolder(sdk::SDKStringToString(*folder->value.str));
}

std::string FileName(const QString& path) { return QFileInfo(path).fileName().toStdString(); }
// Drops the last suffix only: "AB123456.000" gives "AB123456", while FileName keeps the whole
// "AB123456.000".
std::string CellName(const QString& path) { return QFileInfo(path).completeBaseName().toStdString(); }

class SencBuilder : public sdk::ComponentImpl<ISENCBuilder, sdk::IConnectionPointContainer> {
public:
    SencBuilder() : point_(new CallbackPoint) {}

    // The output is nulled before the name is compared, so a caller asking for another interface
    // gets null together with kNotFound.
    SDKResult FindConnectionPoint(const SDKInterfaceID& id, sdk::IConnectionPoint** point) override
    {
        if (!point)
            return sdkr::kNullPointer;
        *point = nullptr;
        if (!(id == SDKInterfaceID::Of(ISENCBuilderCallback::kInterfaceName)))
            return sdkr::kNotFound;
        return sdk::HandOver(point_.Get(), point);
    }

    // Leaves the flags at the 0 that Recognise sets; the answer is in `recognised` alone.
    SDKResult IsExchangeSet(const SDKAny* folder, bool* recognised, std::int64_t* flags) override
    {
        return Recognise(folder, recognised, flags, [](const QString& path, std::int64_t&) {
            return !ExchangeSetFolder(path).isEmpty();
        });
    }

    // Both checks run, so a stick with source cells and a ready database gets both flags. One of
    // them is enough for recognition.
    SDKResult IsStick(const SDKAny* folder, bool* recognised, std::int64_t* flags) override
    {
        return Recognise(folder, recognised, flags, [](const QString& path, std::int64_t& found) {
            if (!StickEncRoot(path).isEmpty())
                found |= kStickHasEncRoot;
            if (!StickSencFolder(path).isEmpty())
                found |= kStickHasSencDatabase;
            return found != 0;
        });
    }

    // Writes exactly two characters and no terminating NUL. `code` is left untouched on failure.
    SDKResult GetDataServerCode(const SDKAny* folder, char code[2]) override
    {
        if (!code)
            return sdkr::kNullPointer;
        const QString path = FolderOfAny(folder);
        if (path.isEmpty())
            return sdkr::kWrongArgument;
        const std::string found = DataServerCode(path);
        if (found.size() != 2)
            return sdkr::kNotFound;
        code[0] = found[0];
        code[1] = found[1];
        return sdkr::kOk;
    }

    // The database takes its name from the last part of the target path. A null target therefore
    // gives an empty name, which Build refuses with kWrongArgument.
    SDKResult BuildStickEnc(const SDKString* source, const SDKString* target) override
    {
        Reporter report(point_->Sinks());
        if (report.Progress(kStageProcessStick, 1, 1, 0))
            return sdkr::kStopped;
        const QString to = PathOf(target);
        return Build(report, QFileInfo(to).fileName().toStdString(), PathOf(source), to, EncStorageRoot());
    }

    SDKResult BuildExchangeSetEnc(const SDKString* name, const SDKString* source, const SDKString* target,
                                  const SDKString* encStorageRoot, const SDKString*) override
    {
        Reporter report(point_->Sinks());
        return Build(report, name ? sdk::SDKStringToString(*name) : std::string(), PathOf(source),
                     PathOf(target), PathOf(encStorageRoot));
    }

    // Removes the database's folder under both the ENC storage and the geodatabase root. A folder
    // that does not exist counts as removed, so purging twice succeeds.
    SDKResult Purge(const SDKString* name, const SDKString* encStorageRoot) override
    {
        const std::string db = name ? sdk::SDKStringToString(*name) : std::string();
        // Must come before a path is formed: with an empty name `folder` would be the root itself,
        // and the removal is recursive.
        if (!IsValidDatabaseName(db))
            return sdkr::kWrongArgument;
        bool ok = true;
        const QString storage = PathOf(encStorageRoot);
        for (const QString& root : {storage, GeodatabaseRoot()}) {
            if (root.isEmpty())
                continue;
            const QString folder = QDir(root).filePath(QString::fromStdString(db));
            // The removal stands left of && so that the second root is still handled after the
            // first one failed.
            if (QFileInfo::exists(folder))
                ok = QDir(folder).removeRecursively() && ok;
        }
        return ok ? sdkr::kOk : sdkr::kAccessDenied;
    }

    // Takes over a ready database without converting cells. The source may be the database folder
    // itself or a stick that carries one.
    SDKResult Install(const SDKString* source, const SDKString* target) override
    {
        Reporter report(point_->Sinks());
        const QString from = PathOf(source), to = PathOf(target);
        if (from.isEmpty() || !IsGeodatabaseTarget(to))
            return sdkr::kWrongArgument;
        QString database = from;
        if (!ReadSencDatabase(database))
            database = StickSencFolder(from);
        if (database.isEmpty()) {
            // Tells a damaged database from an absent one: a root catalogue is there but no
            // database could be read, so the code is kWrongFormat instead of kNotFound.
            const bool carriesOne = QFileInfo::exists(QDir(from).filePath(kSencCatalogueFile)) ||
                                    QFileInfo::exists(QDir(from).filePath(QString("INFO/SENC/") + kSencCatalogueFile));
            const SDKResult code = carriesOne ? sdkr::kWrongFormat : sdkr::kNotFound;
            report.Builder(code, {});
            report.MakeSenc(true, carriesOne ? "The SENC database of the source is damaged"
                                             : "The source carries no SENC database");
            return code;
        }
        if (report.Progress(kStageCopySenc, 1, 1, 0))
            return sdkr::kStopped;
        const QString aside = AsideFolder(to, "install");
        std::optional<SencCatalogue> copied;
        // The copy is read back, which parses its catalogue and opens its chart database, so a
        // copy that does not open is not swapped in. A failed CopyFolder leaves `copied` empty and
        // takes the same exit.
        if (CopyFolder(database, aside))
            copied = ReadSencDatabase(aside);
        if (!copied) {
            QDir(aside).removeRecursively();
            report.Builder(sdkr::kWrongFormat, {});
            report.MakeSenc(true, "The SENC database could not be copied from " + database.toStdString());
            return sdkr::kWrongFormat;
        }
        // The installed database goes by its new folder name, so a source named "AIO" installed
        // into ".../AIO2" gets a catalogue that says "AIO2".
        copied->name = QFileInfo(to).fileName().toStdString();
        QString why;
        if (!WriteSencCatalogue(aside, *copied) || !ReplaceFolder(aside, to, &why)) {
            QDir(aside).removeRecursively();
            report.MakeSenc(true, "The SENC database could not be installed: " + why.toStdString());
            return sdkr::kAccessDenied;
        }
        report.Progress(kStageCopySenc, 1, 1, 100);
        report.MakeSenc(false, "SENC database " + copied->name + " installed in " + to.toStdString());
        return sdkr::kOk;
    }

private:
    // The folder checks' frame: no answer before the folder is read, and a refusal of what is not one.
    template <class Examine>
    static SDKResult Recognise(const SDKAny* folder, bool* recognised, std::int64_t* flags, Examine examine)
    {
        if (!recognised || !flags)
            return sdkr::kNullPointer;
        *recognised = false;
        *flags = 0;
        // Both outputs are already false and 0 here, so a refused folder leaves them defined.
        const QString path = FolderOfAny(folder);
        if (path.isEmpty())
            return sdkr::kWrongArgument;
        *recognised = examine(path, *flags);
        return sdkr::kOk;
    }

    // The path shared by both build calls: check the arguments, read the source set, check its
    // files, convert into a folder aside, write the catalogue, swap, then keep the source. The
    // order matters: nothing is written before the checks pass, and the aside folder is removed on
    // each exit between its creation and the swap.
    SDKResult Build(Reporter& report, const std::string& name, const QString& source, const QString& target,
                    const QString& encStorage)
    {
        if (!IsValidDatabaseName(name) || source.isEmpty() || !IsGeodatabaseTarget(target))
            return sdkr::kWrongArgument;
        SourceSet set;
        std::string problem;
        const SDKResult read = ReadSourceSet(source, set, problem);
        const std::int32_t readStage = set.overlay ? kStageReadAioCatalogue : kStageReadSourceCatalogue;
        // Tested before the read result, so a stop asked for here wins over a read error.
        if (report.Progress(readStage, 1, 1, 100))
            return sdkr::kStopped;
        if (read != sdkr::kOk) {
            report.Builder(read, {});
            report.Converter(true, problem);
            return read;
        }

        const std::int32_t checkStage = set.overlay ? kStageProcessAioCatalogue : kStageProcessSourceCatalogue;
        if (report.Progress(checkStage, 1, 1, 0))
            return sdkr::kStopped;
        const std::vector<QString> damaged = CrcMismatches(set);
        // Each damaged file is reported before the build gives up, so one run names the whole
        // list.
        for (const QString& file : damaged)
            report.Builder(kCrcMismatch, CellName(file));
        if (!damaged.empty())
            return kCrcMismatch;
        report.Progress(checkStage, 1, 1, 100);

        const QString aside = AsideFolder(target, "building");
        // Convert holds the chart store in a local pointer, so the store is closed by the time it
        // returns. The removal and the renames below depend on that, since Windows does not move
        // or delete files that are in use.
        const SDKResult converted = Convert(report, set, aside);
        if (converted != sdkr::kOk) {
            QDir(aside).removeRecursively();
            return converted;
        }
        // The notices' texts and pictures go with the database; the charts stand without them.
        if (!CopyAttributeFiles(set.folder, aside))
            report.Converter(false, "warning: some text or picture files could not be kept with the database");
        SencCatalogue catalogue;
        catalogue.name = name;
        catalogue.compiled = QDateTime::currentMSecsSinceEpoch();
        catalogue.dataServer = DataServerCode(source);
        catalogue.cells = static_cast<std::int32_t>(set.cells.size());
        // The last point where a stop is honoured. After the swap the answers of Progress are
        // ignored, because the new database is already in place.
        if (report.Progress(kStageCopySenc, 1, 1, 0)) {
            QDir(aside).removeRecursively();
            return sdkr::kStopped;
        }
        QString why;
        if (!WriteSencCatalogue(aside, catalogue) || !ReplaceFolder(aside, target, &why)) {
            QDir(aside).removeRecursively();
            report.MakeSenc(true, "The SENC database could not be put in place: " + why.toStdString());
            return sdkr::kAccessDenied;
        }
        report.Progress(kStageCopySenc, 1, 1, 100);
        report.MakeSenc(false, "SENC database " + name + " written to " + target.toStdString());
        // Runs after the success message and returns nothing, so a failure here is reported but
        // does not change the result.
        KeepSource(report, set, name, encStorage);
        return sdkr::kOk;
    }

    // Every cell into a new chart database at `folder`; a refused cell fails the whole build.
    static SDKResult Convert(Reporter& report, const SourceSet& set, const QString& folder)
    {
        std::string error;
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, &error);
        if (!store) {
            report.Converter(true, "The SENC database cannot be made: " + error);
            return sdkr::kAccessDenied;
        }
        // Declared after the store it works on, so it is destroyed first.
        ce::Importer importer(*store);
        const auto steps = static_cast<std::int32_t>(set.cells.size());
        bool refused = false;
        // A refused cell does not end the loop, so the user hears about the others too. With three
        // cells and the second refused, all three are tried and the result is kWrongFormat; a stop
        // returns at once.
        for (std::int32_t i = 0; i < steps; ++i) {
            const QString& file = set.cells[static_cast<std::size_t>(i)];
            // Steps count from 1: for 4 cells the first reports 1 of 4 at 0 percent, then 1 of 4
            // at 100.
            if (report.Progress(kStageRunConverter, i + 1, steps, 0))
                return sdkr::kStopped;
            const ce::ImportResult result = importer.ImportCell(file);
            // Only this summary carries the refusal flag; the error and warning lines below go out
            // with false.
            report.Converter(result.Refused(), result.Summary());
            for (const std::string& error : result.errors)
                report.Converter(false, FileName(file) + ": error: " + error);
            for (const std::string& warning : result.warnings)
                report.Converter(false, FileName(file) + ": warning: " + warning);
            if (result.Refused()) {
                report.Builder(sdkr::kWrongFormat, CellName(file));
                refused = true;
            }
            report.Progress(kStageRunConverter, i + 1, steps, 100);
        }
        return refused ? sdkr::kWrongFormat : sdkr::kOk;
    }

    // The source cells go to the ENC storage under the database's name; the build stands without them.
    static void KeepSource(Reporter& report, const SourceSet& set, const std::string& name, const QString& storage)
    {
        if (storage.isEmpty())
            return;
        report.Progress(kStageUpdateInternalEnc, 1, 1, 0);
        const QString target = QDir(storage).filePath(QString::fromStdString(name));
        const QString aside = AsideFolder(target, "storing");
        QString why;
        // Copies the whole source folder, not just the listed cells. An earlier copy under the
        // same name stays until the new one is complete.
        if (!CopyFolder(set.folder, aside) || !ReplaceFolder(aside, target, &why)) {
            // Needed for a copy that broke off half way; after a failed ReplaceFolder the folder
            // is already gone and this does nothing.
            QDir(aside).removeRecursively();
            report.MakeSenc(true, "The source cells could not be kept in the ENC storage " + storage.toStdString());
        }
        report.Progress(kStageUpdateInternalEnc, 1, 1, 100);
    }

    sdk::SDKRefPtr<CallbackPoint> point_;
};

} // namespace

// Compares the target's parent with the root after cleaning both paths. "<root>/AIO" passes, while
// "<root>/x/AIO", the root itself and relative paths fail. Install and Build replace the folder at
// this path, so they must ask here first.
bool IsGeodatabaseTarget(const QString& target)
{
    const QString root = GeodatabaseRoot();
    if (root.isEmpty() || target.isEmpty())
        return false;
    const QFileInfo info(target);
    return info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QFileInfo(root).absoluteFilePath()) &&
           IsValidDatabaseName(info.fileName().toStdString());
}

// The class implements two interfaces; the cast settles through which one the component pointer is
// taken.
sdk::ISDKComponent* NewSencBuilder() { return static_cast<ISENCBuilder*>(new SencBuilder); }

} // namespace chartsdk
