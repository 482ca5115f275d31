/*
 * Turns one target-table slot, and the AIS slot associated with it if there is one, into the
 * finished strings of the target data window. DescribeTarget drives the work: it fills the header
 * lines, has Motion add course, speed, approach and heading, then runs RadarPage and AisPage
 * whatever the target's kind, and AidPanel for aids to navigation. Missing values come out as
 * dashes rather than as their raw codes. The lookups for ship type, cargo, aid type, rate of turn
 * and navigational status need no target and can be called on their own. Nothing is kept between
 * calls, and the target records are only read.
 */
#include "targets/TargetDataText.h"

#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"

#include <QStringList>

#include <cmath>
#include <cstring>

namespace {

const QString kDeg = QStringLiteral(" \u00B0");

// ShipTypeText compares the code for equality, so a row that stands for a range carries the first
// number of that range, as 70 does for 70 to 79.
struct ShipTypeEntry {
    int code;
    const char* text;
};
// The ship-type list: ranges of ten share their first entry; 30-37 and 50-59 name single types.
constexpr ShipTypeEntry kShipTypes[] = {
    {20, "20  Wing-In-Ground"},
    {30, "30  Fishing"},
    {31, "31  Towing"},
    {32, "32  Towing, large"},
    {33, "33  Dredging"},
    {34, "34  Diving"},
    {35, "35  Military"},
    {36, "36  Sailing"},
    {37, "37  Pleasure craft"},
    {40, "40  High speed craft"},
    {50, "50  Pilot vessel"},
    {51, "51  Search and rescue"},
    {52, "52  Tug"},
    {53, "53  Port tender"},
    {54, "54  Anti-pollution"},
    {55, "55  Law enforcement"},
    {58, "58  Medical transport"},
    {59, "59  Non-combatant"},
    {60, "60  Passenger"},
    {70, "70  Cargo"},
    {80, "80  Tanker"},
    {90, "90  Other"},
};


// The position in the array is the aid type itself, 0 to 31, so inserting or moving an entry
// renames the types after it.
constexpr const char* kAidTypes[] = {
    "Not specified",
    "Reference point",
    "Racon",
    "Offshore structure",
    "Emergency wreck Mark. Buoy",
    "Light without sectors",
    "Light with sectors",
    "Leading Light Front",
    "Leading Light Rear",
    "Beacon, Cardinal N",
    "Beacon, Cardinal E",
    "Beacon, Cardinal S",
    "Beacon, Cardinal W",
    "Beacon, Port hand",
    "Beacon, Starboard hand",
    "Beacon, Pref. channel port",
    "Beacon, Pref. channel stbd.",
    "Beacon, Isolated danger",
    "Beacon, Safe water",
    "Beacon, Special mark",
    "Cardinal Mark N",
    "Cardinal Mark E",
    "Cardinal Mark S",
    "Cardinal Mark W",
    "Port hand mark",
    "Starboard hand mark",
    "Preferred Channel Port hand",
    "Preferred Channel Stbd.hand",
    "Isolated danger",
    "Safe Water",
    "Special Mark",
    "Light Vessel/LANBY/Rigs",
};

// Indexed by navigational status 0 to 8; NavStatusText deals with the numbers above that.
constexpr const char* kNavStatuses[] = {
    "Under way using engine",     "At anchor", "Not under command", "Restricted manouverability",
    "Constrained by her draught", "Moored",    "Aground",           "Engaged in fishing",
    "Under way sailing",
};

QString LatLonText(std::int32_t units, bool isLongitude)
{
    char text[kGeoTextSize] = {};
    const double degrees = nrm2deg(units);
    // FormatLatLon is given ten-thousandths of a minute, 60 * 10000 = 600000 to the degree, so
    // 10.5 degrees goes in as 6300000. Rounding instead of truncating keeps the conversion from
    // losing a unit.
    FormatLatLon(static_cast<std::int32_t>(std::lround(degrees * 600000.0)), text, isLongitude);
    return QString::fromLatin1(text);
}

QString Fixed(const char* text, std::size_t size)
{
    // A field filled to its last byte has no terminating zero, so the length is bounded by the
    // field size. Trimming makes a field of blanks come out empty, which the callers test for.
    return QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, size))).trimmed();
}

QString Size(int length, int beam)
{
    return QString::asprintf("L:%d   B:%d", length, beam);
}

QString Caption(const Arpa_typ& t, bool hasAis, const RadarNames& radars)
{
    switch (t.kind) {
    case kKindRadar: {
        // The number range of the id tells the radar: 1000 to 2999 is radar 1 and 3000 to 4999
        // radar 2. Ids outside both get the neutral caption below, even if a radar name is set.
        const QString& name = t.id >= 3000 && t.id < 5000 ? radars.radar2 : radars.radar1;
        QString c = name.isEmpty() || t.id < 1000 || t.id >= 5000 ? QStringLiteral("Radar target")
                                                                  : name + QStringLiteral(" target");
        if (hasAis)
            c += QStringLiteral(" (AIS)");
        return c;
    }
    case kKindSimulated:
        return QStringLiteral("Simulated target");
    case kKindAisVessel:
    case kKindAisStatic: {
        QString c = IsSarAircraft(t) ? QStringLiteral("AIS SAR aircraft") : QStringLiteral("AIS target");
        // A repeat count of 0 adds nothing, 1 adds the bare word, and 3 gives "(Repeated 3
        // times)".
        if (t.repeat == 1)
            c += QStringLiteral(" (Repeated)");
        else if (t.repeat > 1)
            c += QString::asprintf(" (Repeated %d times)", t.repeat);
        return c;
    }
    case kKindTextSender:
        return QStringLiteral("Own ship AIS data");
    case kKindAisStation: {
        QString c = QStringLiteral("AIS Aid to Navigation");
        if (t.repeat == 1)
            c += QStringLiteral(" (Repeated)");
        else if (t.repeat > 1)
            c += QString::asprintf(" (Repeat %d)", t.repeat);
        return c;
    }
    case kKindProprietary:
        return QStringLiteral("Seismic streamer");
    default:
        return QStringLiteral("Other target");
    }
}

bool IsAisKind(const Arpa_typ& t)
{
    // A range test on the kind numbers, so it depends on the order of the kind constants; a kind
    // added between these two would count as AIS here.
    return t.kind >= kKindAisVessel && t.kind <= kKindTextSender;
}

void Motion(const Arpa_typ& t, TargetDataTexts& x)
{
    const bool station = t.kind == kKindAisStation;
    const bool sar = IsSarAircraft(t);
    const bool radar = t.kind == kKindRadar;
    x.course.label =
        radar && (t.flags & kFlagCourseThroughWater) ? QStringLiteral("CTW:") : QStringLiteral("COG:");
    // The zero-padded width keeps three digits before the point, so 7.5 reads 007.5.
    x.course.value = t.course < kNotAvailable
                         ? QString::asprintf("%05.1f", static_cast<double>(t.course)) + kDeg
                         : QStringLiteral("---.-") + kDeg;
    x.course.shown = !station;
    x.speed.label =
        radar && (t.flags & kFlagSpeedThroughWater) ? QStringLiteral("STW:") : QStringLiteral("SOG:");
    // The raw value 1022 means "this fast or faster", so it is tested before the converted speed.
    // It stands for 102.2 knots in tenths for a vessel, but for whole knots for a SAR aircraft,
    // hence the two texts.
    if (t.kind == kKindAisVessel && t.sog == 1022)
        x.speed.value = sar ? QStringLiteral(">1021") : QStringLiteral(">102.1");
    else if (t.speed >= kNotAvailable)
        x.speed.value = QStringLiteral("-.-");
    else
        x.speed.value = QString::asprintf(sar ? "%.0f" : "%.1f", static_cast<double>(t.speed));
    x.speed.shown = !station;
    // One condition serves both CPA and TCPA, so the two lines appear and disappear together.
    const bool cpaShown = !station && t.kind != kKindSimulated && !sar;
    x.cpa = {QStringLiteral("CPA:"),
             t.cpa < kNotAvailable ? QString::asprintf("%.2f", static_cast<double>(t.cpa))
                                   : QStringLiteral("-.--"),
             cpaShown};
    x.tcpa = {QStringLiteral("TCPA:"),
              t.tcpa < kNotAvailable ? QString::asprintf("%.1f", static_cast<double>(t.tcpa))
                                     : QStringLiteral("-.-"),
              cpaShown};
    // For a SAR aircraft the heading field carries the altitude in metres, so this case has to
    // come before the heading is read as an angle: 4094 means higher than can be reported, and
    // larger values mean unknown.
    if (sar) {
        x.heading.label = QStringLiteral("ALT:");
        x.heading.value = t.heading < 4094    ? QString::asprintf("%4d m", t.heading)
                          : t.heading == 4094 ? QStringLiteral(">4093 m")
                                              : QStringLiteral("---- m");
    } else if (IsAisKind(t) || (radar && t.heading < kHeadingNoAisData)) {
        x.heading.label = QStringLiteral("HDG:");
        // The heading is held in tenths of a degree: 455 gives 045.5, and 3600 or more means that
        // none is known.
        x.heading.value = t.heading < 3600 ? QString::asprintf("%05.1f", t.heading * 0.1) + kDeg
                                           : QStringLiteral("---.-") + kDeg;
    } else {
        // Lines are shown by default, so the remaining kinds, and radar targets without AIS data,
        // must switch this one off.
        x.heading.shown = false;
    }
    x.rot = {QStringLiteral("ROT:"), RateOfTurnText(t.rot), IsAisKind(t) && !sar};
}

void RadarPage(const Arpa_typ& t, bool hasAis, TargetDataTexts& x)
{
    // A radar target whose heading is not the "no AIS data" mark is worded as a TTD target:
    // activated or sleeping instead of acquiring or tracking.
    const bool ttd = t.heading != kHeadingNoAisData;
    // Lost comes first, because it overrides both wordings below.
    if (t.status == 'L' || t.status == 'X')
        x.radarStatus = QStringLiteral("Lost target");
    else if (!ttd)
        x.radarStatus = t.status == 'Q'   ? QStringLiteral("Acquiring target")
                        : t.status == 'T' ? QStringLiteral("Established tracking")
                                          : QStringLiteral("---");
    else
        x.radarStatus = (t.flags & kFlagRadarSleeping) ? QStringLiteral("Sleeping on radar")
                        : t.status == 'T'              ? QStringLiteral("Activated on radar")
                                                       : QStringLiteral("---");
    QStringList parts;
    if (hasAis)
        parts << QStringLiteral("AIS");
    if (t.flags & kFlagReference)
        parts << QStringLiteral("Reference");
    if (t.flags & kFlagTest)
        parts << QStringLiteral("Test target");
    // The plain text is used only when no remark applies; otherwise the remarks replace it, for
    // example "AIS, Test target".
    x.radarType = parts.isEmpty() ? QStringLiteral("Radar tracked target") : parts.join(QStringLiteral(", "));
    // The acknowledged flag counts only together with the alarm flag. Without an alarm, "No alert"
    // is stated just for targets that came from TTD; for the others the alert state is not known,
    // so dashes are shown.
    if (t.flags & kFlagRadarCpaAlarm)
        x.radarAlert = (t.flags & kFlagRadarCpaAcknowledged) ? QStringLiteral("CPA alarm (acknowledged)")
                                                             : QStringLiteral("CPA alarm");
    else
        x.radarAlert = (t.flags & kFlagFromTtd) ? QStringLiteral("No alert") : QStringLiteral("---");
    x.radarAcquisition = t.acquisition == 'A'   ? QStringLiteral("Automatic")
                         : t.acquisition == 'M' ? QStringLiteral("Manual")
                         : t.acquisition == 'R' ? QStringLiteral("Reported")
                                                : QStringLiteral("---");
    x.radarMmsi = t.staticData.mmsi != 0 ? QString::number(t.staticData.mmsi) : QStringLiteral("---");
}

// `a` supplies the AIS data and `shown` is the target the window is open for. Without a twin both
// are the same slot.
void AisPage(const Arpa_typ& shown, const Arpa_typ& a, bool twin, TargetDataTexts& x)
{
    const AisStaticData& s = a.staticData;
    const QString call = Fixed(s.callSign, sizeof s.callSign);
    x.aisCallSign = call.isEmpty() ? QStringLiteral("---") : call;
    x.aisImo = s.imo > 9 ? QString::asprintf("%09d", s.imo) : QStringLiteral("---");
    if (twin) {
        // With a twin the MMSI comes from the radar target's own static data, and the second and
        // channel stay empty.
        x.aisMmsi = QString::asprintf("%09d", shown.staticData.mmsi);
    } else {
        // An AIS slot uses its MMSI as its id, padded here to nine digits.
        x.aisMmsi = QString::asprintf("%09d", a.id);
        // For these slots aisFlags holds the channel as a letter, which is left out when it is not
        // A to Z. Second 7 on channel B gives "07 B".
        const char channel = static_cast<char>(a.aisFlags);
        x.aisSecondChannel = QString::asprintf("%02d ", a.timeStamp) +
                             (channel >= 'A' && channel <= 'Z' ? QString(QLatin1Char(channel)) : QString());
    }
    x.aisShipType = ShipTypeText(s.shipType);
    x.aisCargo = CargoText(s.shipType);
    const QString destination = Fixed(s.destination, sizeof s.destination);
    x.aisDestination = destination.isEmpty() ? QStringLiteral("---") : destination;
    // Only four zeros count as no ETA at all. Otherwise each part is judged by itself: day 5,
    // month 0, hour 24, minute 30 gives "05/-- --:30".
    if (s.etaDay == 0 && s.etaMonth == 0 && s.etaHour == 0 && s.etaMinute == 0)
        x.aisEta = QStringLiteral("---");
    else
        x.aisEta = (s.etaDay != 0 ? QString::asprintf("%02d", s.etaDay) : QStringLiteral("--")) +
                   (s.etaMonth != 0 ? QString::asprintf("/%02d", s.etaMonth) : QStringLiteral("/--")) +
                   (s.etaHour < 24 ? QString::asprintf(" %02d", s.etaHour) : QStringLiteral(" --")) +
                   (s.etaMinute < 60 ? QString::asprintf(":%02d", s.etaMinute) : QStringLiteral(":--"));
    const int draught = s.draught == 255 ? 0 : s.draught;
    // The four dimensions are distances from the antenna, so opposite ones add up to length and
    // beam. Bow 100, stern 20, port 10, starboard 8 and draught 65 (tenths of a metre) give "L:120
    // B:18   D:6.5 m".
    if (s.dimBow == 0 && s.dimStern == 0 && s.dimPort == 0 && s.dimStarboard == 0 && draught == 0)
        x.aisSize = QStringLiteral("---");
    else
        x.aisSize = Size(s.dimBow + s.dimStern, s.dimPort + s.dimStarboard) +
                    (draught != 0 ? QString::asprintf("   D:%0.1f m", draught * 0.1) : QStringLiteral(" m"));
}

void AidPanel(const Arpa_typ& t, TargetDataTexts& x)
{
    const AisStaticData& s = t.staticData;
    x.atonMmsi = QString::number(t.mmsi);
    // An aid keeps its aid type in the ship-type field, so that number must be read with the aid
    // table and not with ShipTypeText.
    x.atonType = AidTypeText(s.shipType);
    const int f = t.aisFlags;
    // The two low bits together form a state of their own, so the value 3 is tested before either
    // bit alone. Flags 6, for example, give "Off Posn Unlit ".
    QString status = (f & 3) == 3 ? QStringLiteral("Missing ")
                     : (f & 1)    ? QStringLiteral("Virtual ")
                     : (f & 2)    ? QStringLiteral("Off Posn ")
                                  : QStringLiteral("In position");
    if (f & 4)
        status += QStringLiteral("Unlit ");
    if (f & 8)
        status += QStringLiteral("Racon err");
    x.atonStatus = status;
    x.atonSize = s.dimBow == 0 && s.dimStern == 0 && s.dimPort == 0 && s.dimStarboard == 0
                     ? QStringLiteral("---")
                     : Size(s.dimBow + s.dimStern, s.dimPort + s.dimStarboard);
}

} // namespace

// In the thirties and fifties the second digit is part of the type itself, so those are left out
// although they lie within 20 to 99. ShipTypeText and CargoText both rely on this split, which
// keeps them from reading the same digit in two ways.
bool HasCargoDigit(int shipType)
{
    const int tens = shipType / 10;
    return shipType >= 20 && shipType <= 99 && (tens == 2 || tens == 4 || tens >= 6);
}

std::vector<ShipTypeListEntry> ShipTypeEntries()
{
    std::vector<ShipTypeListEntry> entries;
    for (const ShipTypeEntry& e : kShipTypes)
        entries.push_back({e.code, QString::fromLatin1(e.text)});
    return entries;
}


bool IsSarAircraft(const Arpa_typ& t)
{
    // The kind is checked as well, so that the same status number in a slot of another kind is not
    // taken for an aircraft.
    return (t.kind == kKindAisVessel || t.kind == kKindAisStatic) && t.navStatus == kNavSarAircraft;
}

QString ShipTypeText(int shipType)
{
    // Types with a cargo digit are rounded down to their ten: 74 looks up 70, "Cargo". Others must
    // match exactly, so 36 finds "Sailing" while 38 has no row and gives dashes.
    const int code = HasCargoDigit(shipType) ? shipType / 10 * 10 : shipType;
    for (const ShipTypeEntry& e : kShipTypes)
        if (e.code == code)
            return QString::fromLatin1(e.text);
    return QStringLiteral("---");
}

QString CargoText(int shipType)
{
    if (!HasCargoDigit(shipType))
        return QStringLiteral("---");
    static const char* const kCargo[] = {"None", "Hazard or pollutant cat. X", "Hazard or pollutant cat. Y",
                                         "Hazard or pollutant cat. Z", "Hazard or pollutant cat. OS"};
    const int digit = shipType % 10;
    // Digits 5 to 9 name no cargo category: 74 gives "Hazard or pollutant cat. OS", 75 gives
    // dashes.
    return digit <= 4 ? QString::fromLatin1(kCargo[digit]) : QStringLiteral("---");
}

QString AidTypeText(int type)
{
    return type >= 0 && type < static_cast<int>(std::size(kAidTypes)) ? QString::fromLatin1(kAidTypes[type])
                                                                      : QStringLiteral("---");
}

QString RateOfTurnText(int rot)
{
    // These special values must be sorted out before the formula, which would turn them into
    // ordinary-looking rates. 128 is accepted beside -128 as "not available".
    if (rot == -128 || rot == 128)
        return QStringLiteral("---.-");
    if (rot == 0)
        return QStringLiteral("0");
    if (rot == 127)
        return QStringLiteral("stbd >10");
    if (rot == -127)
        return QStringLiteral("port >10");
    // AIS sends about 4.733 times the square root of the rate, so the factor undoes the scale and
    // squaring undoes the root. Squaring loses the sign, which is put back for port turns: 20
    // gives 17.9 and -20 gives -17.9.
    const double root = rot * 0.21126909;
    const double perMinute = rot < 0 ? -root * root : root * root;
    return QString::asprintf("%.1f", perMinute);
}

QString NavStatusText(int navStatus, const char* label)
{
    // These two statuses show the slot's own label, of which at most 33 characters are read. The
    // label may therefore lack a terminating zero but must not be null here.
    if (navStatus == 14 || navStatus == 15)
        return QString::fromLatin1(label, static_cast<qsizetype>(strnlen(label, 33)));
    if (navStatus >= 0 && navStatus < static_cast<int>(std::size(kNavStatuses)))
        return QString::fromLatin1(kNavStatuses[navStatus]);
    return QStringLiteral("---");
}

// Position, bearing, distance, motion and the radar page describe `t` itself; only the status line
// and the AIS page switch to the twin.
TargetDataTexts DescribeTarget(const Arpa_typ& t, const Arpa_typ* twin, const RadarNames& radars)
{
    TargetDataTexts x;
    x.caption = Caption(t, twin != nullptr, radars);
    x.id.label = QStringLiteral(" Id:");
    if (t.kind == kKindSimulated) {
        x.id.value = QString::asprintf("s%d", t.id);
    } else if (IsAisKind(t)) {
        x.id.label.clear();
        const QString call = Fixed(t.staticData.callSign, sizeof t.staticData.callSign);
        // Call signs shorter than six characters are moved in by two blanks.
        x.id.value = call.size() < 6 ? QStringLiteral("  ") + call : call;
    } else if (t.kind == kKindAisStation) {
        x.id.shown = false;
    } else {
        x.id.value = QString::number(t.id);
    }
    x.latitude = {QString(), LatLonText(t.pos.lat, false), true};
    x.longitude = {QString(), LatLonText(t.pos.lon, true), true};
    x.bearing = {QStringLiteral("BRG:"), QString::asprintf("%05.1f", static_cast<double>(t.bearing)) + kDeg,
                 true};
    x.distance = {QStringLiteral("DIST:"), QString::asprintf("%.1f", static_cast<double>(t.distance)), true};
    Motion(t, x);
    const Arpa_typ& ais = twin ? *twin : t;
    const bool vessel = t.kind == kKindAisVessel || t.kind == kKindAisStatic;
    // A radar target has no navigational status of its own, so the line appears for it only when a
    // twin supplies one.
    x.status = {QStringLiteral("Status:"), NavStatusText(ais.navStatus, ais.label),
                (vessel && !IsSarAircraft(t)) || twin};
    x.quality = {QString(), t.posAccuracy == 1 ? QStringLiteral("HQ") : QStringLiteral("LQ"),
                 t.kind >= kKindAisVessel && t.kind <= kKindAisStation};
    RadarPage(t, twin != nullptr, x);
    AisPage(t, ais, twin != nullptr, x);
    // For other kinds the panel's texts stay empty.
    if (t.kind == kKindAisStation)
        AidPanel(t, x);
    return x;
}
