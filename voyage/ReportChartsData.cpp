/*
 * Collects what the charts report needs from the setup parameters, the chosen chart database and
 * the current route, then writes it as two CR LF text files. Fill has to run first, since it
 * resets and loads the fields that both save methods write out. ValidateEncRoot checks the folder
 * that Fill derives, and Fill drops that folder when the check fails. Both files are read by line
 * position in ParseChartsConfigFile and ParseChartsRouteFile, so the order of the lines is the
 * format.
 */
#include "voyage/ReportChartsData.h"

#include "platform/win/AtomicFile.h"
#include "state/SetupParameters.h"
#include "platform/win/Cp1252.h"
#include "voyage/ReportInputFiles.h"
#include "platform/win/ProgramFolder.h"
#include "state/RouteRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr std::size_t kNoteTextChars = 40;
// Same bound as the `> 34` test in Fill; the two belong together.
constexpr std::size_t kSerialMinChars = 35;

QString Local(const std::string& path)
{
    return FromCp1252(path);
}

// The exchange set's root: the ENC_ROOT folder's parent.
std::string ExchangeSetRoot(std::string encRoot)
{
    // Erases every occurrence, searching from the front each time; 9 is the length of "/ENC_ROOT".
    // "/data/ENC_ROOT" becomes "/data".
    for (std::size_t at = encRoot.find("/ENC_ROOT"); at != std::string::npos; at = encRoot.find("/ENC_ROOT"))
        encRoot.erase(at, 9);
    return encRoot;
}

// A departure or destination text; without one, the waypoint note up to its first line feed, or its first
// 40 characters when it has none.
std::string EndText(const std::string& own, const std::string& note)
{
    if (!own.empty())
        return own;
    // A line feed wins over the length limit, so a first line of 60 characters is kept whole.
    const std::size_t lf = note.find('\n');
    if (lf != std::string::npos)
        return note.substr(0, lf);
    return note.substr(0, kNoteTextChars);
}

} // namespace

// Without a ready route of at least two points this still succeeds: the configuration fields are
// set and the route fields stay empty.
bool TReportChartsData::Fill(const std::string& database, bool officialOnly, bool allScales)
{
    Database = database;
    OfficialOnly = officialOnly;
    AllScales = allScales;
    ShipName.clear();
    MmsiText.clear();
    EncRoot.clear();
    ExchangeSetSerial.clear();
    RouteTitle.clear();
    RouteFrom.clear();
    RouteTo.clear();
    MaxLane = 0.0;
    RoutePoints.clear();
    try {
        // strnlen stops at the array's end, so a name that fills it without a terminator is still
        // read within bounds.
        ShipName.assign(SetupParameters.name, strnlen(SetupParameters.name, sizeof SetupParameters.name));
        char mmsi[32];
        std::snprintf(mmsi, sizeof mmsi, "MMSI %d", static_cast<int>(SetupParameters.mmsi));
        MmsiText = mmsi;
        // The size test keeps substr(5, 2) in range: "(S63 AB)" has 8 characters and yields the
        // product folder "AB".
        if (Database.size() == 8 && Database.compare(0, 4, "(S63") == 0) {
            EncRoot = ToCp1252(QDir::fromNativeSeparators(ProgramFolderPath())) + "/S63SYS/Products/" +
                      Database.substr(5, 2) + "/ENC_ROOT";
            std::string message;
            // A failed check does not fail Fill; the message is dropped, and both root and serial
            // are left empty.
            if (!ValidateEncRoot(message)) {
                EncRoot.clear();
            } else {
                std::string line;
                // The serial is 10 characters long and starts at the line's third.
                if (ReadFirstLine(Local(ExchangeSetRoot(EncRoot) + "/SERIAL.ENC"), line) && line.size() > 34)
                    ExchangeSetSerial = line.substr(2, 10);
            }
        }
        if (!CurrentRoute)
            return true;
        const R_typ& route = *CurrentRoute;
        // Clamped to the array's size, so `count - 1` and `i` below index real waypoints.
        const int count = std::clamp(route.count, 0, static_cast<int>(route.wp.size()));
        if (route.id == 0 || route.mode != kRouteReady || count < 2)
            return true;
        const std::string name(route.name, strnlen(route.name, sizeof route.name));
        const std::string second(route.name2, strnlen(route.name2, sizeof route.name2));
        // Names "A" and "B" give "A /--/ B"; a second name alone gives " /--/ B".
        if (!name.empty() || !second.empty())
            RouteTitle = name;
        if (!second.empty())
            RouteTitle += " /--/ " + second;
        RouteFrom = EndText(route.fromText, route.wp[0].notes);
        RouteTo = EndText(route.toText, route.wp[static_cast<std::size_t>(count - 1)].notes);
        // Lanes are stored in hundredths, so 50 becomes 0.5. The loop below raises this to the
        // widest waypoint lane.
        MaxLane = route.defaultLane * 0.01;
        for (int i = 0; i < count; ++i) {
            const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
            MaxLane = std::max(MaxLane, w.lane * 0.01);
            RoutePoints.emplace_back(w.lon, w.lat);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TReportChartsData::ValidateEncRoot(std::string& message) const
{
    try {
        if (EncRoot.empty())
            return true;
        if (!QFileInfo(Local(EncRoot)).isDir()) {
            message = "Folder '" + EncRoot + "' does not exist.";
            return false;
        }
        const std::string root = ExchangeSetRoot(EncRoot);
        for (const std::string& file : {root + "/SERIAL.ENC", root + "/INFO/PRODUCTS.TXT"})
            if (!QFileInfo::exists(Local(file))) {
                message = "File '" + file + "' does not exist.";
                return false;
            }
        std::string line;
        if (!ReadFirstLine(Local(root + "/SERIAL.ENC"), line)) {
            message = "Serial.enc file has too few lines";
            return false;
        }
        if (line.size() < kSerialMinChars) {
            message = "Serial.enc file content is too short";
            return false;
        }
        return true;
    } catch (const std::exception&) {
        message = "Exception when validating ENC root directory.";
        return false;
    }
}

bool TReportChartsData::SaveConfigFile(const QString& path) const
{
    std::string out;
    for (const std::string& line : {ShipName, MmsiText, Database, EncRoot, ExchangeSetSerial,
                                    std::string(OfficialOnly ? "official" : "all"),
                                    std::string(AllScales ? "pyramid" : "coverage")})
        out += line + "\r\n";
    return WriteFileAtomically(path, out);
}

bool TReportChartsData::SaveRouteFile(const QString& path) const
{
    // A route file left from an earlier run must not survive an empty route; a file already absent
    // counts as success.
    if (RoutePoints.empty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    char lane[64];
    std::snprintf(lane, sizeof lane, "%.2f", MaxLane);
    std::string laneText = lane;
    // The file carries a decimal comma: 0.5 is written as "0,50", and ParseChartsRouteFile turns
    // it back.
    std::replace(laneText.begin(), laneText.end(), '.', ',');
    std::string out = RouteTitle + "\r\n" + RouteFrom + "\r\n" + RouteTo + "\r\n" + laneText + "\r\n";
    // Latitude goes first in the file, although the pairs hold longitude first.
    for (const auto& [lon, lat] : RoutePoints)
        out += std::to_string(lat) + "|" + std::to_string(lon) + "|\r\n";
    return WriteFileAtomically(path, out);
}
