// The commands of the symbol and line bars: they arm an editing mode and choose symbol, line type and
// colour; the clicks on the chart that follow are the cursor action's. A finish button first disarms a
// mode, and closes its bar when none is armed.
#include "mainwindow/Form1.h"
#include "common/ScaleControls.h"
#include "mainwindow/NavigationMarks.h"
#include "mainwindow/UserObjectSymbols.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectEntry.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFrame>

namespace {

// Colour number that SyFixedClick and LiFixedTypeClick set along with their symbol or line type.
// It is a preset: a later SyColourExecute or LiColourExecute overwrites it.
constexpr int kYellow = 4;

// Accepts null, so the result of a findChild that found nothing can be passed straight in.
void Release(QAbstractButton* b)
{
    if (b)
        b->setChecked(false);
}

// Names are looked up on each call, and a name the bar does not have is skipped silently. A
// renamed button therefore stays down without any error.
void ReleaseNamed(QWidget* bar, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        Release(bar->findChild<QAbstractButton*>(QString::fromLatin1(name)));
}

void PressNamed(QWidget* bar, const char* name)
{
    if (auto* b = bar->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->setChecked(true);
}

// The one mode button of a bar that is down.
void OnlyDown(QWidget* bar, std::initializer_list<const char*> modes, const char* down)
{
    // Releasing comes before pressing, so `down` may itself be in `modes`. ArmSymbolMode passes
    // all three buttons, while the line commands list just the other two.
    ReleaseNamed(bar, modes);
    PressNamed(bar, down);
}

void ShowObjectsOfNow()
{
    ShowObjectsStampedNow(static_cast<std::uint32_t>(tickClock.TickTime));
}

// One of the symbol bar's three modes armed: its button alone down, the chart clicks set for it.
enum class SymbolMode { Delete, Edit, Draw };

// Sets both mode flags and the cursor action from `mode`, so going straight from one mode to
// another leaves nothing of the former. Draw after Delete, for example, gives SymbolDrawMode true,
// SymbolEditMode false and CursorActionMode 0 instead of 5.
void ArmSymbolMode(QWidget* bar, const char* button, SymbolMode mode)
{
    OnlyDown(bar, {"btnSyDel", "btnSyEdit", "btnSyDraw"}, button);
    cursorModes.EditModeActive = true;
    cursorModes.SymbolDrawMode = mode == SymbolMode::Draw;
    cursorModes.SymbolEditMode = mode == SymbolMode::Edit;
    // Deleting has no flag of its own: it is EditModeActive with both symbol flags false and
    // action 5. The line bar uses the same field with 3 for its own delete.
    cursorModes.CursorActionMode = mode == SymbolMode::Delete ? 5 : 0;
    if (mode == SymbolMode::Delete)
        ChartRedrawPending = true;
    if (mode == SymbolMode::Edit)
        cursorModes.InfoPromptPending = false;
    if (mode == SymbolMode::Draw)
        ShowObjectsOfNow();
}

// Copies the line bar's state to where the chart tools and the drawing settings read it. Line
// modes 2 (draw) and 3 (edit) both become entry mode 3, while 0 and 1 become 0. Call it after
// changing LineEditMode or the bar's visibility, or the copies keep the former state.
void SyncLineEntry()
{
    cursorModes.ChartTools.lineBarVisible = Form1 && Form1->LineBar && Form1->LineBar->isVisible();
    UserDrawing.UserDrawSettings.lineEntryMode = cursorModes.LineEditMode >= 2 ? 3 : 0;
}

// The route bar's entry ends and the bar goes before another bar opens.
void EndRouteEntry(TForm1& f)
{
    if (!f.RouteBar->isVisible())
        return;
    // The finish command runs before the bar is hidden, so a route entry still open is ended and
    // not just covered up. The explicit hide makes the bar go whatever that command did with it.
    f.btnRtOk->setChecked(true);
    f.RtOkExecute(f.btnRtOk);
    f.RouteBar->hide();
}

// A bar just shown: the tool windows make room, the pointer goes onto it, its pictures take the palette.
void BarOpened(TForm1& f, int paletteGroup)
{
    f.ArrangeToolWindows();
    // QCursor::setPos wants screen coordinates, so the point 40, 140 inside the window is mapped
    // first. The pointer then follows the window to wherever it stands.
    QCursor::setPos(f.mapToGlobal(QPoint(40, 140)));
    f.SetUiPalette(paletteGroup);
    ChartRedrawPending = true;
}

} // namespace

void TForm1::sy_delExecute(QObject*)
{
    ArmSymbolMode(SymbBar, "btnSyDel", SymbolMode::Delete);
}

void TForm1::sy_editExecute(QObject*)
{
    ArmSymbolMode(SymbBar, "btnSyEdit", SymbolMode::Edit);
}

void TForm1::sy_drawExecute(QObject*)
{
    ArmSymbolMode(SymbBar, "btnSyDraw", SymbolMode::Draw);
}

// Works in two stages. With a mode armed it clears the mode, releases the mode buttons and returns
// with the bar still open; with none armed it closes the bar, the picture selection and the route
// panel. Callers that want the bar gone after a single call must hide it themselves, as
// OpenLineBar does.
void TForm1::SyOkExecute(QObject*)
{
    Release(btnSyOk);
    if (cursorModes.EditModeActive) {
        cursorModes.EditModeActive = cursorModes.SymbolDrawMode = cursorModes.SymbolEditMode =
            cursorModes.InfoPromptPending = false;
        cursorModes.CursorActionMode = 0;
        cursorModes.PickedSymbol = 0;
        ChartRedrawPending = true;
        ReleaseNamed(SymbBar, {"btnSyDel", "btnSyEdit", "btnSyDraw"});
        return;
    }
    SymbBar->hide();
    SymbSelection->hide();
    Release(SymbSelBtn);
    ArrangeToolWindows();
    ChartRedrawPending = true;
    if (RoutePanel)
        RoutePanel->hide();
    // Cleared even when there is no RoutePanel, and before the info panels are arranged, so the
    // flag agrees with what is on screen by then.
    cursorModes.ChartTools.routePanelVisible = false;
    ArrangeInfoPanels(0);
}

// Symbol and colour are set together here, unlike SyExecute, which leaves the colour alone. The
// picture selection is closed because it changes quick buttons only.
void TForm1::SyFixedClick(int symbol)
{
    cursorModes.SymbolChoice.symbol = symbol;
    cursorModes.SymbolChoice.colour = kYellow;
    PressNamed(SymbBar, "btnSyNinfo");
    SymbSelection->hide();
    Release(SymbSelBtn);
}

void TForm1::SyExecute(QObject* sender)
{
    auto* b = qobject_cast<QAbstractButton*>(sender);
    if (!b)
        return;
    const int tag = b->property("Tag").toInt();
    toolBarController.SelectedSymbolButtonTag = tag;
    // The quick buttons count from 0, the first of them being SyBtn5.
    SetupParameters.symb_btn = static_cast<std::uint8_t>(tag - kFirstQuickSymbolTag);
    // The button's Picture property is the source, not its tag, so a picture given to it by
    // ShowPicture decides which symbol is drawn.
    cursorModes.SymbolChoice.symbol = SymbolOfPicture(b->property("Picture").toInt());
    bearingTool.QuickSymbolCode = cursorModes.SymbolChoice.symbol;
    bool fixedDown = false;
    for (int i = 1; i <= 4; ++i)
        if (auto* fixed = SymbBar->findChild<QAbstractButton*>(QStringLiteral("SyBtn%1").arg(i)))
            fixedDown = fixedDown || fixed->isChecked();
    if (fixedDown) {
        SymbSelection->hide();
        Release(SymbSelBtn);
    }
    b->setChecked(true);
}

void TForm1::SyChange(QObject*)
{
    if (SymbSelection->isVisible()) {
        SymbSelection->hide();
        Release(SymbSelBtn);
        return;
    }
    // QRect::right() is the last column inside the bar, so one more is the first free column: a
    // bar at x 0 and 60 wide has right() 59, and the selection starts at 60. Both positions are
    // relative to the parent, so the two widgets need the same one.
    SymbSelection->move(SymbBar->geometry().right() + 1, SymbBar->y());
    SymbSelection->show();
    SymbSelection->raise();
    SymbSelBtn->setChecked(true);
}

namespace {

// The quick button (SyBtn5 to SyBtn17) of `tag`, or null.
QAbstractButton* QuickSymbolButton(QWidget* bar, int tag)
{
    if (tag < kFirstQuickSymbolTag || tag > kLastQuickSymbolTag)
        return nullptr;
    // Matches by the Tag property and not by name. A button without that property reads as 0.
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
        if (b->property("Tag").toInt() == tag)
            return b;
    return nullptr;
}

// The number is stored even if the selection has no button SymbPic with that number; the old icon
// then stays. SyExecute later reads the number back from this property.
void ShowPicture(QAbstractButton* b, QWidget* selection, int picture)
{
    b->setProperty("Picture", picture);
    if (const auto* shown = selection->findChild<QAbstractButton*>(QStringLiteral("SymbPic%1").arg(picture))) {
        b->setProperty("iconSymbol", shown->property("iconSymbol"));
        b->setIcon(shown->icon());
    }
}

} // namespace

// Gives the picture picked in the selection to the quick button used last, which symb_btn
// remembers, and makes it the current symbol at once. The button need not be pressed again.
void TForm1::SymbToolBtnClick(int picture)
{
    const int tag = SetupParameters.symb_btn + kFirstQuickSymbolTag;
    QAbstractButton* b = QuickSymbolButton(SymbBar, tag);
    // Rejects a stored button number outside the quick range and a picture outside the table
    // before anything is written, which also keeps the array index below within the quick buttons'
    // entries.
    if (!b || picture < 0 || picture >= kSymbolPictureCount)
        return;
    ShowPicture(b, SymbSelection, picture);
    // The array counts from 0 and the tags from 1, so tag 5 is kept in element 4.
    // ApplyQuickSymbolPictures reads with the same shift.
    SetupParameters.symb_imsge[tag - 1] = static_cast<std::uint8_t>(picture);
    b->setChecked(true);
    cursorModes.SymbolChoice.symbol = SymbolOfPicture(picture);
    bearingTool.QuickSymbolCode = cursorModes.SymbolChoice.symbol;
}

void TForm1::ApplyQuickSymbolPictures()
{
    // A record whose quick symbols were never chosen holds zeros: the bar keeps its own pictures then.
    bool chosen = false;
    // Picture 0 is also a real choice, so a single zero proves nothing. One entry other than zero
    // makes the whole record count: with 0, 7, 0 the first and third buttons do get picture 0.
    for (int tag = kFirstQuickSymbolTag; tag <= kLastQuickSymbolTag; ++tag)
        chosen = chosen || SetupParameters.symb_imsge[tag - 1] != 0;
    for (int tag = kFirstQuickSymbolTag; tag <= kLastQuickSymbolTag; ++tag) {
        const int stored = SetupParameters.symb_imsge[tag - 1];
        // A stored number beyond the picture table is passed over, and that button keeps the
        // picture it has.
        if (QAbstractButton* b = QuickSymbolButton(SymbBar, tag); b && chosen && stored < kSymbolPictureCount)
            ShowPicture(b, SymbSelection, stored);
    }
    const int tag = SetupParameters.symb_btn + kFirstQuickSymbolTag;
    if (QAbstractButton* b = QuickSymbolButton(SymbBar, tag)) {
        toolBarController.SelectedSymbolButtonTag = tag;
        b->setChecked(true);
    }
}

void TForm1::SyColourExecute(int colour)
{
    cursorModes.SymbolChoice.colour = colour;
}

// Deleting runs with LineEditMode 0, so SyncLineEntry reports no line entry; action 3 alone tells
// the chart clicks what to do.
void TForm1::LiDdelExecute(QObject*)
{
    OnlyDown(LineBar, {"btnLiEdit", "btnLiDraw"}, "btnLiDel");
    cursorModes.EditModeActive = true;
    cursorModes.CursorActionMode = 3;
    cursorModes.LineEditMode = 0;
    SyncLineEntry();
}

void TForm1::LiEditExecute(QObject*)
{
    OnlyDown(LineBar, {"btnLiDel", "btnLiDraw"}, "btnLiEdit");
    cursorModes.EditModeActive = true;
    cursorModes.CursorActionMode = 0;
    cursorModes.InfoPromptPending = false;
    // Mode 3 edits an existing line and mode 2 draws a new one. LiOkExecute chooses between
    // recolouring and finishing by this number.
    cursorModes.LineEditMode = 3;
    cursorModes.EditedObjectKind = 3;
    cursorModes.objectEntry.EditedLineId = 0; // the line is chosen on the chart next
    cursorModes.DraggedWaypoint = -1;
    SyncLineEntry();
}

void TForm1::LiDrawExecute(QObject*)
{
    OnlyDown(LineBar, {"btnLiDel", "btnLiEdit"}, "btnLiDraw");
    cursorModes.EditModeActive = true;
    cursorModes.CursorActionMode = 0;
    cursorModes.InfoPromptPending = false;
    // Point count and line id both start from zero, so the clicks begin a new line instead of
    // adding to the one handled before.
    cursorModes.EnteredPointCount = 0;
    cursorModes.objectEntry.EditedLineId = 0;
    cursorModes.LineEditMode = 2;
    ShowObjectsOfNow();
    SyncLineEntry();
}

// Saves first and resets afterwards: recolouring and finishing need LineEditMode, EditedLineId and
// EnteredPointCount, which the disarming part clears. As on the symbol bar, the first call disarms
// an armed mode and the next one closes the bar.
void TForm1::LiOkExecute(QObject*)
{
    const bool area = cursorModes.LineChoice.type == 1;
    // Recolours only types 0 and 1, and only when a line has really been chosen; id 0 means none
    // has been.
    if (cursorModes.LineEditMode == 3 && cursorModes.LineChoice.type <= 1 &&
        cursorModes.CursorActionMode == 0 && cursorModes.objectEntry.EditedLineId != 0)
        RecolourUserLine(cursorModes.objectEntry.EditedLineId, cursorModes.LineChoice.colour,
                         static_cast<std::uint32_t>(tickClock.TickTime));
    if (cursorModes.LineEditMode == 2) {
        if (FinishUserLineDrawing(cursorModes.objectEntry.EditedLineId, cursorModes.EnteredPointCount, area) >
            cursorModes.EnteredPointCount)
            ++cursorModes.EnteredPointCount;
    }
    Release(btnLiOk);
    Release(btnLiList);
    SetToolWindowVisible("ListDlg", false);
    if (cursorModes.EditModeActive) {
        cursorModes.EditModeActive = cursorModes.InfoPromptPending = false;
        cursorModes.CursorActionMode = 0;
        cursorModes.EditedObjectKind = 0;
        cursorModes.ObjectFound = false;
        // The search pattern lines keep their object while the pattern window is open.
        if (!ToolWindowVisible("SarDlg"))
            cursorModes.objectEntry.EditedLineId = 0;
        cursorModes.EnteredPointCount = 0;
        cursorModes.DraggedWaypoint = -1;
        // Ends modes 2 and 3, with a redraw. After Delete the mode is already 0 and no redraw is
        // requested here.
        if (cursorModes.LineEditMode > 1) {
            cursorModes.LineEditMode = 0;
            ChartRedrawPending = true;
        }
        ReleaseNamed(LineBar, {"btnLiDel", "btnLiEdit", "btnLiDraw"});
    } else {
        LineBar->hide();
        ArrangeToolWindows();
        ChartRedrawPending = true;
    }
    // A position line left after its first point takes its bearing entry away too.
    if (MarkControls.CrossPanel)
        MarkControls.CrossPanel->hide();
    if (RoutePanel)
        RoutePanel->hide();
    cursorModes.ChartTools.routePanelVisible = false;
    ArrangeInfoPanels(0);
    // Comes last because both the mode and the bar's visibility may have changed above.
    SyncLineEntry();
}

void TForm1::LiFixedTypeClick(int type)
{
    cursorModes.LineChoice.type = type;
    cursorModes.LineChoice.colour = kYellow;
    PressNamed(LineBar, "btnLiNinfo");
}

void TForm1::LiTypeExecute(int type)
{
    cursorModes.LineChoice.type = type;
}

void TForm1::LiColourExecute(int colour)
{
    cursorModes.LineChoice.colour = colour;
}

void TForm1::OpenSymbolBar()
{
    EndRouteEntry(*this);
    if (LineBar->isVisible()) {
        LiOkExecute(nullptr);
        // Needed because LiOkExecute leaves the bar open when it had a mode to disarm. If it
        // closed the bar already, this changes nothing.
        LineBar->hide();
    }
    SymbBar->show();
    SymbBar->raise();
    BarOpened(*this, 2);
}

void TForm1::OpenLineBar()
{
    EndRouteEntry(*this);
    if (SymbBar->isVisible()) {
        SyOkExecute(nullptr);
        // SyOkExecute returns early after disarming a mode, so the bar, the picture selection and
        // its button are put away here as well.
        SymbBar->hide();
        SymbSelection->hide();
        Release(SymbSelBtn);
    }
    LineBar->show();
    LineBar->raise();
    BarOpened(*this, 3);
}

// Only takes the bars off the screen. An armed mode, the chosen line and the points entered stay
// as they are; the finish commands are what clear them.
void TForm1::HideUserObjectBars()
{
    SymbBar->hide();
    SymbSelection->hide();
    LineBar->hide();
    Release(SymbSelBtn);
    ArrangeToolWindows();
}
