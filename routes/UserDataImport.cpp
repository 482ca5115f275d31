// Import of route sentence files, and the messages of every user data file call.
#include "routes/UserDataImport.h"

#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteLstFile.h"
#include "routes/UserDataArchive.h"
#include "routes/UserDataImportRules.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The value works out at 600000 units to the degree, so 51000000 / 600000 = 85. Points must lie
// below it to open or join a route or track.
constexpr std::int32_t kNorthLimit = 51000000; // 85 degrees north in file units
// Passing this class to InsertImportedObject does more than pick the id: it also makes the object
// subject to route replication.
constexpr int kRouteClass = kObjRoute;

bool Contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

// The clamp comes before the cast because converting an out-of-range double to an integer is
// undefined. So -3 gives 0 and 70000 gives 65535, while a fraction is cut off.
std::uint16_t Clamp16(double value)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0));
}

std::int16_t ClampSigned16(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// Clearing first and copying one byte less than the field keeps the name terminated; a longer name
// is cut.
void SetName(UserObjectRecord& record, const std::string& name)
{
    std::memset(record.name, 0, sizeof record.name);
    std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
}

// The file's name without ".lst" (any case), at most 30 characters.
std::string BaseName(const std::string& path)
{
    std::string name = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName().toLocal8Bit().toStdString();
    if (name.size() >= 4) {
        std::string end = name.substr(name.size() - 4);
        // Only the copied ending is lowered, so "Harbour.LST" becomes "Harbour" with its own case
        // kept. The unsigned char parameter matters, as tolower is undefined for negative values.
        std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
        if (end == ".lst")
            name.resize(name.size() - 4);
    }
    return name.substr(0, 30);
}

// Reads the file as a stream of sentences. A header sentence fills the shared ImportedObject,
// InsertImportedObject stores it and sets CurrentImportObject, and the points and notes that
// follow are saved under that id. Each reader stops at the first sentence it can't use and puts it
// back for Run.
class LstImport {
public:
    LstImport(std::FILE* file, const UserDataFlags& flags, std::uint32_t fileTime)
        : file_(file), flags_(flags), fileTime_(fileTime)
    {
        // BeginUserDataImport resets ImportState, so it must have run before this object is
        // constructed.
        UserData.UserImport.ImportState.addMode = flags.interactive;
    }

    // Conversion happens here only. A sentence put back by a reader has not passed through it yet,
    // so none is converted twice.
    void Run()
    {
        while (Next()) {
            ConvertNordicLetters(line_);
            // Add mode holds from this sentence to the end of the file, so objects read earlier
            // are not affected.
            if (Contains(line_, "$PVRKAD"))
                UserData.UserImport.ImportState.addMode = true;
            if (Contains(line_, "$PVRKS"))
                ObjectHeader();
            else if (Contains(line_, "$PVRKR"))
                RouteOrTrack(true);
            else if (Contains(line_, "$PVRKT"))
                RouteOrTrack(false);
            else if (Contains(line_, "$PVRKI") && lastStored_)
                AppendObjectNote(0, line_);
        }
    }

private:
    // Hands out the put-back sentence before reading on. There is room for one, which still lies
    // in line_, so nothing may overwrite that buffer between PutBack and Next.
    bool Next()
    {
        if (pending_) {
            pending_ = false;
            return true;
        }
        return ReadLstLine(file_, line_);
    }
    void PutBack() { pending_ = true; }

    // In add mode an occupied position does not end the import: the first latitude moves up by one
    // unit per try until the insert succeeds. A twin at 30000000 thus puts the new object at
    // 30000001. The check against INT32_MAX prevents overflow, and the shifted latitude stays in
    // ImportedObject.
    bool InsertWithRetries(int allocationClass, bool addModeArgument, int retries)
    {
        bool stored = InsertImportedObject(allocationClass, addModeArgument);
        for (int i = 0; !stored && UserData.UserImport.ImportState.addMode && i < retries &&
                        UserData.UserImport.ImportedObject.firstLat < INT32_MAX;
             ++i) {
            ++UserData.UserImport.ImportedObject.firstLat;
            stored = InsertImportedObject(allocationClass, addModeArgument);
        }
        return stored;
    }

    // Stores one symbol, line or figure. An early return leaves lastStored_ false, so the notes
    // that follow are dropped and not attached to the previous object.
    void ObjectHeader()
    {
        lastStored_ = false;
        // The commas are blanked in line_ itself, and the text from the returned offset on is
        // taken as the name part.
        const int at = BlankFirstCommas(7, line_);
        const char* text = line_ + at;
        UserData.UserImport.ImportedObject = UserObjectRecord{};
        std::string name;
        std::uint32_t time = fileTime_;
        if (std::strcmp(text, " ") == 0) {
            name.clear();
        } else if (text[0] == '@') {
            name = "@";
            // A name such as "@12.34" keeps just the "@"; the number goes into length in tenths,
            // here 123. The object keeps the file's time.
            UserData.UserImport.ImportedObject.length = Clamp16(std::trunc(std::atof(text + 1) * 10.0));
        } else {
            const LstHeaderName h = ReadHeaderName(text, fileTime_);
            name = h.name;
            time = h.time;
        }
        LstObjectHeader header;
        if (!ParseObjectSentence(line_, header))
            return;
        const ImportedObjectCode code = MapObjectCode(header.code);
        UserData.UserImport.ImportedObject.kind = static_cast<std::uint16_t>(code.kind);
        UserData.UserImport.ImportedObject.count = static_cast<std::uint16_t>(code.stored);
        UserData.UserImport.ImportedObject.type = static_cast<std::uint16_t>(FileImportColour(header.colour));
        UserData.UserImport.ImportedObject.firstLat = header.lat;
        UserData.UserImport.ImportedObject.firstLon = header.lon;
        UserData.UserImport.ImportedObject.time = time;
        SetName(UserData.UserImport.ImportedObject, name);
        // The header gives the first position. Both point sentences are read into the same fields,
        // so the second one supplies the last position; if either is absent, the object is not
        // stored.
        if (header.code >= 21 && header.code <= 25) {
            // Two corners or centre and rim: both must follow.
            for (int i = 0; i < 2; ++i) {
                if (!Next())
                    return;
                if (!Contains(line_, "$PVRKP")) {
                    PutBack();
                    return;
                }
                const LstPoint second = ParsePointSentence(line_);
                UserData.UserImport.ImportedObject.lastLat = second.lat;
                UserData.UserImport.ImportedObject.lastLon = second.lon;
            }
        }
        // File codes 20 to 30 keep their number in MapObjectCode and no other code maps into that
        // range, so rectangles and circles also follow the lines flag and the lines count.
        const bool isLine = code.mapped >= 20 && code.mapped <= 30;
        bool stored = false;
        if (isLine ? flags_.lines : flags_.symbols) {
            // Codes 20 and 30 share the kind kObjLine; code 30 has its colour raised by 10, so
            // colour index 2 is stored as type 12.
            if (header.code == 30)
                UserData.UserImport.ImportedObject.type =
                    static_cast<std::uint16_t>(UserData.UserImport.ImportedObject.type + 10);
            // The argument is false even in add mode, so the times decide first whether a twin is
            // replaced. The shifting starts only after that insert fails.
            stored = InsertWithRetries(9, false, 19);
            if (stored)
                ++(isLine ? UserData.UserImport.ImportState.lines : UserData.UserImport.ImportState.symbols);
        }
        lastStored_ = stored;
        if (header.code != 20 && header.code != 30)
            return;
        // The points are read even if the line was not stored, so that they are used up here.
        // Numbers start at 1.
        int number = 0;
        while (Next()) {
            if (!Contains(line_, "$PVRKP")) {
                PutBack();
                return;
            }
            const LstPoint p = ParsePointSentence(line_);
            if (!stored || !flags_.lines)
                continue;
            DbObj.PointRecord = ObjectPointRecord{};
            DbObj.PointRecord.objectId = UserData.UserImport.CurrentImportObject;
            DbObj.PointRecord.number = static_cast<std::uint16_t>(++number);
            DbObj.PointRecord.lat = p.lat;
            DbObj.PointRecord.lon = p.lon;
            DbObj.PointRecord.time = UserData.UserImport.ImportedObject.time;
            if (header.code == 30)
                DbObj.PointRecord.areaMark = kAreaPointMark;
            SaveUserPointRecord(DbObj.PointRecord);
        }
    }

    // Takes name, time, length and count from the header sentence, but stores nothing yet: the
    // record needs the first position, which Points finds.
    void RouteOrTrack(bool route)
    {
        // An interactive call takes one route and one track. The counters rise only on a
        // successful insert, so a route that could not be stored does not block the next one.
        if (flags_.interactive &&
            (route ? UserData.UserImport.ImportState.routes : UserData.UserImport.ImportState.tracks) > 0)
            return;
        lastStored_ = false;
        const int at = BlankFirstCommas(3, line_);
        LstHeaderName header = ReadHeaderName(line_ + at, fileTime_);
        if (flags_.interactive) {
            UserData.UserImport.ImportState.addMode = true;
            // An "id: " name is not kept as a title. The file's name takes its place, unless that
            // contains "RouteSnapshot", in which case the route stays unnamed.
            if (header.name.find("id: ") != std::string::npos)
                header.name.clear();
            if (header.name.empty()) {
                header.name = BaseName(UserData.UserFilePath);
                if (header.name.find("RouteSnapshot") != std::string::npos)
                    header.name.clear();
            }
        }
        float length = 0.f;
        int count = 0;
        // This relies on the commas blanked above: the format skips the six characters of the
        // sentence name, then reads two blank-separated numbers. Fields that don't parse stay 0.
        std::sscanf(line_, "%*6s%f%d", &length, &count);
        UserData.UserImport.ImportedObject = UserObjectRecord{};
        UserData.UserImport.ImportedObject.kind = route ? kObjRoute : kObjTrack;
        // The %f conversion also accepts "nan" and "inf", which must not reach the integer cast;
        // they are stored as 0. A length of 12.34 becomes 123.
        UserData.UserImport.ImportedObject.length =
            std::isfinite(length) ? Clamp16(std::trunc(length * 10.0)) : 0;
        UserData.UserImport.ImportedObject.count = static_cast<std::uint16_t>(count);
        UserData.UserImport.ImportedObject.time = header.time;
        SetName(UserData.UserImport.ImportedObject, header.name);
        Points(route);
    }

    // Reads point and note sentences until another sentence comes. The object is inserted at its
    // first point, and j counts the points passed since. If that insert fails, j still grows, so
    // the remaining points are read but not saved.
    void Points(bool route)
    {
        const bool taken = route ? flags_.routes : flags_.tracks;
        int j = 0;
        bool stored = false, defaultsSeen = false;
        // These apply to a route without a kind-8 sentence.
        int defaultLane = 10, defaultTurn = 10, defaultSpeed = 100;
        LstPoint indexStart;
        bool afterIndexStart = false;
        while (Next()) {
            if (Contains(line_, "$PVRKI")) {
                // After a point is saved, j equals its number, so the note goes to that point;
                // before the first one it is part 0, the object itself.
                if (stored)
                    AppendObjectNote(j, line_);
                continue;
            }
            if (!Contains(line_, "$PVRKP")) {
                PutBack();
                return;
            }
            const LstPoint p = ParsePointSentence(line_);
            // A separator ends the object but not the header: the next point opens a new object
            // with the same name, time and length.
            if (p.lat == kLstSeparatorLatitude) {
                j = 0;
                stored = lastStored_ = false;
                continue;
            }
            if (j == 0 && taken && !stored) {
                UserData.UserImport.ImportedObject.firstLat = p.lat;
                UserData.UserImport.ImportedObject.firstLon = p.lon;
                // Set again for each object, because InsertImportedObject may have changed the
                // type for replication.
                UserData.UserImport.ImportedObject.type =
                    static_cast<std::uint16_t>(route ? 2 : FileImportColour(p.kind));
                // Opening an object needs both coordinates to be non-zero. Later points are
                // dropped only when both are zero.
                if (p.lat != 0 && p.lon != 0 && p.lat < kNorthLimit && !defaultsSeen) {
                    stored = InsertWithRetries(route ? kRouteClass : 9,
                                               UserData.UserImport.ImportState.addMode, 99);
                    lastStored_ = stored;
                    if (stored && route) {
                        ++UserData.UserImport.ImportState.routes;
                        if (UserData.UserImport.ImportState.firstRouteId == 0)
                            UserData.UserImport.ImportState.firstRouteId =
                                UserData.UserImport.CurrentImportObject;
                        // A current route without an id takes that of the stored route. For a
                        // routing answer it is left alone.
                        if (CurrentRoute && CurrentRoute->id == 0 && !flags_.routingAnswer)
                            CurrentRoute->id =
                                static_cast<std::uint32_t>(UserData.UserImport.CurrentImportObject);
                    } else if (stored) {
                        ++UserData.UserImport.ImportState.tracks;
                    }
                }
            }
            // Kinds 11 to 13 describe index lines of a route. They are neither saved as points nor
            // counted, so the numbering of the route points has no gaps.
            const bool indexSentence = route && (p.kind == 11 || p.kind == 12 || p.kind == 13);
            if (stored && (p.lat != 0 || p.lon != 0) && p.lat < kNorthLimit) {
                ObjectPointRecord& pt = DbObj.PointRecord;
                pt = ObjectPointRecord{};
                pt.objectId = UserData.UserImport.CurrentImportObject;
                pt.number = static_cast<std::uint16_t>(j + 1);
                pt.time = UserData.UserImport.ImportedObject.time;
                pt.lat = p.lat;
                pt.lon = p.lon;
                if (!route) {
                    // Track depth is kept in tenths: 7.26 becomes 73, and values above 6553.5 are
                    // capped.
                    pt.depth = pt.depthScale = Clamp16(round(static_cast<double>(p.value) * 10.0, 0));
                } else {
                    pt.sog = Clamp16(round(static_cast<double>(p.value), 0));
                    const LstRoutePointValues v = ReadRoutePointValues(line_);
                    // A kind-8 sentence only carries defaults for the route. The continue skips
                    // the save and the count, so the next point is still the first.
                    if (p.kind == 8) {
                        defaultLane = pt.sog;
                        defaultTurn = v.second;
                        defaultSpeed = v.third;
                        defaultsSeen = true;
                        continue;
                    }
                    // The first point holds the route's defaults in fields that hold the leg's own
                    // values in later points. Code reading these records must look at the point
                    // number first.
                    if (j == 0) {
                        pt.eventMark = ClampSigned16(defaultLane);
                        pt.depth = static_cast<std::uint16_t>(defaultTurn);
                        pt.areaMark = ClampSigned16(defaultSpeed);
                        defaultsSeen = false;
                    } else {
                        pt.depth = static_cast<std::uint16_t>(v.second);
                        pt.windSpeed = ClampSigned16(v.third);
                        pt.waterTemp = ClampSigned16(v.fourth);
                        pt.areaMark = ClampSigned16(v.seventh);
                    }
                    // Kind-10 points form a second series starting at 501. After four ordinary
                    // points numbered 1 to 4, the first kind-10 point gets 501 and the next 502.
                    if (p.kind == 10) {
                        if (j < 500) {
                            j = 500;
                            pt.number = 501;
                        }
                        pt.cog = static_cast<std::uint16_t>(v.third);
                    }
                    if (v.leg == 'G')
                        pt.windDirection = 1;
                    if (v.warning == 'T')
                        pt.eventMark = 1;
                    else if (v.warning == 'D')
                        pt.eventMark = 2;
                    // An index line needs its kind-12 sentence to be the next point sentence after
                    // the kind-11 one.
                    if (p.kind == 12 && afterIndexStart)
                        StoreIndexLine(indexStart, p, v);
                    if (p.kind == 11)
                        indexStart = p;
                }
                if (!indexSentence)
                    SaveUserPointRecord(pt);
            }
            // Must stay after the kind-12 test above, which asks about the previous point
            // sentence.
            afterIndexStart = route && p.kind == 11;
            if (!indexSentence)
                ++j;
        }
    }

    // A parallel index line of the route being read, from the ends of a kind-11 and a kind-12 sentence.
    void StoreIndexLine(const LstPoint& start, const LstPoint& end, const LstRoutePointValues& v)
    {
        // The record's time field holds the id of the owning route, not a time. The record is
        // added directly, without the twin search and without touching the counters.
        UserObjectRecord line{};
        line.kind = kObjWaypointMark;
        line.id = DbObj.NewObjectId(kObjSymbol);
        line.firstLat = start.lat;
        line.firstLon = start.lon;
        line.lastLat = end.lat;
        line.lastLon = end.lon;
        line.type = static_cast<std::uint16_t>(v.third);
        line.count = Clamp16(round(static_cast<double>(end.value), 0));
        line.time = static_cast<std::uint32_t>(UserData.UserImport.CurrentImportObject);
        UserIsam.AddRecord(kObjectFile, &line);
    }

    // Borrowed: ImportLstFile opens and closes it. The flags are held by reference and must
    // outlive this object too.
    std::FILE* file_;
    const UserDataFlags& flags_;
    std::uint32_t fileTime_;
    char line_[kLstLineLength + 1] = {};
    bool pending_ = false;
    // Tells Run whether CurrentImportObject names an object that was really stored and may take
    // notes.
    bool lastStored_ = false;
};

// False when the file is damaged or cut short: nothing of it is taken.
bool ImportLstFile(const UserDataFlags& flags)
{
    // Only an existing file can be refused as damaged. A missing one goes on to fopen and is
    // counted as a failed open.
    if (QFileInfo::exists(QString::fromLocal8Bit(UserData.UserFilePath.c_str())) &&
        !RouteLstFileSound(UserData.UserFilePath))
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(UserData.UserFilePath.c_str(), "r"),
                                                         std::fclose);
    if (!file) {
        ++UserData.UserImport.ImportState.failedOpens;
        return true;
    }
    const QFileInfo info(QString::fromLocal8Bit(UserData.UserFilePath.c_str()));
    auto fileTime = static_cast<std::uint32_t>(info.lastModified().toSecsSinceEpoch());
    // Sets the time to one second past its full minute, for example 1000000 to 999961. Objects
    // without their own time get it, so importing an unchanged file again finds twins of equal
    // time.
    fileTime = fileTime - fileTime % 60 + 1;
    LstImport(file.get(), flags, fileTime).Run();
    return true;
}

QString RouteName(std::int32_t id)
{
    UserObjectRecord record{};
    if (!DbObj.ReadObject(kObjRoute, id, &record))
        return {};
    // strnlen stops at the end of the field, even if a stored name fills it without a terminator.
    return FromCp1252(std::string(record.name, strnlen(record.name, sizeof record.name)));
}

// A delete or a transfer shows no counts. An interactive import names the stored route or says
// that none was found, and stays silent after importing a "RouteSnapshot" file.
void TellResult(const UserDataFlags& flags)
{
    QWidget* owner = MainWindow() ? MainWindow()->Window() : nullptr;
    if (UserData.UserImport.ImportState.failedOpens == 2) {
        ShowMessageBox(owner, FromCp1252(LanguageText("Messages", 8, "No data available !")),
                       QStringLiteral("Corvana backup"), MB_ICONERROR);
    } else if (!flags.deleteAfterExport && !flags.transfer) {
        const UserDataImportState& s = UserData.UserImport.ImportState;
        char counts[128];
        std::snprintf(counts, sizeof counts, "routes:%d tracks:%d symbols:%d lines:%d error:%d", s.routes,
                      s.tracks, s.symbols, s.lines, s.errors);
        const QString path = FromCp1252(UserData.UserFilePath);
        if (!flags.interactive) {
            ShowMessageBox(owner, QString::fromLatin1(counts), QStringLiteral("Transferred"),
                           MB_ICONINFORMATION);
        } else if (s.routes == 0) {
            const QString text =
                FromCp1252(LanguageText("AuxText", 42, "No valid routes were found to import in "));
            ShowMessageBox(owner, QStringLiteral("%1 '%2'").arg(text, path), QStringLiteral("Import"),
                           MB_ICONINFORMATION);
        } else if (UserData.UserFilePath.find("RouteSnapshot") == std::string::npos) {
            const QString text = FromCp1252(LanguageText("AuxText", 41, "The route has been imported as"));
            ShowMessageBox(owner, QStringLiteral("%1 '%2'").arg(text, RouteName(s.firstRouteId)),
                           QStringLiteral("Import"), MB_ICONINFORMATION);
        }
    }
}

// The data page's "Old format" box holds for one call only.
void ClearOldFormatBox()
{
    if (auto* main = MainWindow())
        if (auto* box = main->Window()->findChild<QCheckBox*>(QStringLiteral("ckOldFormat")))
            box->setChecked(false);
}

void RefuseDamagedFile()
{
    ShowMessageBox(MainWindow() ? MainWindow()->Window() : nullptr,
                   QStringLiteral("The file '%1' is damaged or incomplete; nothing was imported.")
                       .arg(FromCp1252(UserData.UserFilePath)),
                   QStringLiteral("Import"), MB_ICONERROR);
}

// Returns true once the result has been told, which includes an archive call that found no data. A
// routing answer leaves before any message, with true only if a route was stored.
bool ImportOrExport(const UserDataFlags& flags)
{
    if (!flags.tracks && !flags.routes && !flags.symbols && !flags.lines)
        return false;
    BeginUserDataImport();
    const std::string& path = UserData.UserFilePath;
    const bool exporting = flags.exportData || flags.deleteAfterExport;
    // A delete keeps its safety copy in the archive of its own, whatever file was named last.
    const bool archive =
        flags.deleteAfterExport || Contains(path.c_str(), ".zip") || Contains(path.c_str(), ".ZIP");
    // Tested only when the name is not an archive's, so a name containing both endings is handled
    // as an archive. Any other name goes to the archive import.
    const bool lst = !archive && (Contains(path.c_str(), ".lst") || Contains(path.c_str(), ".LST"));
    if (exporting && !archive)
        return false;
    if (lst) {
        if (!ImportLstFile(flags)) {
            if (!flags.routingAnswer)
                RefuseDamagedFile();
            return false;
        }
        if (flags.routingAnswer)
            return UserData.UserImport.ImportState.routes > 0;
    } else {
        const bool done = exporting ? ExportUserDataArchive(flags) : ImportUserDataArchive(flags);
        // Two failed opens mean that there was no data; that case goes on to TellResult, which has
        // a message for it.
        if (!done && UserData.UserImport.ImportState.failedOpens != 2)
            return false;
    }
    TellResult(flags);
    return true;
}

} // namespace

// The box is cleared after ImportOrExport because the call must still find it set, and it is
// cleared on failure too.
bool ImportUserDataFile(const UserDataFlags& flags)
{
    const bool done = ImportOrExport(flags);
    ClearOldFormatBox();
    return done;
}
