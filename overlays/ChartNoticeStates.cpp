// Notice states from the chart view, the settings and the monitor.
#include "overlays/ChartNoticeStates.h"

#include <algorithm>

#include "common/DayCountDate.h"

#include <QDate>
#include <QLocale>

namespace {

// The C locale keeps the month names English whatever the system language is. A day count that
// cannot be decoded gives an empty text.
QString DayText(double day)
{
    DateTimeParts p;
    if (!DecodeDayCountDate(day, p))
        return {};
    return QLocale::c().toString(QDate(p.year, p.month, p.day), QStringLiteral("dd MMM yyyy"));
}

} // namespace

std::uint32_t BetterEncScale(const std::vector<TMapViewScaleLevel>& levels, int selectedBand)
{
    // Starting below zero lets band 0 count as a find.
    int best = -1;
    std::uint32_t scale = kNoBetterScale;
    // The levels may come in any order; of two ENC levels in the same band the first one stays.
    for (const TMapViewScaleLevel& l : levels)
        if (l.enc != 0 && l.band > best) {
            best = l.band;
            scale = l.scale;
        }
    // With ENC levels in bands 2 and 3, selected band 2 gives the scale of band 3, while selected
    // band 3 gives kNoBetterScale. A scale of 0 is treated as no scale.
    return best > selectedBand && scale > 0 ? scale : kNoBetterScale;
}

bool DateRangeExcludesToday(int choice, int choices, double today, double start, double stop)
{
    // With four choices only items 2 and 3 go on to the date test; fewer than two choices, or a
    // choice past the end, never raise the notice.
    if (choices < 2 || choice < choices - 2 || choice >= choices)
        return false;
    // Both ends belong to the range, so a day equal to start or stop is not excluded.
    return today < start || today > stop;
}

QString BetterEncHint(bool atOwnShip, std::uint32_t scale)
{
    return QStringLiteral("%1. Click to set scale 1:%2")
        .arg(atOwnShip ? QStringLiteral("At own ship") : QStringLiteral("At centre"))
        .arg(scale);
}

QString NotRealTimeHint(double start, double stop)
{
    // A range of one day is worded as a single date.
    if (start == stop)
        return QStringLiteral("Display is based on date %1. Click to extend range to current date.")
            .arg(DayText(start));
    return QStringLiteral("Display is based on viewing date range from %1 to %2.\nClick to extend range to "
                          "current date.")
        .arg(DayText(start), DayText(stop));
}

namespace {

// A legend row's cell as the exchange-set records name it: without the base cell's extension.
std::string RecordCellName(std::string cell)
{
    // The extension is removed wherever it occurs, not only at the end: AB123456.000 becomes
    // AB123456. Each round shortens the text by four characters, so the loop ends.
    for (std::size_t at; (at = cell.find(".000")) != std::string::npos;)
        cell.erase(at, 4);
    return cell;
}

bool PlainS57Database(const std::string& name)
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the length asks for at least one character after the prefix.
    return name.size() >= 5 && name.rfind("(S57", 0) == 0;
}

} // namespace

std::vector<std::string>
OutdatedCellNames(const std::vector<TMapLegendData>& rows,
                  const std::function<bool(const std::string&, const std::string&)>& outdated)
{
    std::vector<std::string> names;
    if (!outdated)
        return names;
    for (const TMapLegendData& r : rows) {
        if (!PlainS57Database(r.databaseName))
            continue;
        const std::string cell = RecordCellName(r.cellName);
        // The list is searched first, so the records are not asked again about a cell already in
        // it. Names are compared without extension, which makes rows differing only in that one
        // cell.
        if (std::find(names.begin(), names.end(), cell) == names.end() && outdated(r.databaseName, cell))
            names.push_back(cell);
    }
    return names;
}

void ChartCurrencyTexts(const std::vector<std::string>& names, std::string& text1, std::string& text2)
{
    if (names.empty()) {
        text1.clear();
        return;
    }
    std::string list;
    // The separator is left out while the list is still empty, so two names A and B give "A, B".
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    if (names.size() == 1) {
        text1 = "SSE 27 - ENC " + list + " is not up to date. MUST NOT be used for Primary NAVIGATION";
        text2 = "SSE 27 - ENC " + list +
                " is not up to date.\nA New Edition, Re-issue or Update for this cell is missing and "
                "therefore\nMUST NOT be used for Primary NAVIGATION";
    } else {
        text1 = "SSE 27 - ENCs " + list + " are not up to date. MUST NOT be used for Primary NAVIGATION";
        text2 = "SSE 27 - ENCs " + list +
                " are not up to date.\nNew Editions, Re-issues or Updates for these cells are missing and "
                "therefore\nMUST NOT be used for Primary NAVIGATION";
    }
}

int ChartInfoOutdatedCount(const std::vector<TMapLegendData>& rows,
                           const std::function<bool(const std::string&, const std::string&)>& outdated,
                           bool outdatedDangerResults,
                           const std::vector<std::pair<std::string, std::string>>& atShipOffView,
                           bool bestAtShipOutdated)
{
    // Without the records even the engine's own marks are not counted.
    if (!outdated)
        return 0;
    int count = 0;
    for (const TMapLegendData& r : rows) {
        // The engine's own marks count for every dataset; the exchange-set records only until one counted.
        if (r.hasProperty261 || r.statusBit2)
            ++count;
        // The mark test above still runs for later rows; only the question to the records is
        // skipped. An unmarked row that the records call outdated, followed by a marked row, gives
        // 2, while two unmarked outdated rows give 1.
        if (count > 0)
            continue;
        if (PlainS57Database(r.databaseName) && outdated(r.databaseName, RecordCellName(r.cellName)))
            ++count;
    }
    // From here on each step is a fallback that runs only while nothing has been counted, so
    // together they add at most 1.
    if (count == 0 && bestAtShipOutdated)
        ++count;
    if (count == 0)
        for (const auto& [database, cell] : atShipOffView)
            if (database.size() > 3 && database.rfind("(S57", 0) == 0 && outdated(database, cell)) {
                ++count;
                // One outdated dataset at the ship is reason enough; the remaining cells are not
                // asked about.
                break;
            }
    if (count == 0 && outdatedDangerResults)
        ++count;
    return count;
}

int BrightnessOffCalibration(bool monitorAdjustable, int now, int calibrated)
{
    // The comparison is exact, without tolerance: one step away from the calibrated value already
    // counts as off.
    if (!monitorAdjustable || now == calibrated)
        return 0;
    return now > calibrated ? 1 : -1;
}
