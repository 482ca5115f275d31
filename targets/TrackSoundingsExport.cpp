/*
 * Turns the recorded points of the taken tracks into text and saves that text under a name the
 * operator chooses. TrackSoundingsText walks the track objects, reads the stored points of each
 * one TrackTaken accepts, drops shallow and repeated points and formats the rest.
 * WriteTrackSoundings builds the text only after the dialog has given a name and the file has
 * opened.
 */
#include "targets/TrackSoundingsExport.h"

#include "common/GeoTexts.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/win/ProgramFolder.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserPointStore.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Depths below 1 m (in tenths) are no soundings; points closer than these to the last one written repeat it.
constexpr int kMinDepthTenths = 10;
constexpr int kNearLonUnits = 200, kNearLatUnits = 100;

// A position text without the blanks after the degree sign and before the hemisphere.
std::string Compact(std::int32_t angle, bool isLongitude)
{
    char text[kGeoTextSize];
    std::string s = FormatLatLon(angle, text, isLongitude);
    // The second erase counts in the already shortened text: its index 11 was index 12 of the
    // formatted one.
    if (s.size() > 4)
        s.erase(4, 1);
    if (s.size() > 11)
        s.erase(11, 1);
    return s;
}

// Both ends of the from-to span count as inside. A track from trackStart on, or a selected one, is
// taken whatever the span says.
bool TrackTaken(const UserObjectRecord& r)
{
    const UserObjectDrawSettings& d = UserDrawing.UserDrawSettings;
    const std::uint32_t t = r.time;
    return (t >= d.trackFrom && t <= d.trackTo) || t >= d.trackStart || DbObj.IsTrackSelected(r.id);
}

} // namespace

std::string TrackSoundingsText()
{
    std::string out;
    // Kept across tracks, so a track that begins where the one before it ended does not repeat
    // that point.
    std::optional<ObjectPointRecord> last;
    for (const UserObjectRecord& track : ObjectsOfKind(kObjTrack)) {
        if (!TrackTaken(track))
            continue;
        const std::vector<ObjectPointRecord> points = ReadUserPoints(track.id);
        const std::size_t count = std::min<std::size_t>(points.size(), track.count);
        for (std::size_t i = 0; i < count; ++i) {
            const ObjectPointRecord& p = points[i];
            if (p.depth < kMinDepthTenths)
                continue;
            // Both differences must be small: 250 units of longitude at the same latitude is a new
            // point. The subtraction is done in 64 bits because two 32-bit positions can differ by
            // more than 32 bits hold.
            if (last && std::abs(static_cast<long long>(p.lon) - last->lon) < kNearLonUnits &&
                std::abs(static_cast<long long>(p.lat) - last->lat) < kNearLatUnits)
                continue;
            last = p;
            const QDateTime at = QDateTime::fromSecsSinceEpoch(p.time).toLocalTime();
            char line[96];
            std::snprintf(line, sizeof line, "%4d.%02d.%02d% 02d:%02d;", at.date().year(), at.date().month(),
                          at.date().day(), at.time().hour(), at.time().minute());
            out += line;
            out += Compact(p.lat, false) + ";" + Compact(p.lon, true);
            std::snprintf(line, sizeof line, ";%.1f", p.depth / 10.0);
            std::string depth = line;
            if (depth.size() >= 2 && depth[depth.size() - 2] == '.')
                depth[depth.size() - 2] = ',';
            out += depth + "\r\n";
        }
    }
    return out;
}

bool WriteTrackSoundings(QWidget* owner)
{
    TSaveDialog dialog;
    dialog.Filter = QStringLiteral("Excel CSV file (*.csv)|*.csv");
    dialog.FileName = ProgramPath(QStringLiteral("Data")) + QLatin1Char('/');
    if (!dialog.Execute(owner) || dialog.FileName.isEmpty())
        return false;
    QSaveFile file(dialog.FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = TrackSoundingsText();
    // The result needs no check here: commit() fails after a write error and leaves an existing
    // file as it was.
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}
