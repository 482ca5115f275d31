// The user data backup archive: user objects as raw record images in "corviv.dat", zipped. The export walks
// the store and writes the selected objects; the import reads and checks the whole data file before it
// stores anything, so that a damaged archive leaves the store as it was.
#include "routes/UserDataArchive.h"

#include "common/GeoTexts.h"
#include "common/ProgramFolderFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "routes/ArchiveDataFile.h"
#include "routes/ArchiveObjectInsert.h"
#include "routes/ArchiveZip.h"
#include "routes/UserDataImportRules.h"
#include "routes/UserDataState.h"
#include "settings/TranslatedMessage.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserPointStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

constexpr int kSecondsPerDay = 86400;

// Creates the folder on each call, so callers can write to the path at once.
QString TempPath(const char* name)
{
    MakeProgramSubfolder("Temp");
    return ProgramFolderFile("Temp/") + QString::fromLatin1(name);
}

// Both work files go at the start of every call.
void RemoveWorkFiles()
{
    QFile::remove(TempPath(kArchiveDataName));
    QFile::remove(TempPath(kArchiveZipName));
}

bool IsZipName(const std::string& path)
{
    return path.find(".zip") != std::string::npos || path.find(".ZIP") != std::string::npos;
}

// The limited area of the data page: north, south, east, west in the store's units.
bool InsideDataArea(const UserObjectRecord& r)
{
    // Only the object's first position is tested, and the limits themselves count as inside. A
    // long track is thus taken or left as a whole by where it begins.
    const std::int32_t lat = r.firstLat;
    const std::int32_t lon = r.firstLon;
    return lat <= cursorModes.DataAreaBounds[0] && lat >= cursorModes.DataAreaBounds[1] &&
           lon <= cursorModes.DataAreaBounds[2] && lon >= cursorModes.DataAreaBounds[3];
}

std::uint32_t DayStart(double date)
{
    // A time before the epoch becomes 0; cast to unsigned it would turn into a far future time and
    // shut out every object.
    const std::time_t t = DateToTimeT(date);
    return t < 0 ? 0u : static_cast<std::uint32_t>(t);
}

bool KindTaken(int kind, const UserDataFlags& flags)
{
    // Several drawing kinds share the one lines flag. Target tracks and unknown kinds fall to the
    // default and are not taken.
    switch (kind) {
    case kObjTrack:
        return flags.tracks;
    case kObjRoute:
        return flags.routes;
    case kObjSymbol:
        return flags.symbols;
    case kObjLine:
    case kObjCircle:
    case kObjRectangle:
    case kObjReceived8:
    case kObjReceived9:
    case kObjWaypointMark:
        return flags.lines;
    default:
        return false;
    }
}

void CountObject(int kind)
{
    // Whatever is not a track, route or symbol counts as a line, so callers must have passed the
    // kind through KindTaken first.
    if (kind == kObjTrack)
        ++UserData.UserImport.ImportState.tracks;
    else if (kind == kObjRoute)
        ++UserData.UserImport.ImportState.routes;
    else if (kind == kObjSymbol)
        ++UserData.UserImport.ImportState.symbols;
    else
        ++UserData.UserImport.ImportState.lines;
}

// ---- Export -------------------------------------------------------------------------------------------

std::vector<UserObjectRecord> StoredObjects()
{
    // A snapshot of the whole store: callers delete and rewrite records while going through the
    // result, which would be risky during a live walk by key.
    std::vector<UserObjectRecord> objects;
    UserObjectRecord r{};
    for (std::int16_t s = UserIsam.FirstRecord(kObjectByKindId, &r); s == kIsamOk;
         s = UserIsam.NextRecord(kObjectByKindId, &r))
        objects.push_back(r);
    return objects;
}

// Points numbered 1, 2, 3 ... without a gap.
int CountRoutePoints(std::int32_t id)
{
    int n = 0;
    ObjectPointRecord p{};
    // Stops at the first missing number: points 1, 2 and 4 give 2. The limit keeps the result
    // within the 16-bit count of the record.
    while (n < 65535 && ReadUserPoint(id, n + 1, &p))
        ++n;
    return n;
}

std::vector<UserObjectRecord> RouteIndexLines(const std::vector<UserObjectRecord>& objects, std::int32_t id)
{
    std::vector<UserObjectRecord> lines;
    for (const UserObjectRecord& r : objects)
        if (r.kind == kObjWaypointMark && r.time == static_cast<std::uint32_t>(id))
            lines.push_back(r);
    return lines;
}

void MarkForTransfer(UserObjectRecord& r)
{
    // Works on a fresh copy of the stored record, and the caller's copy takes the new type only
    // when the rewrite succeeded, so both stay in step.
    UserObjectRecord stored{};
    if (r.type == kReplicatedRouteType || !DbObj.ReadObject(r.kind, r.id, &stored))
        return;
    stored.type = kReplicatedRouteType;
    if (UserIsam.ReWriteRecord(kObjectFile, &stored) == kIsamOk)
        r.type = kReplicatedRouteType;
}

bool InTimeWindow(std::uint32_t time, std::uint32_t from, std::uint32_t to, std::uint32_t after)
{
    // A closed period or an open-ended one, either suffices: with 100 to 200 and after 500, the
    // times 150 and 600 pass and 300 does not.
    return (time >= from && time <= to) || time >= after;
}

bool SelectedByDisplay(const UserObjectRecord& r)
{
    const std::uint32_t time = r.time;
    switch (r.kind) {
    case kObjTrack: {
        const TSetupParameters& s = SetupParameters;
        // One day is added so that the whole of the last chosen day is included.
        const std::uint32_t to = DayStart(s.trk_sel_to) + kSecondsPerDay;
        // A track picked by hand passes whatever its time.
        return DbObj.IsTrackSelected(r.id) ||
               InTimeWindow(time, DayStart(s.trk_sel_from), to, DayStart(s.trk_sel_after));
    }
    case kObjRoute:
        // By display, only the current route goes, and none when there is no current route.
        return CurrentRoute != nullptr && r.id == static_cast<std::int32_t>(CurrentRoute->id);
    default: {
        const UserObjectFilterState& f = UserDrawing.UserObjectFilter;
        if (!f.SelectionActive)
            return true;
        // The last decimal digit of the type is the colour, so type 23 has colour 3.
        const int colour = r.type % 10;
        return (f.ColourMask & ColourMaskBit(colour)) != 0 &&
               InTimeWindow(time, f.FilterTimeFrom, f.FilterTimeTo, f.FilterTimeAfter);
    }
    }
}

bool SelectedByDate(const UserObjectRecord& r, const UserDataFlags& flags)
{
    // In a transfer the mark on a route decides and its date plays no part; everything else goes
    // by the copy date.
    if (flags.transfer && r.kind == kObjRoute)
        return r.type == kReplicatedRouteType;
    return r.time >= DayStart(SetupParameters.copy_after);
}

// The block of one selected object, read from the store; false when it is not written (a track of fewer
// than two points).
bool BuildBlock(const std::vector<UserObjectRecord>& objects, const UserObjectRecord& r, ArchiveBlock& block)
{
    block.object = r;
    if (r.kind == kObjRoute) {
        const int count = CountRoutePoints(r.id);
        // The count is taken from the points actually found, and must be set before the point
        // block below sizes its lists by it.
        block.object.count = static_cast<std::uint16_t>(count);
        // Lifts the time above the limit in the archive's copy alone; the stored route keeps its
        // own time.
        if (block.object.time <= kNewFormatRouteTime)
            block.object.time = kNewFormatRouteTime + 1;
        block.newFormat = true;
        block.indexLines = RouteIndexLines(objects, r.id);
    }
    if (r.kind >= kObjTrack && r.kind <= kObjTargetTrack) {
        std::vector<ObjectPointRecord> stored = ReadUserPoints(r.id);
        if (r.kind == kObjTrack && stored.size() < 2)
            return false;
        // The block must hold exactly as many points as its record states. Surplus points are
        // dropped, and a count of 5 with 3 stored gives those 3 followed by the third twice more.
        const std::size_t count = block.object.count;
        for (const ObjectPointRecord& p : stored)
            if (block.points.size() < count && p.number >= 1)
                block.points.push_back(p);
        const std::size_t real = block.points.size();
        // A stored object with fewer points than it counts repeats its last point, with no note.
        const ObjectPointRecord last = block.points.empty() ? ObjectPointRecord{} : block.points.back();
        block.points.resize(count, last);
        if (block.newFormat) {
            // Notes are read for the real points only; the entries of the repeated ones stay
            // empty.
            block.pointNotes.resize(count);
            for (std::size_t i = 0; i < real; ++i)
                block.pointNotes[i] = DbObj.ReadObjectNotes(r.id, block.points[i].number);
        }
    }
    // Routes carry a note per point, while other objects have a single one under number 0.
    if (!block.newFormat)
        block.objectNote = DbObj.ReadObjectNotes(r.id, 0);
    return true;
}

QString LongDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::LongFormat);
}

QDate DayCountDate(double date)
{
    // Day 0 is 30 December 1899, and the fraction is the time of day: 2.75 gives 1 January 1900.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
}

std::string DayMonthYear(const QDate& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d-%d", d.day(), d.month(), d.year());
    return text;
}

// The period of a selection, when selecting by display, and its colours; always a line end.
std::string WriteSelectionRange(bool show, double from, double to, double after, unsigned colours)
{
    std::string text;
    // Bit 0 is red, bit 1 blue and so on, so a mask of 5 adds ",red,green".
    if (show) {
        text += DayMonthYear(DayCountDate(from)) + "->" + DayMonthYear(DayCountDate(to));
        text += "+" + DayMonthYear(DayCountDate(after));
        const char* names[] = {",red", ",blue", ",green", ",yellow", ",violet", ",black"};
        for (int bit = 0; bit < 6; ++bit)
            if (colours & (1u << bit))
                text += names[bit];
    }
    return text + "\n";
}

std::string FormatLimit(std::int32_t angle, bool longitude)
{
    char text[kGeoTextSize];
    return FormatLatLon(angle, text, longitude);
}

// The text file beside the target that says what the archive holds.
void WriteSummary(const QString& target, const UserDataFlags& flags, int routesWritten)
{
    // Swaps the last three characters of the name, so "a.zip" gets "a.txt" beside it. The target
    // must therefore end in a three-letter extension.
    const QString summary = target.left(target.size() - 3) + QStringLiteral("txt");
    const TSetupParameters& s = SetupParameters;
    std::string text =
        "Skarvon backup " + ToCp1252(LongDate(QDate::currentDate())) + ": \n--> " + ToCp1252(summary) + "\n";
    if (flags.area) {
        text += FormatLimit(cursorModes.DataAreaBounds[1], false) + " - " +
                FormatLimit(cursorModes.DataAreaBounds[0], false) + "\n";
        text += FormatLimit(cursorModes.DataAreaBounds[3], true) + " - " +
                FormatLimit(cursorModes.DataAreaBounds[2], true) + "\n";
    }
    if (!flags.byDisplay)
        text += "\nAll after " + ToCp1252(LongDate(DayCountDate(s.copy_after))) + "\n\n";
    char line[96];
    if (flags.routes) {
        // The name appears only when exactly one route was written by display. It is cut at 30
        // characters so that the line fits its buffer.
        if (flags.byDisplay && routesWritten == 1 && CurrentRoute != nullptr)
            std::snprintf(line, sizeof line, "1 route %.30s\n", CurrentRoute->name);
        else
            std::snprintf(line, sizeof line, "%d routes\n", UserData.UserImport.ImportState.routes);
        text += line;
    }
    // Keeps the six colours that have a name in the summary.
    const unsigned objectColours = UserDrawing.UserObjectFilter.ColourMask & 63u;
    if (flags.tracks) {
        std::snprintf(line, sizeof line, "%d tracks, ", UserData.UserImport.ImportState.tracks);
        text +=
            line + WriteSelectionRange(flags.byDisplay, s.trk_sel_from, s.trk_sel_to, s.trk_sel_after, 63u);
    }
    if (flags.symbols) {
        std::snprintf(line, sizeof line, "%d symbols, ", UserData.UserImport.ImportState.symbols);
        text += line + WriteSelectionRange(flags.byDisplay, s.obj_sel_from, s.obj_sel_to, s.obj_sel_after,
                                           objectColours);
    }
    if (flags.lines) {
        std::snprintf(line, sizeof line, "%d lines, ", UserData.UserImport.ImportState.lines);
        text += line + WriteSelectionRange(flags.byDisplay, s.obj_sel_from, s.obj_sel_to, s.obj_sel_after,
                                           objectColours);
    }
    text.push_back('\0');
    WriteFileAtomically(summary, text);
    // From here on UserFilePath names the summary and no longer the archive, so a caller that
    // needs the archive's path must keep it elsewhere, as SaveTransferData does in RouteFilePath.
    UserData.UserFilePath = summary.toStdString();
}

// Copies the built archive onto the target, aside first so that an old target survives a failed copy.
bool PlaceArchive(const QString& built, const QString& target)
{
    const QString aside = target + QStringLiteral(".part");
    // QFile::copy refuses an existing file, so a leftover from an earlier run has to go first.
    QFile::remove(aside);
    if (!QFile::copy(built, aside))
        return false;
    std::error_code error;
    // The copy lies in the target's own folder, so this is a rename within one volume that
    // replaces an old target in one step.
    std::filesystem::rename(QFile::encodeName(aside).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error) {
        QFile::remove(aside);
        return false;
    }
    return true;
}

bool ConfirmOverwrite(const QString& target)
{
    const QString text = FromCp1252(LanguageText("AuxText", 3, "The file exists. Overwrite it?"));
    return ShowMessageBox(nullptr, text, target, MB_YESNO | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST) ==
           IDYES;
}

// ---- Import -------------------------------------------------------------------------------------------

bool OutsideDataArea(const UserObjectRecord& r, const UserDataFlags& flags)
{
    return flags.area && !InsideDataArea(r);
}

int OldFormatRouteClass(std::int32_t id)
{
    // With replication on, ids 1 to 999 and 99001 to 109999 are allocated as routes: 500
    // qualifies, 1000 does not. Every other id gets a random one.
    const bool replicatedRange = (id > 0 && id < 1000) || (id > 99000 && id < 110000);
    return ServiceMarkers.RouteReplicationActive && replicatedRange ? kAllocRoute : kAllocRandom;
}

void DeleteRouteIndexLinesOf(std::int32_t id)
{
    // The lines are collected before the first is deleted, so the deletions do not disturb the
    // search.
    for (const UserObjectRecord& line : RouteIndexLines(StoredObjects(), id))
        DbObj.DeleteUserObject(kObjWaypointMark, line.id);
}

// A route of a received transfer archive replaces the stored route of its id: from the partner it counts as
// taken over, from another station it waits to be passed on to the partner.
bool ReplaceReceivedRoute(UserObjectRecord& r)
{
    // Counted in the ten-second ticks of the route transfer, so about a minute. Each further route
    // starts it afresh, and routes that arrive close together are passed on in one archive.
    constexpr int kPassOnTicks = 6;
    UserObjectRecord stored{};
    // The old record goes first because the new one is added under the same id.
    if (DbObj.ReadObject(r.kind, r.id, &stored))
        DbObj.DeleteUserObject(r.kind, r.id);
    if (UserData.ReceivedFromOtherStation) {
        r.type = kReplicatedRouteType;
        DbObj.ReplicationCountdown = kPassOnTicks;
    } else {
        r.type = kReceivedRouteType;
    }
    if (UserIsam.AddRecord(kObjectFile, &r) != kIsamOk)
        return false;
    // The lines of the replaced route go as well; StoreBlock adds those that came with the block
    // afterwards.
    DeleteRouteIndexLinesOf(r.id);
    return true;
}

bool StoreBlock(const ArchiveBlock& block)
{
    UserObjectRecord r = block.object;
    bool stored = false;
    // Replacing by id is for new-format routes of a transfer: any route from the partner, but from
    // another station only those marked as replicated. The rest take the normal insert below.
    if (r.kind == kObjRoute && block.newFormat && UserData.TransferArchiveImporting &&
        (r.type == kReplicatedRouteType || !UserData.ReceivedFromOtherStation)) {
        stored = ReplaceReceivedRoute(r);
    } else if (r.kind == kObjRoute && block.newFormat) {
        // The archive's id is tried first. If that fails, the second attempt starts again from the
        // archive's record and lets a route id be allocated.
        stored = InsertArchiveObject(r, kKeepArchiveId);
        if (!stored) {
            r = block.object;
            stored = InsertArchiveObject(r, kAllocRoute);
        }
    } else if (r.kind == kObjRoute) {
        stored = InsertArchiveObject(r, OldFormatRouteClass(r.id));
    } else {
        stored = InsertArchiveObject(r, kAllocRandom);
    }
    if (!stored)
        return false;
    CountObject(r.kind);
    for (std::size_t i = 0; i < block.points.size(); ++i) {
        ObjectPointRecord p = block.points[i];
        // The object may have been stored under another id than the archive gave it, so its
        // points, notes and index lines all follow r.id.
        p.objectId = r.id;
        SaveUserPointRecord(p);
        // The note list can be shorter than the point list, or empty, hence the index test.
        if (i < block.pointNotes.size() && !block.pointNotes[i].empty())
            DbObj.SaveObjectNotes(r.id, p.number, block.pointNotes[i]);
    }
    if (!block.objectNote.empty())
        DbObj.SaveObjectNotes(r.id, 0, block.objectNote);
    // Existing index lines are replaced only if the block brought an index part; without one they
    // are left alone.
    if (r.kind == kObjRoute && block.indexPart) {
        DeleteRouteIndexLinesOf(r.id);
        for (UserObjectRecord line : block.indexLines) {
            // The link to the route sits in the time field, which is how RouteIndexLines finds the
            // line again.
            line.time = static_cast<std::uint32_t>(r.id);
            line.id = DbObj.NewObjectId(kAllocIndexLine);
            UserIsam.AddRecord(kObjectFile, &line);
        }
    }
    // Only a route that arrived whole is reported. Codes 7 and 8 use the error field to say that
    // the stored id is that of the primary or secondary route; if both arrive, the later one
    // stands.
    if (r.kind == kObjRoute && block.newFormat && block.checksumMatches) {
        if (UserData.TransferArchiveImporting)
            UserData.TransferRoutesStored.push_back(r.id);
        if (r.id == static_cast<std::int32_t>(PrimaryRoute.id))
            UserData.UserDataImportError = 7;
        else if (r.id == static_cast<std::int32_t>(SecondaryRoute.id))
            UserData.UserDataImportError = 8;
    }
    return true;
}

bool Imported(const ArchiveBlock& block, const UserDataFlags& flags)
{
    const UserObjectRecord& r = block.object;
    // The area and the empty type are tested first, so a target track outside the area is passed
    // over without counting as an error.
    if (OutsideDataArea(r, flags) || r.type == 0)
        return false;
    if (r.kind == kObjTargetTrack) {
        ++UserData.UserImport.ImportState.errors;
        return false;
    }
    return KindTaken(r.kind, flags);
}

} // namespace

// The result tells whether the export was carried out, not whether an archive came of it: false
// means that nothing was chosen, the name was unsuitable or the operator declined, while a failure
// to write, zip or place the file still returns true.
bool ExportUserDataArchive(const UserDataFlags& flags)
{
    BeginUserDataImport();
    RemoveWorkFiles();
    if (!flags.tracks && !flags.routes && !flags.symbols && !flags.lines)
        return false;
    if (!flags.deleteAfterExport && !IsZipName(UserData.UserFilePath))
        return false;
    // Moving objects out of the store has its own fixed target, so the user's path, the name test
    // and the overwrite question do not apply.
    const QString target = flags.deleteAfterExport ? ProgramFolderFile("Data/deleted.zip")
                                                   : QString::fromStdString(UserData.UserFilePath);
    if (flags.askOverwrite && !flags.deleteAfterExport && QFileInfo::exists(target) &&
        !ConfirmOverwrite(target))
        return false;

    std::string data;
    int routesWritten = 0;
    const std::vector<UserObjectRecord> objects = StoredObjects();
    // Each record is a copy, since marking a route changes its type in the loop.
    for (UserObjectRecord r : objects) {
        // Comes before the damage test, so records outside the area are neither deleted nor
        // counted.
        if (flags.area && !InsideDataArea(r))
            continue;
        if (r.kind == 0 || r.kind > kObjWaypointMark) {
            // Records of no kind are damage: they go.
            DbObj.DeleteUserObject(r.kind, r.id);
            ++UserData.UserImport.ImportState.errors;
            continue;
        }
        if (r.kind == kObjTargetTrack) {
            // Target tracks are not user data of the archive; they stay in the store.
            ++UserData.UserImport.ImportState.errors;
            continue;
        }
        if (!KindTaken(r.kind, flags))
            continue;
        // Done before the selection, so every stored route within the area is marked although only
        // the current one is written. A later transfer that goes by mark then includes them all.
        if (flags.byDisplay && flags.transfer && r.kind == kObjRoute)
            MarkForTransfer(r);
        const bool selected = flags.byDisplay ? SelectedByDisplay(r) : SelectedByDate(r, flags);
        if (!selected)
            continue;
        ArchiveBlock block;
        // A track too short to write is skipped before the deletion below, so it also stays in the
        // store.
        if (!BuildBlock(objects, r, block))
            continue;
        AppendArchiveBlock(data, block);
        CountObject(r.kind);
        if (r.kind == kObjRoute)
            ++routesWritten;
        // A recent track stays in the store: it is not counted as moved out.
        if (flags.deleteAfterExport && !DbObj.DeleteUserObject(r.kind, r.id) && r.kind == kObjTrack &&
            UserData.UserImport.ImportState.tracks > 0)
            --UserData.UserImport.ImportState.tracks;
    }

    const QString dataPath = TempPath(kArchiveDataName);
    if (!WriteFileAtomically(dataPath, data)) {
        BeginUserDataImport();
        return true;
    }
    const QString built = TempPath(kArchiveZipName);
    if (!ZipOneFile(built, dataPath, QString::fromLatin1(kArchiveDataName)))
        return true;
    if (flags.deleteAfterExport)
        MakeProgramSubfolder("Data");
    // The summary is written only once the archive is in place, so it does not describe one that
    // failed to arrive.
    if (!PlaceArchive(built, target))
        return true;
    WriteSummary(target, flags, routesWritten);
    return true;
}

bool ImportUserDataArchive(const UserDataFlags& flags)
{
    BeginUserDataImport();
    RemoveWorkFiles();
    if (!flags.tracks && !flags.routes && !flags.symbols && !flags.lines)
        return false;
    const QString copy = TempPath(kArchiveZipName);
    if (!QFile::copy(QString::fromStdString(UserData.UserFilePath), copy))
        return true;
    // The copy takes over the permissions of its source; from a read-only medium it could
    // otherwise resist removal at the next call.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const QString dataPath = TempPath(kArchiveDataName);
    if (!UnzipOneFile(copy, QString::fromLatin1(kArchiveDataName), dataPath)) {
        UserData.UserDataImportError = 1;
        return true;
    }
    QFile dataFile(dataPath);
    if (!dataFile.open(QIODevice::ReadOnly)) {
        UserData.UserImport.ImportState.failedOpens = 2; // the archive's content could not be opened
        return true;
    }
    const QByteArray bytes = dataFile.readAll();
    // Block by block: a fault stops the import, what was stored before it stays.
    const ArchiveContent content = ReadArchiveData(bytes.toStdString(), UserData.ArchiveOldFormat);
    for (const ArchiveBlock& block : content.blocks) {
        // A received route that does not arrive whole ends the transfer; a restore keeps it (archives of
        // older versions never match).
        if (!block.checksumMatches && UserData.TransferArchiveImporting) {
            // Ends at this block; routes stored from earlier blocks remain, with their ids in
            // TransferRoutesStored.
            UserData.UserDataImportError = static_cast<int>(ArchiveFault::Checksum);
            return true;
        }
        if (Imported(block, flags))
            StoreBlock(block);
    }
    // Set after the loop, so a fault in the data takes precedence over the codes 7 and 8 from
    // StoreBlock.
    if (content.fault != ArchiveFault::None)
        UserData.UserDataImportError = static_cast<int>(content.fault);
    return true;
}
