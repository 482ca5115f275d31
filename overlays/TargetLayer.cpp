// The target rows of the live layer.
#include "overlays/TargetLayer.h"

#include "common/NavGeometry.h"
#include "overlays/GdiShapes.h"
#include "overlays/PaletteColours.h"
#include "overlays/RingsAndMarks.h"
#include "targets/TargetTable.h"

#include <array>

using namespace overlaydraw;

namespace {

// Each refresh walks the target table once: DrawTargetLayer first brings a slot's CPA and TCPA up
// to date, then settles its alert state, then decides whether and how strongly DrawTarget shows
// it. That order matters because the drawing reads the CPA values and alert state just written to
// the slot. Results are cached per slot in cpaBases, which lives on between refreshes. The
// activation ring is drawn separately and shares no state with the walk.
constexpr std::uint8_t kRadarDanger = kFlagFromTtd | kFlagRadarCpaAlarm;

// Moving targets whose CPA the refresh keeps: radar targets only with a course and a CPA of their own
// ('N'), no aids to navigation, no SAR aircraft.
bool KeepsCpa(const Arpa_typ& t)
{
    const bool source = t.kind >= 1 || (t.cog < kCogNotAvailable && t.acquisition == 'N');
    return source && t.kind != kKindAisStation && t.speed < kNotAvailable && t.course < kNotAvailable &&
           !(t.kind == kKindAisVessel && t.navStatus == kNavSarAircraft);
}

// What a target's CPA was last computed from and what it gave: the refresh recomputes it only when one of
// them changed, so that a refresh for the cursor or the chart costs no geodesy for 2000 targets.
struct CpaBasis {
    MovingPosition own;
    MovingPosition target;
    float tcpa = 0.0f;
    float cpa = 0.0f;
    std::int32_t id = -1;
};
// Indexed like TargetTable. The initial id of -1 matches no occupied slot, so the first pass over
// a target computes.
std::array<CpaBasis, kTargetSlots> cpaBases;

bool SameMotion(const MovingPosition& a, const MovingPosition& b)
{
    return a.position == b.position && a.cog == b.cog && a.sog == b.sog;
}

// The cached results are compared as well as the inputs. If the slot was reused or its values were
// set to not available in the meantime, the comparison fails and the CPA is computed again.
void KeepCpaCurrent(int slot, Arpa_typ& t, const MovingPosition& own)
{
    CpaBasis& b = cpaBases[static_cast<std::size_t>(slot)];
    const MovingPosition target{t.pos, t.course, t.speed};
    if (b.id == t.id && b.tcpa == t.tcpa && b.cpa == t.cpa && SameMotion(b.own, own) &&
        SameMotion(b.target, target))
        return;
    ComputeCpaTcpa(own, target, t.tcpa, t.cpa);
    b = CpaBasis{own, target, t.tcpa, t.cpa, t.id};
}

} // namespace

void DrawAisActivationRing(QPainter& canvas, const OverlayContext& view, bool ownPositionValid,
                           const GeoPoint& ownPosition, bool aisShown, float range, int dx, int dy)
{
    if (!ownPositionValid || !aisShown || view.scaleStepIndex >= 17)
        return;
    if (!(range > 0 && range < 9999) || static_cast<int>(range * view.pixelsPerNm) < 13)
        return;
    OverlayContext shifted = view;
    // Projects through the original view, so the pan offset is added once. The captured reference
    // is good only while this call runs.
    shifted.geoToPoint = [&view, dx, dy](const GeoPoint& g) {
        const TPoint p = view.Screen(g);
        return TPoint{p.x + dx, p.y + dy};
    };
    SetClearBrush(canvas);
    canvas.setPen(QPen(ToQColor(DrawingColours.ARPAT), 1, Qt::SolidLine));
    DrawGeoCircle(canvas, shifted, ownPosition, 0, range);
}

int DrawTargetLayer(QPainter& canvas, const OverlayContext& view, const TargetDrawInputs& in,
                    const TargetLayerSources& buttons, bool ownDataUsable, int dx, int dy)
{
    // DrawTarget leaves a bold 10 point font behind when it writes reference or test marks, so the
    // caller's font is put back after the walk.
    const QFont font = canvas.font();
    const MovingPosition own{in.ownPosition, in.ownCog, in.ownSog};
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id == -1)
            continue;
        if (KeepsCpa(t)) {
            if (ownDataUsable) {
                KeepCpaCurrent(slot, t, own);
            } else {
                // With these values DrawTarget shows neither CPA marks nor a CPA line.
                t.tcpa = kNotAvailable;
                t.cpa = kNotAvailable;
            }
        }
        // Both bits must be set. Such a target is drawn whatever the source buttons say, and the
        // continue keeps it from being drawn twice.
        if (t.kind == kKindRadar && (t.flags & kRadarDanger) == kRadarDanger) {
            t.alertState = kAlertStateRadarCpa;
            DrawTarget(canvas, view, in, slot, true, dx, dy);
            continue;
        }
        if (t.alertState == kAlertStateRadarCpa)
            t.alertState = 0;
        else if (t.alertState == 3)
            t.alertState = 2;
        // The id tells the radars apart: 2999 belongs to the first button, 3000 to the second.
        if (t.kind < kKindAisVessel && ((buttons.arpa1 && t.id < 3000) || (buttons.arpa2 && t.id >= 3000)))
            DrawTarget(canvas, view, in, slot, false, dx, dy);
        if (buttons.ais && (t.kind == kKindAisVessel || t.kind == kKindAisStation))
            DrawTarget(canvas, view, in, slot, t.alertState == 1, dx, dy);
        if (t.kind == kKindProprietary)
            DrawTarget(canvas, view, in, slot, false, dx, dy);
    }
    canvas.setFont(font);
    return CheckTargetFillLevel();
}
