// Picked lights and the camera's light.
#include "overlays/ChartLightPicks.h"

#include "overlays/PaletteColours.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

// Keeps the lights the operator picked, draws their sector legs and horizon rings, and words the
// caption for the light a camera aims at. PickLightAt changes the slots, with the newest pick
// last, and DrawPickedLightSectors reads them on each drawing and renews their screen points.
// CameraLightAt uses no slots; it works from the light list alone. Picking and aiming share the
// same screen tolerance.
bool Near(const LightEntry& l, int x, int y, int tolerance)
{
    return std::abs(x - l.screenX) < tolerance && std::abs(y - l.screenY) < tolerance;
}

int SectorWidth(const LightEntry& l)
{
    if (!l.HasSector())
        return 3600;
    // Angles are in tenths of a degree. A sector from 3500 to 100 passes north: -3400 + 3600 =
    // 200, or 20 degrees.
    const int w = l.sectorTo - l.sectorFrom;
    return w < 0 ? w + 3600 : w;
}

} // namespace

bool PickLightAt(PickedLights& picks, const std::vector<LightEntry>& lights, std::uint8_t mode, int x, int y)
{
    std::size_t picked = lights.size();
    // The first light in list order within the tolerance wins, not the nearest.
    for (std::size_t i = 0; i < lights.size() && picked == lights.size(); ++i)
        if (Near(lights[i], x, y, kLightPickTolerance))
            picked = i;
    if (picked == lights.size())
        return false;
    const LightEntry& light = lights[picked];
    for (std::size_t s = 0; s < picks.size(); ++s) {
        PickedLightSlot& slot = picks[s];
        if (!slot.inUse || !(slot.position == light.position))
            continue;
        // Picking a light again in another mode only switches its mode; in the same mode it takes
        // the pick off.
        if (slot.mode != mode) {
            slot.mode = mode;
            return true;
        }
        // Taken off: the older picks move up into its place.
        for (std::size_t k = s; k > 0; --k)
            picks[k] = picks[k - 1];
        // Free slots gather at the front, so the slot a new pick pushes out is an empty one or the
        // oldest.
        picks[0] = PickedLightSlot{};
        return true;
    }
    picks[0] = std::move(picks[1]);
    picks[1] = std::move(picks[2]);
    PickedLightSlot fresh;
    fresh.inUse = true;
    fresh.mode = mode;
    fresh.height = light.height;
    fresh.position = light.position;
    fresh.screenPoint = {light.screenX, light.screenY};
    // Entries on exactly the same pixel are the sectors of one light. Starting at the picked entry
    // misses none, since an earlier one there would have been picked first.
    for (std::size_t i = picked; i < lights.size() && fresh.entries.size() < kPickedLightCopies; ++i)
        if (lights[i].screenX == light.screenX && lights[i].screenY == light.screenY)
            fresh.entries.push_back(lights[i]);
    picks[2] = std::move(fresh);
    return true;
}

void ClearPickedLights(PickedLights& picks)
{
    for (PickedLightSlot& s : picks)
        s = PickedLightSlot{};
}

int LightHorizonRadius(double pixelsPerNm, double connHeight, int heightTenths)
{
    const double bridge = connHeight > 0 ? std::sqrt(connHeight) : 0.0;
    const double light = heightTenths > 0 ? std::sqrt(heightTenths / 10.0) : 0.0;
    // The geographic range in nautical miles for heights in metres: 16 m and 250 tenths give 2.08
    // * (4 + 5) = 18.7, or 187 pixels at 10 per mile.
    const double r = pixelsPerNm * 2.08 * (bridge + light);
    // Unusable or huge results become 0, which keeps the cast in range and makes the caller leave
    // out the rings.
    return std::isfinite(r) && r > 0 && r < 1e6 ? static_cast<int>(r) : 0;
}

void DrawPickedLightSectors(QPainter& canvas, const OverlayContext& view, PickedLights& picks, double connHeight)
{
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    for (PickedLightSlot& slot : picks) {
        if (!slot.inUse)
            continue;
        slot.screenPoint = view.Screen(slot.position);
        int range = 9999;
        canvas.setPen(QPen(Qt::black, 1, Qt::DashLine));
        for (const LightEntry& l : slot.entries) {
            if (!l.HasSector() || (l.colourCode != 4 && slot.mode == 0))
                continue;
            // In a mode other than 0 the range only shrinks from leg to leg: 12, 9, 15 are drawn
            // as 12, 9, 9. Mode 0 gives each entry its own range.
            range = slot.mode != 0 ? std::min(range, static_cast<int>(l.range)) : l.range;
            DrawSectorLeg(canvas, view, l.sectorFrom, 1, l.colourCode, range, slot.screenPoint, slot.position);
            DrawSectorLeg(canvas, view, l.sectorTo, -1, l.colourCode, range, slot.screenPoint, slot.position);
        }
        const int r = LightHorizonRadius(view.pixelsPerNm, connHeight, slot.height);
        if (r <= 0)
            continue;
        const TPoint c = slot.screenPoint;
        canvas.setPen(QPen(ToQColor(DrawingColours.LITYW), 1, Qt::DashLine));
        canvas.drawEllipse(QRect(c.x - r, c.y - r, 2 * r, 2 * r));
        canvas.setPen(QPen(Qt::black, 1, Qt::DashLine));
        canvas.drawEllipse(QRect(c.x - r - 2, c.y - r - 2, 2 * r + 4, 2 * r + 4));
    }
    canvas.restore();
}

CameraLightCaption CameraLightAt(const std::vector<LightEntry>& lights, TPoint aim,
                                 const std::function<std::string(int)>& descriptionOf)
{
    CameraLightCaption out;
    int best = -1, second = -1, bestWidth = 3601;
    for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
        const LightEntry& l = lights[static_cast<std::size_t>(i)];
        if (!Near(l, aim.x, aim.y, kLightPickTolerance))
            continue;
        const int width = SectorWidth(l);
        // A light with a sector must contain the aim's bearing flag and be narrower than the best
        // so far. One without is taken only until a real sector has been found; the start value
        // 3601 lets the first candidate in.
        const bool take = l.HasSector() ? l.inSector && width < bestWidth : bestWidth >= 3600;
        if (!take)
            continue;
        // The second is the light just displaced, so a candidate that never became best is not
        // remembered.
        second = best;
        best = i;
        bestWidth = width;
    }
    if (best < 0)
        return out;
    const auto description = [&](int i) { return descriptionOf ? descriptionOf(i) : std::string(); };
    const auto character = [&](int i) { return lights[static_cast<std::size_t>(i)].text; };
    out.index = best;
    if (second < 0) {
        // A lone light shows its description above its character, or the character alone on the
        // first line.
        out.line1 = description(best);
        if (!out.line1.empty())
            out.line2 = character(best);
        else
            out.line1 = character(best);
        return out;
    }
    // Two lights show both characters. If one is missing, the second light's description takes the
    // first line, and without that the remaining character moves up, so the first line is not left
    // blank above a filled one.
    out.line1 = character(best);
    out.line2 = character(second);
    if (out.line1.empty()) {
        out.line1 = description(second);
        if (out.line1.empty()) {
            out.line1 = out.line2;
            out.line2.clear();
        }
    } else if (out.line2.empty()) {
        out.line2 = out.line1;
        out.line1 = description(second);
        if (out.line1.empty()) {
            out.line1 = out.line2;
            out.line2.clear();
        }
    }
    return out;
}

std::string LightDescriptionAt(const LightEntry& light, const std::vector<std::string>& texts,
                               const std::vector<GeoPoint>& positions)
{
    // The lists run in parallel and the shorter one sets the limit. The first exact position match
    // wins; no match gives an empty text.
    for (std::size_t i = 0; i < texts.size() && i < positions.size(); ++i)
        if (positions[i] == light.position)
            return texts[i];
    return {};
}
