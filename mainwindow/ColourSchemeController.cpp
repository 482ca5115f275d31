// The colour schemes' controller: the main window's glyph groups in the scheme's colours, recoloured from the
// master lists once per presentation, group and scheme, then taken from the cache; the day/dusk/night
// command.
#include "mainwindow/ColourSchemeController.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/CustomCursors.h"
#include "common/GlyphImages.h"
#include "common/SystemValues.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RouteBarGlyphs.h"
#include "mainwindow/UserObjectBarGlyphs.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/PaletteColours.h"
#include "overlays/UiPalette.h"
#include "platform/vcl/ImageList.h"
#include "presentation/DisplayModes.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cstdio>

namespace {

// The tool-bar picture a button shows, kept on the button so that a new scheme can redraw it.
const char* const kGlyphProperty = kToolBarGlyphProperty;
// The symbol and line bars' pictures, as their buttons show them; the route bar's stand above captions.
constexpr int kBarGlyphSize = 20;
constexpr int kRouteBarGlyphSize = 16;

QImage Coloured(const QImage& picture, TColor colour)
{
    // The conversion gives one 32-bit QRgb per pixel, which the scan line cast below depends on.
    // qRgb sets full alpha, so only opaque pure red and pure blue pixels match; others keep their
    // colour.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QRgb to = qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == red)
                line[x] = to;
            else if (line[x] == blue)
                line[x] = 0; // the transparent ground
        }
    }
    return image;
}

} // namespace

int ColourSchemeController::CacheSlot(int presentation, int group, int scheme)
{
    // Each presentation takes 7 groups of 3 schemes, 21 places, with those of group 0 left empty.
    // Presentation 1, group 4, scheme 2 gives 21 + 12 + 2 = 35, and the highest place, 21 + 18 + 2
    // = 41, is the last of the 42 in UiPaletteCache. A new group or scheme needs both this formula
    // and the array size changed.
    return presentation * 21 + group * 3 + scheme;
}

void ColourSchemeController::CreateGlyphLists()
{
    ImageList1x = new TImageList(kToolBarGlyphSize, kToolBarGlyphSize, &form_);
    DrawToolBarMasters(ImageList1x);
    ImageList1 = new TImageList(kToolBarGlyphSize, kToolBarGlyphSize, &form_);
    // Starts as a copy, so buttons have pictures before the first recolouring and the list already
    // holds an entry for each master picture.
    ImageList1->Assign(*ImageList1x);
}

void ColourSchemeController::SetToolBarGlyph(QAbstractButton* button, int picture)
{
    if (!button)
        return;
    // The number is kept even while ImageList1 does not exist; RefreshToolBarGlyphs can then set
    // the icon from it later.
    button->setProperty(kGlyphProperty, picture);
    if (ImageList1)
        button->setIcon(ImageList1->Icon(picture));
}

void ColourSchemeController::RefreshToolBarGlyphs()
{
    if (!ImageList1)
        return;
    for (QWidget* bar : {form_.ToolBar1, form_.ToolBar2}) {
        if (!bar)
            continue;
        for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
            // Buttons that never went through SetToolBarGlyph have no number and keep their own
            // icon.
            const QVariant picture = button->property(kGlyphProperty);
            if (picture.isValid())
                button->setIcon(ImageList1->Icon(picture.toInt()));
        }
        bar->update();
    }
    // This button is found by object name and has a fixed picture, so it needs no stored number.
    if (auto* std = form_.findChild<QAbstractButton*>(QStringLiteral("StdBtnX"))) {
        std->setIcon(QIcon());
        std->setIcon(ImageList1->Icon(kGlyphStd));
    }
}

QWidget* ColourSchemeController::GlyphBar(int group) const
{
    return group == 2 ? form_.SymbBar : group == 3 ? form_.LineBar : group == 4 ? form_.RouteBar : nullptr;
}

TImageList*& ColourSchemeController::Master(int group)
{
    // Returns a reference to the member pointer, so MakeBarGlyphLists can fill it through the
    // call. Any group outside 1 to 3 ends at list 4, so callers must keep to groups 1 to 4; Target
    // works the same way.
    return group == 1 ? ImageList1x : group == 2 ? ImageList2x : group == 3 ? ImageList3x : ImageList4x;
}

TImageList*& ColourSchemeController::Target(int group)
{
    return group == 1 ? ImageList1 : group == 2 ? ImageList2 : group == 3 ? ImageList3 : ImageList4;
}

bool ColourSchemeController::MakeBarGlyphLists(int group)
{
    // The master doubles as the mark that the group is done, which is why it is stored only after
    // the buttons have been gone through. A missing bar returns false and leaves nothing behind,
    // so a later call can start afresh.
    if (Master(group))
        return true;
    QWidget* bar = GlyphBar(group);
    if (!bar)
        return false;
    const int size = group == 4 ? kRouteBarGlyphSize : kBarGlyphSize;
    auto* master = new TImageList(size, size, &form_);
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
        const QByteArray name = button->property(kBarGlyphProperty).toString().toLatin1();
        if (name.isEmpty())
            continue;
        // The symbol and line bars' pictures go by caption, the route bar's by button name.
        const QImage picture =
            group == 4 ? RouteBarGlyphImage(name.constData(), size) : BarGlyphImage(name.constData(), size);
        // Remembers the picture's place in the list on the button; RefreshBarGlyphs finds the
        // recoloured picture by the same number.
        button->setProperty(kGlyphProperty, master->Add(picture));
    }
    Master(group) = master;
    Target(group) = new TImageList(size, size, &form_);
    // The copy gives the scheme list the same count and order as the master, so picture i can be
    // recoloured into picture i.
    Target(group)->Assign(*master);
    return true;
}

void ColourSchemeController::RecolourLogo(const std::vector<TColor>& from, const std::vector<TColor>& to)
{
    RecolorImage(ImageListLogoX, 0, from, 0, ImageListLogo, to);
    if (form_.imgLogo)
        form_.imgLogo->setPixmap(QPixmap::fromImage(ImageListLogo->Image(0)));
}

void ColourSchemeController::RefreshBarGlyphs(int group)
{
    QWidget* bar = GlyphBar(group);
    if (!bar || !Target(group))
        return;
    // Only buttons with a picture name were given a list number, so the others are left alone.
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
        if (!button->property(kBarGlyphProperty).toString().isEmpty())
            button->setIcon(Target(group)->Icon(button->property(kGlyphProperty).toInt()));
    bar->update();
}

void ColourSchemeController::SetUiPalette(int group)
{
    if (group < 1 || group > kGlyphGroupCount)
        return;
    const int scheme = UiColours.CurrentColourScheme;
    // Repeated calls in an unchanged scheme end here, before any recolouring. The entries start at
    // -1, so the first call for a group in schemes 0 to 2 goes through.
    if (UiPaletteScheme[group] == scheme)
        return;
    // A group whose lists do not exist (yet) stays unremembered and is tried again with the next call.
    if (group >= 2 && group <= 4 && !MakeBarGlyphLists(group))
        return;
    // Group 5 has no lists here, and the logo waits until both of its lists have been made.
    if (group == 5 || (group == 6 && (!ImageListLogoX || !ImageListLogo)))
        return;
    TImageList* master = group <= 4 ? Master(group) : nullptr;
    TImageList* target = group <= 4 ? Target(group) : nullptr;
    if (group <= 4 && (!master || !target))
        return;
    const std::vector<TColor> from = GlyphSourceColours(group);
    const std::vector<TColor> to = GlyphTargetColours(group);
    if (group == 1 && SystemValues.ScreenWidth < 1280)
        if (QWidget* tools = form_.findChild<QWidget*>(QStringLiteral("ToolBtn")))
            tools->show();

    if (group == 6) {
        RecolourLogo(from, to);
    } else {
        const int presentation = SetupParameters.pres_mode != 0 ? 1 : 0;
        // A reference to the cache place, so the assignment below fills the cache itself.
        // Presentation 0, group 2, scheme 1 uses place 7.
        TImageList*& cached = UiPaletteCache[CacheSlot(presentation, group, scheme)];
        if (cached) {
            target->Assign(*cached);
        } else {
            // Recolouring starts from the master's design colours and not from the last scheme's
            // result, so changes of scheme do not build on each other.
            for (int i = 0; i < master->Count(); ++i)
                RecolorImage(master, i, from, i, target, to);
            cached = new TImageList(target->Width(), target->Height(), &form_);
            // The cache needs its own copy, because the target list is overwritten with the next
            // scheme.
            cached->Assign(*target);
        }
        if (group == 1)
            RefreshToolBarGlyphs();
        else
            RefreshBarGlyphs(group);
    }
    // Set only after the group has been recoloured; the early returns above leave the old value,
    // so the group is not taken as done.
    UiPaletteScheme[group] = scheme;

    // The range check protects SchemeCursorsMade, which has three places. Cursor making hangs on
    // this scheme mark and not on the group, so whichever group gets here first does it.
    if (scheme < 0 || scheme > 2 || SchemeCursorsMade[scheme])
        return;
    const TColor colour = SchemeCursorColour(DrawingColours.CURSR, scheme);
    for (int which = 0; which < 2; ++which) {
        const QImage picture = SchemeCursorPicture(which);
        if (picture.isNull())
            continue; // tried again with the next call
        const QCursor cursor(QPixmap::fromImage(Coloured(picture, colour)), 16, 16);
        // The first picture goes to slots 11 to 13 and the second to 14 to 16, by scheme; scheme 2
        // uses 13 and 16.
        if (SetCursorOfSlot((which == 0 ? 11 : 14) + scheme, cursor) && which == 0)
            SchemeCursorsMade[scheme] = true;
    }
}

void ColourSchemeController::DaylightChange(QObject* sender)
{
    TForm1& f = form_;
    // Changes of the boxes while the initial values are still being loaded have no effect.
    if (!mainWindowState.InitialsLoaded)
        return;
    // The twin that was used sets the other one.
    if (sender == f.Daylight2)
        f.Daylight->setCurrentIndex(f.Daylight2->currentIndex());
    else
        f.Daylight2->setCurrentIndex(f.Daylight->currentIndex());
    // A colour mode change always brings the calibrated palette back.
    if (f.operatorPanels.keyboard.StandardPaletteSelected && g_MapManager) {
        g_MapManager->SetCalibratedPalette(true);
        f.operatorPanels.keyboard.StandardPaletteSelected = false;
    }
    // A combo box without a selection has index -1, which becomes 0, the day scheme; 1 is dusk and
    // 2 is night.
    const int scheme = std::clamp(f.Daylight->currentIndex(), 0, 2);
    // The scheme is kept in three places that must agree. SetUiPalette reads this one, so it has
    // to be stored before glyphs are recoloured for the new scheme.
    UiColours.CurrentColourScheme = static_cast<std::int8_t>(scheme);
    SetupParameters.colour_scheme = static_cast<std::uint8_t>(scheme);
    f.displayModes.DayNightMode = static_cast<std::uint8_t>(scheme);
    if (g_map && g_map->SetColorScheme(scheme))
        StartupSteps.ChartRedrawSeconds = 0;
    ChartRedraw.PaletteChangePending = true;
    f.sBrillValPositionChange(nullptr);
    // The route panel's note is filled again in the new colours.
    RouteMonitor.LastNoteWaypoint = -1;
    const TSetupParameters& s = SetupParameters;
    MonitorCommands.MonitorBacklight =
        static_cast<std::uint8_t>(CalibratedBacklight(scheme, s.BackDay, s.BackDusk, s.BackNight));
    // Day, dusk and night queue commands 2, 3 and 4. The backlight is stored first, so it already
    // belongs to the new scheme when the command is queued.
    QueueMonitorCommand(f.displayModes.DayNightMode + 2);
    if (OperatorKeypad.PanelPresent) {
        // The panel gets 100 at night and 200 otherwise; the night text is "A01,100".
        OperatorKeypad.KeypadBrilliance = scheme == 2 ? 100 : 200;
        char text[16];
        std::snprintf(text, sizeof text, "A01,%03d", OperatorKeypad.KeypadBrilliance);
        SendPanelCommand(text);
    }
    f.displayModes.BrillPanelCountdown = 10;
    // The wind read-out is drawn again in the new colours at the next second.
    f.ownShipPanels.LastWindSum = -1.0f;
}
