// Light flashing, sector legs and labels.
#include "overlays/ChartLights.h"

#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "presentation/MapConfig.h"
#include "state/BlinkTick.h"
#include "state/UiColours.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One byte per 200 ms phase of each period class; a light is lit when the byte has a bit of its mask.
const std::vector<std::uint8_t> kLightPatterns[kLightPhaseClasses] = {
    {0x00, 0x08, 0x04, 0x8E, 0x02, 0xCB, 0x0F, 0xEF, 0x1F, 0xFF},
    {0x00, 0x00, 0x0C, 0x0E, 0x02, 0x02, 0x0E, 0x0F, 0xC7, 0x27, 0xAF, 0x4F, 0x8F, 0x3F, 0xFF},
    {0x00, 0x00, 0x08, 0x0C, 0x04, 0x06, 0x0A, 0x0A, 0x02, 0x06, 0x8F, 0x0F, 0x0F, 0xEF, 0x2F, 0x0F, 0xCF, 0x1F,
     0x3F, 0xFF},
    {0x00, 0x00, 0x08, 0x0C, 0x04, 0x06, 0x0A, 0x0A, 0x02, 0x06, 0x0E, 0x0E, 0x0F, 0x0F, 0x0F, 0x8F, 0x0F, 0x0F,
     0xEF, 0x2F, 0x1F, 0xDF, 0x1F, 0x3F, 0xFF},
    {0x00, 0x00, 0x00, 0x08, 0x0C, 0x0C, 0x06, 0x06, 0x02, 0x0A, 0x0A, 0x0A, 0x06, 0x06, 0x06, 0x0F, 0x0F, 0x0F,
     0x0F, 0x0F, 0x8F, 0x4F, 0x2F, 0xAF, 0x2F, 0x5F, 0x9F, 0x1F, 0x3F, 0xFF},
    {0x00, 0x00, 0x00, 0x08, 0x08, 0x0C, 0x04, 0x04, 0x06, 0x0E, 0x0A, 0x0A, 0x02, 0x02, 0x02, 0x0E, 0x0E, 0x0E,
     0x0E, 0x0E, 0x8F, 0x8F, 0x0F, 0x2F, 0x2F, 0x2F, 0xEF, 0xEF, 0x2F, 0x0F, 0x0F, 0x0F, 0xCF, 0xDF, 0x1F, 0x3F,
     0x3F, 0x3F, 0xFF, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x08, 0x0C, 0x0C, 0x0C, 0x04, 0x06, 0x02, 0x02, 0x0A, 0x0A, 0x0A, 0x0E, 0x06, 0x06,
     0x06, 0x06, 0x0E, 0x0E, 0x8E, 0x0E, 0x0E, 0x8F, 0x0E, 0x0E, 0x8F, 0x0E, 0x0E, 0x8F, 0x0E, 0x0E, 0xAF, 0x2E,
     0x6E, 0xEF, 0x2E, 0x0E, 0x8F, 0x8E, 0xDE, 0xDF, 0x9E, 0xBE, 0xBF, 0xBE, 0xFE, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x0C, 0x0C, 0x0E, 0x06, 0x06, 0x06,
     0x02, 0x02, 0x0A, 0x0A, 0x0A, 0x0A, 0x0E, 0x06, 0x06, 0x06, 0x06, 0x06, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x6F,
     0x6E, 0x6E, 0x6F, 0x6E, 0x8E, 0x8F, 0x0E, 0x0E, 0x0F, 0x4E, 0xCE, 0xCF, 0x4E, 0x4E, 0x3F, 0x3E, 0xBE, 0xBF,
     0x3E, 0x7E, 0x7F, 0x7E, 0xFE, 0xFF},
    {0x30, 0x30, 0x09, 0x06, 0x06, 0x09, 0x30, 0x30, 0x1F, 0x16, 0x10, 0x19, 0x30, 0x26, 0x27, 0x20, 0x20, 0x29,
     0x22, 0x02, 0x09, 0x00, 0x04, 0x0F, 0x02, 0x80, 0x89, 0x04, 0x06, 0x43, 0x40, 0x80, 0x8D, 0x06, 0x02, 0x49,
     0x40, 0xB0, 0xBB, 0x02, 0x00, 0x4D, 0x44, 0xB2, 0xB3, 0x10, 0x14, 0x5D, 0x52, 0xB2, 0xA9, 0x24, 0x24, 0x6B,
     0x62, 0xA0, 0x89, 0x00, 0x02, 0x43, 0x44, 0x84, 0x89, 0x02, 0x02, 0x4D, 0x44, 0xC0, 0xCB, 0x42, 0x44, 0x4D,
     0x40, 0xC2, 0xC3},
};

// Offsets of the coloured line beside a leg, by screen bearing / 22.5 degrees.
constexpr int kLegOffsetX[17] = {2, 2, 2, 0, 0, 0, -1, -2, -2, -2, -2, 0, 0, 0, 1, 2, 2};
// Both tables are read with one index and give a shift of about two pixels to the clockwise side
// of the leg: index 4, a leg pointing right on screen, gives (0, 2), which is downwards. Entry 16
// repeats entry 0, so a bearing that comes out as a full turn still finds its offset.
constexpr int kLegOffsetY[17] = {0, 0, 1, 2, 2, 2, 2, 0, 0, 0, -1, -2, -2, -2, -2, 0, 0};

// Codes without a case give back the caller's own colour: the canvas pen's colour for flash rings,
// black for sector legs.
QColor LightColour(int colourCode, const QColor& otherwise)
{
    switch (colourCode) {
    case 1: return ToQColor(DrawingColours.LITRD);
    case 3: return ToQColor(DrawingColours.LITGN);
    case 4: return ToQColor(DrawingColours.LITYW);
    case 5: return ToQColor(DrawingColours.CHMGD);
    default: return otherwise;
    }
}

// Without a current map configuration every setting reads as off; the pointer is tested first
// because the drawing code asks without checking it.
bool Setting(int id)
{
    return MapConfigs.CurrentMapConfig && MapConfigs.CurrentMapConfig->GetBool(id);
}

constexpr int kLightsCharacter = 11, kLightsActive = 13, kLightsLeadSectors = 14, kFullLightLines = 21;

// Sector limits are tenths of a degree and are subtracted without regard to north, so a sector
// across north shows up as a large difference: 3550 to 50 gives 3500, which stands for 10 degrees
// and passes the second test. Up to 200, or 20 degrees, passes the first.
bool NarrowWhiteLead(const LightEntry& l)
{
    const int width = std::abs(l.sectorFrom - l.sectorTo);
    return l.colourCode == 4 && width > 0 && (width <= 200 || width >= 3400);
}

// Qt places text by its baseline, so the ascent is added to put the top of the text 6 pixels above
// the light's point.
void WriteLabel(QPainter& canvas, const LightEntry& light)
{
    canvas.save();
    canvas.setPen(ToQColor(UiColours.UserColours[6]));
    canvas.drawText(light.screenX + 15, light.screenY - 6 + canvas.fontMetrics().ascent(),
                    QString::fromStdString(light.text));
    canvas.restore();
}

} // namespace

// inSector and drawnOn are not in the engine's record and start as false; UpdateLightVisibility
// has to run on new entries before sector lights can flash or show their ring.
LightEntry LightEntryOf(const TMapLightDisplay& d)
{
    LightEntry e;
    e.periodIndex = d.periodClass;
    e.colourCode = d.displayColour;
    e.characterMask = d.rhythm;
    e.range = d.range;
    e.period = d.period;
    e.characterCode = d.character;
    e.groupCode = d.group;
    e.height = d.height;
    e.sectorFrom = d.sectorStart;
    e.sectorTo = d.sectorEnd;
    e.screenX = d.screenX;
    e.screenY = d.screenY;
    e.position = {d.lon, d.lat};
    // The length is bounded by the field's size, so a description that fills it without a
    // terminating zero is not read beyond its end.
    e.text = std::string(d.description, strnlen(d.description, sizeof d.description));
    return e;
}

bool ObserverInSector(const LightEntry& light, TPoint p, double rotation)
{
    if (!light.HasSector())
        return false;
    // Screen y grows downwards; the second difference is turned round so that positive means up on
    // the screen.
    const int ddx = p.x - light.screenX, ddy = light.screenY - p.y;
    // With x as the first argument atan2 gives a clockwise angle from screen up, and adding the
    // rotation makes it a chart bearing: a point straight to the right with a rotation of 30 gives
    // 90 + 30 = 120. A point on the light itself has no direction and takes the rotation alone.
    double bearing = ddx == 0 && ddy == 0 ? rotation : std::atan2(ddx, ddy) * 180.0 / M_PI + rotation;
    // atan2 stays within half a turn either way, so one correction is enough as long as the
    // rotation lies between 0 and 360.
    if (bearing < 0)
        bearing += 360.0;
    else if (bearing >= 360.0)
        bearing -= 360.0;
    int b = static_cast<int>(std::trunc(bearing * 10.0));
    int s1 = light.sectorFrom, s2 = light.sectorTo;
    // A sector across north is unrolled past 3600. For 3500 to 100 the end becomes 3700: bearing
    // 50 turns into 3650 and is inside, 200 turns into 3800 and is outside, and 3550 is compared
    // as it stands.
    if (s2 < s1) {
        s2 += 3600;
        if (b < s1)
            b += 3600;
    }
    // The start belongs to the sector and the end does not, so on the common limit of two
    // adjoining sectors only one of them holds the observer.
    return s1 <= b && b < s2;
}

// The result only tells whether the lead-sector legs need a new drawing; the states are updated
// for the whole list in any case, so the loop must not stop at the first change.
bool UpdateLightVisibility(ChartLightState& lights, TPoint observer, double rotation, bool leadSectors,
                           bool observerInChart)
{
    bool redraw = false;
    for (LightEntry& l : lights.Lights) {
        if (!l.HasSector()) {
            l.inSector = false;
            continue;
        }
        // With the observer exactly on the light, or at screen point (0, 0), the previous state is
        // kept rather than worked out anew.
        if ((observer.x == l.screenX && observer.y == l.screenY) || (observer.x == 0 && observer.y == 0))
            continue;
        const bool now = ObserverInSector(l, observer, rotation);
        // This compares the old state with the new one and so has to come before inSector is
        // overwritten.
        if ((l.inSector || now) && leadSectors && now != l.inSector && observerInChart && NarrowWhiteLead(l))
            redraw = true;
        l.inSector = now;
        // Outside the sector no ring counts as shown. When the observer comes back, a lit light
        // differs from this state and StepFlashingLights reports a change.
        if (!now)
            l.drawnOn = false;
    }
    return redraw;
}

bool LightLitNow(const LightEntry& light, const BlinkTickState& tick, bool lightsActive)
{
    // This comes before the lightsActive test, so a class without a pattern is not lit even with
    // flashing off, and the array reads below stay in range.
    if (light.periodIndex >= kLightPhaseClasses)
        return false;
    // With flashing switched off, a light that has a pattern counts as steadily lit.
    if (!lightsActive)
        return true;
    const std::vector<std::uint8_t>& pattern = kLightPatterns[light.periodIndex];
    const int phase = tick.LightPhase[light.periodIndex];
    // The classes have patterns of different lengths; a phase outside the light's own pattern
    // counts as dark instead of reading past its end.
    return phase >= 0 && phase < static_cast<int>(pattern.size()) && (pattern[phase] & light.characterMask) != 0;
}

// This only updates drawnOn and reports whether anything changed; the painting is left to the
// caller.
bool StepFlashingLights(ChartLightState& lights, const BlinkTickState& tick, bool lightsActive)
{
    bool changed = false;
    for (LightEntry& l : lights.Lights) {
        if (l.periodIndex > 8)
            continue;
        // A sector light is lit only for an observer inside it, so inSector must be up to date
        // before this step.
        const bool lit = LightLitNow(l, tick, lightsActive) && (l.inSector || !l.HasSector());
        if (lit != l.drawnOn) {
            l.drawnOn = lit;
            changed = true;
        }
    }
    lights.FlashRingsPainted = true;
    return changed;
}

void DrawLightFlash(QPainter& canvas, const LightEntry& light, bool on, TPoint offset, const TRect& clip,
                    const QImage* chartBitmap)
{
    // The offset is added to the point and to the clip edges alike, so the test amounts to the
    // light's own point against the unshifted clip, edges included. Only the centre is tested; a
    // ring near the edge may reach over it.
    const int x = light.screenX + offset.x, y = light.screenY + offset.y;
    if (x < clip.left + offset.x || x > clip.right + offset.x || y < clip.top + offset.y ||
        y > clip.bottom + offset.y)
        return;
    if (on) {
        canvas.save();
        canvas.setPen(QPen(LightColour(light.colourCode, canvas.pen().color()), 6));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawEllipse(QRect(QPoint(x - 4, y - 5), QPoint(x + 5, y + 4)));
        canvas.restore();
    } else if (chartBitmap) {
        // The patch has to cover the ring with its thick pen: a 10 pixel box with 3 pixels of pen
        // on each side makes 16. For a light at x = 100 it runs from 93 to 108. The source is in
        // chart picture coordinates, and only the target carries the offset.
        const QRect patch(QPoint(light.screenX - 7, light.screenY - 8), QPoint(light.screenX + 8, light.screenY + 7));
        canvas.drawImage(QPoint(x - 7, y - 8), *chartBitmap, patch);
    }
}

void DrawSectorLeg(QPainter& canvas, const OverlayContext& view, int bearingTenths, int side, int colourCode,
                   int rangeTenths, TPoint at, const GeoPoint& position)
{
    GeoPoint from = position, to;
    // The end is computed on the earth and then projected, so the leg's length follows the chart
    // scale. Tenths become units here: 1805 is 180.5 degrees and 95 is 9.5 miles.
    DirPosComputation(&from, &to, deg2rad(bearingTenths / 10.0), rangeTenths / 10.0, 0);
    const TPoint end = view.Screen(to);
    canvas.save();
    // The pen is copied from the canvas so that the caller's width and dash pattern carry over;
    // only the colour is replaced.
    QPen pen = canvas.pen();
    pen.setColor(colourCode == 0 ? ToQColor(DrawingColours.CHBLK) : QColor(Qt::black));
    canvas.setPen(pen);
    canvas.drawLine(at.x, at.y, end.x, end.y);
    if (colourCode != 0) {
        // The offset tables go by direction on the screen, so the chart's rotation is taken out of
        // the bearing first.
        double d = bearingTenths / 10.0 - view.chartRotation;
        if (d < 0)
            d += 360.0;
        const int i = std::clamp(static_cast<int>(std::trunc(d / 22.5)), 0, 16);
        pen.setColor(LightColour(colourCode, pen.color()));
        canvas.setPen(pen);
        const int ox = side * kLegOffsetX[i], oy = side * kLegOffsetY[i];
        canvas.drawLine(at.x + ox, at.y + oy, end.x + ox, end.y + oy);
    }
    canvas.restore();
}

void DrawStaticLights(QPainter& canvas, const OverlayContext& view, const ChartLightState& lights,
                      TPoint observer)
{
    const bool fullLines = Setting(kFullLightLines), lead = Setting(kLightsLeadSectors);
    const bool active = Setting(kLightsActive), character = Setting(kLightsCharacter);
    canvas.save();
    // DrawSectorLeg takes over this dashed pen. The legs are drawn in a loop of their own, so
    // rings and labels come on top of them.
    canvas.setPen(QPen(Qt::black, 1, Qt::DashLine));
    for (const LightEntry& l : lights.Lights) {
        if (!l.HasSector())
            continue;
        const TPoint at{l.screenX, l.screenY};
        if (fullLines) {
            DrawSectorLeg(canvas, view, l.sectorFrom, 1, 0, l.range, at, l.position);
            DrawSectorLeg(canvas, view, l.sectorTo, -1, 0, l.range, at, l.position);
        }
        // The coloured legs depend on inSector as UpdateLightVisibility left it, and are drawn
        // only while the observer is inside the chart area.
        if (lead && l.inSector && view.InChartRect(observer.x, observer.y) && NarrowWhiteLead(l)) {
            DrawSectorLeg(canvas, view, l.sectorFrom, 1, l.colourCode, l.range, at, l.position);
            DrawSectorLeg(canvas, view, l.sectorTo, -1, l.colourCode, l.range, at, l.position);
        }
    }
    canvas.restore();
    for (const LightEntry& l : lights.Lights) {
        if (!l.inSector && l.HasSector())
            continue;
        if (l.characterCode == 1 && (active || lead))
            DrawLightFlash(canvas, l, true, {0, 0}, view.chartRect, nullptr);
        if (!active && lead)
            DrawLightFlash(canvas, l, true, {0, 0}, view.chartRect, nullptr);
        // Period class 9 has no flash pattern, and character code 1 already has its steady ring
        // above; the rest would show nothing, so their text is written instead.
        if (!character && active && l.periodIndex == 9 && l.characterCode != 1)
            WriteLabel(canvas, l);
    }
}

std::vector<int> LightsUnderCursor(const ChartLightState& lights, TPoint cursor)
{
    std::vector<int> under;
    for (std::size_t i = 0; i < lights.Lights.size(); ++i) {
        const LightEntry& l = lights.Lights[i];
        // The area is a square, not a circle: 8 pixels each way with the edges included, 17 by 17
        // in all.
        if (std::abs(l.screenX - cursor.x) <= kLightHoverPixels &&
            std::abs(l.screenY - cursor.y) <= kLightHoverPixels)
            under.push_back(static_cast<int>(i));
    }
    return under;
}

int DrawLightLabel(QPainter& canvas, const OverlayContext& view, const ChartLightState& lights, int index,
                   bool highlighted, bool noDescriptions, bool lightsCursor, TPoint offset)
{
    // An index kept from an earlier light list may no longer exist; it draws nothing and gives
    // width 0.
    if (index < 0 || index >= static_cast<int>(lights.Lights.size()))
        return 0;
    const LightEntry& light = lights.Lights[static_cast<std::size_t>(index)];
    if (!highlighted) {
        WriteLabel(canvas, light);
        return canvas.fontMetrics().horizontalAdvance(QString::fromStdString(light.text));
    }
    if (!lightsCursor)
        return 1;
    const int x = light.screenX + offset.x, y = light.screenY + offset.y;
    const TColor colour = UiColours.UserColours[6];
    int width = 0;
    if (!noDescriptions) {
        // The chart's notes on the light stand above its character.
        const std::size_t n =
            std::min(lights.LightDescriptionTexts.size(), lights.LightDescriptionPositions.size());
        for (std::size_t i = 0; i < n; ++i)
            if (lights.LightDescriptionPositions[i] == light.position)
                width = std::max(width, DrawTextLabel(canvas, view, x + 8, y - 19, colour,
                                                      lights.LightDescriptionTexts[i], clWindow));
    }
    return std::max(width, DrawTextLabel(canvas, view, x + 8, y, colour, light.text, clWindow));
}

void DrawHoveredLightLabels(QPainter& canvas, const OverlayContext& view, const ChartLightState& lights,
                            const std::vector<int>& under, bool lightsCursor, TPoint offset)
{
    // The downward shift also marks the first label: while it is 0 the notes are allowed, after
    // that they are suppressed.
    int v = 0;
    const LightEntry* previous = nullptr;
    for (const int index : under) {
        if (index < 0 || index >= static_cast<int>(lights.Lights.size()))
            continue;
        const LightEntry& light = lights.Lights[static_cast<std::size_t>(index)];
        // Only the lights at the first one's place are labelled, one below the other.
        if (previous != nullptr && !(previous->position == light.position))
            break;
        const int w =
            DrawLightLabel(canvas, view, lights, index, true, v != 0, lightsCursor, {offset.x, offset.y + v});
        const int x = light.screenX + offset.x, y = light.screenY + offset.y;
        // The rectangle reaches above the label for the notes line, 19 pixels higher, and below it
        // for the box. For the second label, with v = 20, it runs from y to y + 45.
        AddToInvalidRect({x + 8, y + v - 20, x + w + 23, y + v + 25});
        v += 20;
        previous = &light;
    }
}
