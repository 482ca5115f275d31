// The highlight notices.
#include "settings/HighlightNotices.h"

#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"

#include <QCheckBox>
#include <QVariant>
#include <QWidget>

#include <cstdint>

TVrlNoticeStates VrlNoticeStates;

namespace {

// Bits 1 to 12; bit 0 lies outside the mask.
constexpr std::int32_t kAreas = 0x1ffe;
constexpr std::int32_t kNavHazards = 0x10000;
constexpr std::int32_t kSafetyContour = 0x20000;
constexpr int kRedrawForNotices = 94;

enum class Areas { None, Some, All };

// Looks at the area bits alone: 0x6 gives Some, 0x1ffe and -1 give All, and 0x10001 gives None
// because neither of its bits is in the mask.
Areas AreasOf(std::int32_t w)
{
    const std::int32_t a = w & kAreas;
    return a == 0 ? Areas::None : a == kAreas ? Areas::All : Areas::Some;
}

// A missing window or check box counts as lanes not shown.
bool RouteLanesShown()
{
    const QWidget* w = FindToolWindow("WpDlg");
    const QCheckBox* lanes = w ? w->findChild<QCheckBox*>(QStringLiteral("ckShowLanes")) : nullptr;
    return lanes && lanes->isChecked();
}

// The format must contain "%s": without it find returns npos and replace throws. Only the first
// one is filled in.
std::string Formatted(const char* format, const std::string& list)
{
    std::string out = format;
    out.replace(out.find("%s"), 2, list);
    return out;
}

} // namespace

// isVisible is also false while a parent of the panel is hidden.
bool CourseDeviationPanelShown()
{
    const QWidget* panel =
        MainWindow() ? MainWindow()->Window()->findChild<QWidget*>(QStringLiteral("WpPanel")) : nullptr;
    return panel && panel->isVisible();
}

bool AlertsWindowListsRouteResults()
{
    const QWidget* w = FindToolWindow("AlarmDlg");
    return w && w->isVisible() && w->property("routeResultCount").toInt() > 0;
}

bool RouteHighlightsShown()
{
    return (MainIniValues.RouteHighlightAlways && !CourseDeviationPanelShown()) ||
           AlertsWindowListsRouteResults();
}

void updateHighlightNotices()
{
    // Kept for the comparison at the end, so that a redraw is requested only when a flag or hint
    // has changed.
    const TVrlNoticeStates before = VrlNoticeStates;
    TVrlNoticeStates& s = VrlNoticeStates;

    const std::int32_t w = MainIniValues.AgndHighlightFlags;
    // -1 has every bit set, so a single cleared bit is enough to raise the notice.
    s.HighlightsOff = w != -1;
    if (w != -1) {
        const bool hazards = (w & kNavHazards) != 0;
        // The first words open the sentence, hence the capital letters. For 0x6 the hazard bit is
        // clear and the areas are Some, which gives "Navigational hazards, some special condition
        // area".
        std::string list = hazards ? "" : "Navigational hazards";
        switch (AreasOf(w)) {
        case Areas::None:
            list += hazards ? "Special condition area" : ", special condition area";
            break;
        case Areas::Some:
            list += hazards ? "Some special condition area" : ", some special condition area";
            break;
        case Areas::All:
            break;
        }
        s.HighlightsHint = Formatted("%s higlights are Off.\nClick to select highlighting", list);
    }

    const std::int32_t r = MainIniValues.RouteHighlightFlags;
    // With the setting on, the course-deviation panel must be hidden; with it off, route results
    // must be listed. Either way a word of -1 has nothing switched off and raises no notice.
    bool shown = MainIniValues.RouteHighlightAlways && !CourseDeviationPanelShown() && r != -1;
    if (!shown)
        shown = !MainIniValues.RouteHighlightAlways && r != -1 && AlertsWindowListsRouteResults();
    const bool allOff = !MainIniValues.RouteHighlightAlways && !CourseDeviationPanelShown() &&
                        !AlertsWindowListsRouteResults() && !RouteLanesShown();
    if (allOff) {
        s.RouteHighlightsOff = true;
        s.RouteHighlightsHint =
            "All route highlights are Off. Click to turn on route lanes and select highlighting";
    } else {
        // When the notice is not due, only its flag is cleared below; the hint keeps its last
        // text.
        if (shown) {
            const bool contour = (r & kSafetyContour) != 0;
            const bool hazards = (r & kNavHazards) != 0;
            const Areas areas = AreasOf(r);
            std::string list = contour ? "" : "crossing safety contour";
            if (!hazards) {
                if (!list.empty())
                    list += ", ";
                list += "navigational hazards";
            }
            if (areas != Areas::All) {
                // Each hint of this branch gets one line break. With contour and hazards both off
                // the list is long and breaks here, so the last format below has none. For 0 the
                // list is "crossing safety contour, navigational hazards," and "special condition
                // area" on the next line.
                if (!list.empty())
                    list += contour || hazards ? ", " : ",\n";
                list += areas == Areas::None ? "special condition area" : "some special condition area";
            }
            // Here the list would start with "some", so a fixed text puts that word ahead of
            // "route".
            if (contour && hazards && areas == Areas::Some)
                s.RouteHighlightsHint =
                    "Some route special condition area higlights are Off.\nClick to select highlighting";
            else if (contour || hazards || areas == Areas::All)
                s.RouteHighlightsHint =
                    Formatted("Route %s higlights are Off.\nClick to select highlighting", list);
            else
                s.RouteHighlightsHint =
                    Formatted("Route %s higlights are Off. Click to select highlighting", list);
        }
        s.RouteHighlightsOff = shown;
    }

    if (!(s == before)) {
        mainWindowState.ChartRedrawRequest = true;
        mainWindowState.RedrawReason = kRedrawForNotices;
    }
}
