// Route documents of the application's library: names, checks, reading and writing the files.
#include "routes/exchange/VeskelManager.h"

#include "common/CrLfText.h"
#include "platform/win/AtomicFile.h"
#include "userdb/TDbObj.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>
#include <utility>

namespace {

// Turns route ids and names into library file names, checks JSON route documents, and reads and
// writes them as files. Writing a route by id converts it to a document, takes the file name from
// that document's route name, writes the text and stamps the file with the route's time. Reading
// gives a parsed but unchecked document, so ValidateRouteDocument has to run before its members
// are relied on. The checks look at the first route of the list and no further. Failures return
// false; many put their reason in lastError, while some leave the earlier text standing.
constexpr const char* kFormatName = "Ostrel Route Format";

bool InRange(const Json::Value& v, double low, double high)
{
    // A missing member reads as null, which is not numeric, so absence fails here too. Both bounds
    // are inclusive: a latitude of 90 passes, 90.5 does not.
    return v.isNumeric() && v.asDouble() >= low && v.asDouble() <= high;
}

bool NumberOrAbsent(const Json::Value& v)
{
    // Looking up a missing key in a const object yields null, so an absent member and an explicit
    // null are treated alike.
    return v.isNull() || v.isNumeric();
}

bool StringOrAbsent(const Json::Value& v)
{
    return v.isNull() || v.isString();
}

// The position fault of a point of the route (a waypoint or an event mark); empty when there is none.
std::string PositionError(const Json::Value& v, const std::string& kind)
{
    if (!InRange(v["latitude"], -90, 90))
        return "Missing or illegal " + kind + " latitude value";
    if (!InRange(v["longitude"], -180, 180))
        return "Missing or illegal " + kind + " longitude value";
    return {};
}

bool BoolOrAbsent(const Json::Value& v)
{
    return v.isNull() || v.isBool();
}

// A member a route point may leave out, and the fault when it holds the wrong kind of value.
struct OptionalMember {
    const char* key;
    bool (*fits)(const Json::Value&);
    const char* error;
};

// PointError walks the rows in order, so the row order decides which fault is reported when a
// point has several.
constexpr OptionalMember kWaypointFields[] = {
    {"name", StringOrAbsent, "Illegal waypoint name value"},
    {"rhumbline", BoolOrAbsent, "Illegal waypoint rhumbline value"},
    {"planned_speed", NumberOrAbsent, "Illegal waypoint speed value"},
    {"radius_of_turn", NumberOrAbsent, "Illegal waypoint turn radius value"},
    {"starboard_deviation", NumberOrAbsent, "Illegal waypoint starboard deviation value"},
    {"port_deviation", NumberOrAbsent, "Illegal waypoint port deviation value"},
};

constexpr OptionalMember kEventMarkFields[] = {
    {"description", StringOrAbsent, "Illegal event mark description value"},
    {"distance", NumberOrAbsent, "Illegal event mark distance value"},
    {"time", NumberOrAbsent, "Illegal event mark time value"},
};

// The first fault of a route point: its position, then the members it may leave out.
std::string PointError(const Json::Value& v, const std::string& kind, std::span<const OptionalMember> members)
{
    if (std::string error = PositionError(v, kind); !error.empty())
        return error;
    for (const OptionalMember& m : members) {
        if (!m.fits(v[m.key]))
            return m.error;
    }
    return {};
}

// The document's format and first route's name, which naming a file needs as much as a full check.
const char* HeaderError(const Json::Value& document)
{
    // The type test has to come first: asString throws on an array or an object, and that would
    // lose the message below.
    if (!(document["format_name"].isString() && document["format_name"].asString() == kFormatName))
        return "Unknown or missing route format name";
    const Json::Value& version = document["format_version"];
    // Compared as a number, so 1 and 1.0 both pass while the text "1.0" is refused.
    if (!(version.isNumeric() && version.asDouble() == 1.0))
        return "Unknown or missing route format version";
    const Json::Value& routes = document["routes"];
    if (!routes.isArray() || routes.empty())
        return "Empty or missing routes list";
    const Json::Value& routeName = routes[0]["route_name"];
    if (!routeName.isString() || routeName.asString().empty())
        return "Empty or missing route name";
    return nullptr;
}

bool BlankOrControl(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the letters
    // of a UTF-8 name would count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

// Works byte by byte and swaps a refused byte for an underscore, so "Harbour (12)" becomes
// "Harbour__12_.route", and a letter of two UTF-8 bytes becomes two underscores. Different texts
// can therefore share a file name; the id in the display name is what keeps two routes of the same
// name apart.
std::string VeskelManager::MakeRouteFileName(const std::string& text)
{
    std::string name = text;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool keep = (u >= '0' && u <= '9') || (u >= 65 && u <= 122) || u == '-';
        if (!keep)
            c = '_';
    }
    return name + ".route";
}

// Id 12 gives "Harbour (12)" for a named route and "(12)" for an unnamed one. UpdateRoutesFromApp
// compares this exact text with the names it receives, so a change of form breaks that match.
std::string VeskelManager::FormatRouteDisplayName(std::int32_t id, const std::string& name)
{
    return name.empty() ? "(" + std::to_string(id) + ")" : name + " (" + std::to_string(id) + ")";
}

// Undoes FormatRouteDisplayName: in "Harbour (12)" the brackets are at 8 and 11, the text between
// is "12", and the base "Harbour " is trimmed to "Harbour". A name whose brackets hold no whole
// number, such as "Harbour (old)", comes back unchanged. "(12)" gives an empty string.
std::string VeskelManager::StripRouteIdSuffix(const std::string& name)
{
    const std::size_t close = name.rfind(')');
    // With the bracket at 0, close - 1 would wrap round to npos and the search below would cover
    // the whole name, possibly finding an opening bracket after the closing one.
    if (close == std::string::npos || close == 0)
        return name;
    const std::size_t open = name.rfind('(', close - 1);
    if (open == std::string::npos)
        return name;
    const std::string inside = name.substr(open + 1, close - open - 1);
    if (inside.empty())
        return name;
    char* end = nullptr;
    const long value = std::strtol(inside.c_str(), &end, 10);
    // strtol skips leading blanks by itself, so "( 12)" has to be refused separately. The end test
    // refuses trailing text such as "12a".
    if (*end != '\0' || std::isspace(static_cast<unsigned char>(inside.front())) || value == -1)
        return name;
    std::string base = name.substr(0, open);
    std::size_t first = 0;
    while (first < base.size() && BlankOrControl(base[first]))
        ++first;
    std::size_t last = base.size();
    while (last > first && BlankOrControl(base[last - 1]))
        --last;
    return base.substr(first, last - first);
}

bool VeskelManager::LibraryUsable()
{
    return !routeLibraryFolder.empty() && QFileInfo(QString::fromStdString(routeLibraryFolder)).isDir();
}

bool VeskelManager::RequireLibrary()
{
    if (LibraryUsable())
        return true;
    lastError = "Cannot find the Pelmora route library";
    return false;
}

// The application is tested first, so a system without it gets that message and not the one about
// a missing library.
bool VeskelManager::RequireAppAndLibrary()
{
    if (!appPresent) {
        lastError = "Pelmora is not present on the system";
        return false;
    }
    return RequireLibrary();
}

// Without the folder this cannot fail and needs no library, which is why the synchronisation
// ignores the result there. On failure out is left untouched.
bool VeskelManager::RouteFileNameForId(std::int32_t id, const std::string& name, bool withFolder,
                                       std::string& out)
{
    const std::string file = MakeRouteFileName(FormatRouteDisplayName(id, name));
    if (!withFolder) {
        out = file;
        return true;
    }
    if (!RequireLibrary())
        return false;
    out = routeLibraryFolder + "/" + file;
    return true;
}

// Names the file from the route name inside the document, with no id added here. Just the header
// is checked, so a document with bad waypoints still gets a name. A document that is not an object
// is refused without a new error text.
bool VeskelManager::RouteFileNameFromDocument(const Json::Value& document, bool withFolder, std::string& out)
{
    if (withFolder && !RequireLibrary())
        return false;
    try {
        if (!document.isObject())
            return false;
        if (const char* error = HeaderError(document)) {
            lastError = error;
            return false;
        }
        const std::string file = MakeRouteFileName(document["routes"][0]["route_name"].asString());
        out = withFolder ? routeLibraryFolder + "/" + file : file;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VeskelManager::ValidateRouteDocument(const Json::Value& document)
{
    try {
        return ValidateRouteDocumentChecks(document);
    } catch (const std::exception&) {
        // A member read on a value that cannot be indexed: refused, the text stays what it was.
        return false;
    }
}

bool VeskelManager::ValidateRouteDocumentChecks(const Json::Value& document)
{
    if (!document.isObject())
        return false;
    const auto fail = [this](std::string text) {
        lastError = std::move(text);
        return false;
    };
    if (const char* error = HeaderError(document))
        return fail(error);
    const Json::Value& route = document["routes"][0];
    const Json::Value& waypoints = route["waypoints"];
    if (!waypoints.isArray() || waypoints.empty())
        return fail("Empty or missing waypoints list");
    for (const Json::Value& w : waypoints) {
        if (std::string error = PointError(w, "waypoint", kWaypointFields); !error.empty())
            return fail(std::move(error));
    }
    const Json::Value& marks = route["event marks"];
    // Event marks are optional: a missing list, or a value that is not an array, passes without a
    // look at its contents.
    if (marks.isArray()) {
        for (const Json::Value& m : marks) {
            if (std::string error = PointError(m, "event mark", kEventMarkFields); !error.empty())
                return fail(std::move(error));
        }
    }
    return true;
}

// On every failure document ends up null, so a caller never sees content from an earlier read or
// from a half-parsed file.
bool VeskelManager::ReadRouteFile(const std::string& path, Json::Value& document)
{
    document = Json::Value();
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    if (!info.exists()) {
        lastError = "Pelmora route file not found";
        return false;
    }
    // Only plain files of a sane size are read: a link could lead out of the library.
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxRouteFileBytes) {
        lastError = "Failed to open Pelmora route file";
        return false;
    }
    std::string bytes;
    if (ReadFileBytes(file, bytes) != FileReadStatus::Ok) {
        lastError = "Failed to open Pelmora route file";
        return false;
    }
    Json::Reader reader;
    // The last argument tells the parser not to collect comments from the file.
    if (!reader.parse(bytes, document, false)) {
        document = Json::Value();
        lastError = "Pelmora route file invalid format";
        return false;
    }
    return true;
}

bool VeskelManager::WriteRouteFile(const Json::Value& document, const std::string& path, std::int64_t time)
{
    if (!RequireAppAndLibrary())
        return false;
    try {
        const std::string text = WithCrLf(Json::StyledWriter().write(document));
        const QString file = QString::fromStdString(path);
        // A failed write returns here without setting lastError, so the caller finds whatever text
        // was there before.
        if (!WriteFileAtomically(file, text))
            return false;
        // The file takes the route's own time because the synchronisation compares the two. Left
        // at the moment of writing, it would look newer than the route and be imported again.
        // ReadWrite opens the file without emptying it. A failure to set the time does not fail
        // the write.
        QFile written(file);
        if (written.exists() && written.open(QIODevice::ReadWrite))
            written.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime);
        return true;
    } catch (const std::exception&) {
        lastError = "Exception occurred while writing route file";
        return false;
    }
}

// The presence check comes first so that no route is read and converted when there is nowhere to
// write it.
bool VeskelManager::WriteRouteFileForId(std::int32_t id, std::int64_t time)
{
    if (!RequireAppAndLibrary())
        return false;
    Json::Value document;
    if (!RouteToDocument(id, document, false))
        return false;
    std::string path;
    if (!RouteFileNameFromDocument(document, true, path))
        return false;
    return WriteRouteFile(document, path, time);
}

bool VeskelManager::GetRouteDisplayName(std::int32_t id, std::string& name)
{
    UserObjectRecord record{};
    if (!DbObj.ReadObject(kObjRoute, id, &record)) {
        lastError = "Could not find the specified route";
        return false;
    }
    // The name field may fill its array without a terminating zero, so the length is bounded by
    // the field's size.
    name = FormatRouteDisplayName(id, std::string(record.name, strnlen(record.name, sizeof record.name)));
    return true;
}
