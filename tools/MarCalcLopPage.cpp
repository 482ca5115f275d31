// The "  LOP" page of the calculations window: its rows, buttons and the handlers that arm, stamp, clear
// and age the lines of position.
#include "common/NamedControl.h"
#include "sensors/OwnShipSensorState.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "tools/LopTable.h"
#include "tools/MainButtonPair.h"
#include "tools/MarCalc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Builds the page and its small strip, connects their controls, and keeps the rows in step with
// LopTable and its capture state. A row button arms its row by putting 1 to 6 in LopCaptureState;
// chart clicks raise that to 7 to 12, and StampLopTime closes the row and returns the state to 0,
// or arms row 2 while the Auto button is down. Each change of the state is copied to
// positionLineStep in the shared cursor modes. BuildLopPage has to run before the other methods,
// which use its widgets unchecked. A one-second timer ages the lines afterwards.
QString Name(const char* stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

QPushButton* SpeedButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Checkable buttons flip before clicked is emitted, so the handlers read isChecked() as the
    // new position.
    b->setCheckable(true);
    return b;
}

QCheckBox* Tick(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QLabel* ValuePanel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}

// Gives the default text of an unused row, numbered within its group: index 4 is in the second
// group and 4 % 3 + 1 makes "Rng.2".
QString EmptyRowText(int index)
{
    return QString::fromLatin1(index < 3 ? "Brg." : "Rng.") + QString::number(index % 3 + 1);
}

} // namespace

void TMarCalc::BuildLopPage()
{
    auto* page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(4, 4, 4, 4);
    txHeading = new QLabel(QStringLiteral("Set  Show  Value       Time       Age       Text"), TabSheet2);
    txHeading->setObjectName(QStringLiteral("txHeading"));
    page->addWidget(txHeading);
    gbBearing = new QGroupBox(QStringLiteral(" Bearing "), TabSheet2);
    gbBearing->setObjectName(QStringLiteral("gbBearing"));
    gbDistance = new QGroupBox(QStringLiteral("Distance"), TabSheet2);
    gbDistance->setObjectName(QStringLiteral("gbDistance"));
    auto* bearingRows = new QGridLayout(gbBearing);
    auto* rangeRows = new QGridLayout(gbDistance);
    for (int i = 0; i < kLopCount; ++i) {
        QGroupBox* group = i < 3 ? gbBearing : gbDistance;
        QGridLayout* grid = i < 3 ? bearingRows : rangeRows;
        const int n = i + 1;
        btnLop[i] = SpeedButton(group, Name("btnLop", n), QStringLiteral("*"));
        btnLop[i]->setCursor(Qt::PointingHandCursor);
        btnLop[i]->setMaximumWidth(24);
        ckLop[i] = Tick(group, Name("ckLop", n));
        pnVal[i] = ValuePanel(group, Name("pnVal", n));
        edTime[i] = new QLineEdit(group);
        edTime[i]->setObjectName(Name("edTime", n));
        // The leading space belongs to the mask, and StampLopTime writes its text with the same
        // space. The part after the semicolon makes the underscore the sign for an empty digit.
        edTime[i]->setInputMask(QStringLiteral(" 99:99;_"));
        edTime[i]->setMaximumWidth(60);
        pnAge[i] = ValuePanel(group, Name("pnAge", n));
        edText[i] = new QLineEdit(EmptyRowText(i), group);
        edText[i]->setObjectName(Name("edText", n));
        btnMove[i] = SpeedButton(group, Name("btnMove", n), QStringLiteral("Move"));
        const int row = i % 3;
        int column = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{btnLop[i], ckLop[i], pnVal[i], edTime[i], pnAge[i],
                                                          edText[i], btnMove[i]})
            grid->addWidget(w, row, column++);
    }
    page->addWidget(gbBearing);
    auto* options = new QHBoxLayout;
    btnAutoLop = SpeedButton(TabSheet2, QStringLiteral("btnAutoLop"), QStringLiteral("Auto 2xLOP"));
    ckAutoDr = Tick(TabSheet2, QStringLiteral("ckAutoDr"), QStringLiteral("Auto DR"));
    ckAutoDr->setCursor(Qt::PointingHandCursor);
    ckExtendLop = Tick(TabSheet2, QStringLiteral("ckExtendLop"), QStringLiteral("Extend LOPs"));
    btnReAnchor = SpeedButton(TabSheet2, QStringLiteral("btnReAnchor"), QStringLiteral("ReAnchor"));
    // The page's own button stays hidden and the strip shows its twin. Both are kept in the same
    // position, because IsMoveActive looks at either.
    btnReAnchor->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{btnAutoLop, ckAutoDr, ckExtendLop, btnReAnchor})
        options->addWidget(w);
    page->addLayout(options);
    page->addWidget(gbDistance);
    auto* bottom = new QHBoxLayout;
    btnMarkEP = SpeedButton(TabSheet2, QStringLiteral("btnMarkEP"), QStringLiteral("Mark EP"));
    btnSetDR = SpeedButton(TabSheet2, QStringLiteral("btnSetDR"), QStringLiteral("Select EP for DR"));
    btnAutoDR = Named<QPushButton>(TabSheet2, "btnAutoDR", "Auto DR");
    btnDrOff = Named<QPushButton>(TabSheet2, "btnDrOff", "DR off");
    btnClearLop = Named<QPushButton>(TabSheet2, "btnClearLop", "Clear");
    btnMini = Named<QPushButton>(TabSheet2, "btnMini", "Minisize");
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnMarkEP, btnSetDR, btnAutoDR, btnDrOff, btnClearLop, btnMini})
        bottom->addWidget(w);
    page->addLayout(bottom);

    // The small strip: the window at 60 pixels shows only it.
    pnMini = new QWidget(this);
    pnMini->setObjectName(QStringLiteral("pnMini"));
    pnMini->setAutoFillBackground(true);
    auto* strip = new QHBoxLayout(pnMini);
    strip->setContentsMargins(2, 2, 2, 2);
    btnAutoLop2 = SpeedButton(pnMini, QStringLiteral("btnAutoLop2"), QStringLiteral("Auto 2xLOP"));
    btnReAnchor2 = SpeedButton(pnMini, QStringLiteral("btnReAnchor2"), QStringLiteral("ReAnchor"));
    btnAutoDR2 = Named<QPushButton>(pnMini, "btnAutoDR2", "Auto DR");
    btnDrOff2 = Named<QPushButton>(pnMini, "btnDrOff2", "DR off");
    btnClearLop2 = Named<QPushButton>(pnMini, "btnClearLop2", "Clear");
    btnMaxi = Named<QPushButton>(pnMini, "btnMaxi", "Maxisize");
    for (QWidget* w : std::initializer_list<QWidget*>{btnAutoLop2, btnReAnchor2, btnAutoDR2, btnDrOff2,
                                                      btnClearLop2, btnMaxi})
        strip->addWidget(w);
    pnMini->hide();
    // Enabled by btnAutoLopClick while the Auto button is down, and disabled again by StampLopTime
    // once row 2 is complete.
    ckAutoDr->setEnabled(false);
    for (QPushButton* b : {btnAutoDR, btnAutoDR2, btnDrOff, btnDrOff2})
        b->setEnabled(false);
    // Comes after the last button is made, since connecting needs both the page's widgets and the
    // strip's.
    ConnectLopPage();
    lopTimer = new QTimer(this);
    lopTimer->setObjectName(QStringLiteral("lopTimer"));
    lopTimer->setInterval(1000);
    // Ages run on while the window is hidden; the buttons are refreshed just when it can be seen.
    connect(lopTimer, &QTimer::timeout, this, [this] {
        AgeLops();
        if (isVisible())
            UpdateDrButtons();
    });
    lopTimer->start();
}

// The buttons and ticks are connected through clicked, which setChecked doesn't emit, so code can
// set them without starting a handler. The time boxes use textChanged, which fires for program
// changes too; code that sets a time must reckon with SetLopAgeFromTime running at once.
void TMarCalc::ConnectLopPage()
{
    for (int i = 0; i < kLopCount; ++i) {
        // The other row buttons come up first, so LopGroupClick finds a single one down. A press
        // that lifts the button skips this, and LopGroupClick then finds none and cancels the
        // waiting line.
        connect(btnLop[i], &QPushButton::clicked, this, [this, i] {
            if (btnLop[i]->isChecked())
                ReleaseGroupOne(btnLop[i]);
            if (i < 3)
                btnLop1Click(false);
            else
                btnLop4Click(false);
        });
        connect(edTime[i], &QLineEdit::textChanged, this,
                [this, i](const QString& t) { SetLopAgeFromTime(i, t); });
        connect(ckLop[i], &QCheckBox::clicked, this, [] { mainWindowState.ChartRedrawRequest = true; });
        connect(btnMove[i], &QPushButton::clicked, this, [this, i] {
            // One Move button at a time can be down, as movingLop holds a single row.
            if (btnMove[i]->isChecked())
                for (QPushButton* other : btnMove)
                    if (other != btnMove[i])
                        other->setChecked(false);
            btnMoveClick(i);
        });
    }
    connect(ckExtendLop, &QCheckBox::clicked, this, [] { mainWindowState.ChartRedrawRequest = true; });
    for (QPushButton* b : {btnAutoLop, btnAutoLop2})
        connect(b, &QPushButton::clicked, this, [this, b] { btnAutoLopClick(b); });
    for (QPushButton* b : {btnReAnchor, btnReAnchor2})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (b->isChecked())
                ReleaseGroupOne(b);
            // The two buttons are one: the strip's twin follows.
            (b == btnReAnchor ? btnReAnchor2 : btnReAnchor)->setChecked(b->isChecked());
            btnReAnchorClick();
        });
    for (QPushButton* b : {btnClearLop, btnClearLop2})
        connect(b, &QPushButton::clicked, this, [this] { btnClearLopClick(true); });
    for (QPushButton* b : {btnAutoDR, btnAutoDR2})
        connect(b, &QPushButton::clicked, this, [this] { btnAutoDRClick(false); });
    for (QPushButton* b : {btnDrOff, btnDrOff2})
        connect(b, &QPushButton::clicked, this, [this] { btnDrOffClick(); });
    connect(btnMarkEP, &QPushButton::clicked, this, [this] {
        if (btnMarkEP->isChecked())
            ReleaseGroupOne(btnMarkEP);
        btnMarkEPClick();
    });
    connect(btnSetDR, &QPushButton::clicked, this, [this] {
        if (btnSetDR->isChecked())
            ReleaseGroupOne(btnSetDR);
        btnSetDRClick();
    });
    connect(btnMini, &QPushButton::clicked, this, [this] { btnMiniClick(); });
    connect(btnMaxi, &QPushButton::clicked, this, [this] { btnMaxiClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { HideBearingListOnLopPage(); });
}

// Called with the button that has just gone down. The button handlers for "Mark EP" and "Select EP
// for DR" are called by hand, because setChecked alone would leave their modes running.
void TMarCalc::ReleaseGroupOne(QPushButton* pressed)
{
    for (QPushButton* b : btnLop)
        if (b != pressed)
            b->setChecked(false);
    for (QPushButton* b : {btnReAnchor, btnReAnchor2})
        if (b != pressed && b != (pressed == btnReAnchor ? btnReAnchor2 : btnReAnchor))
            b->setChecked(false);
    // The modes of "Mark EP" and "Select EP for DR" end with their buttons.
    if (pressed != btnMarkEP && btnMarkEP->isChecked()) {
        btnMarkEP->setChecked(false);
        btnMarkEPClick();
    }
    if (pressed != btnSetDR && btnSetDR->isChecked()) {
        btnSetDR->setChecked(false);
        btnSetDRClick();
    }
}

bool TMarCalc::LopPageActive() const
{
    return PageControl1->currentWidget() == TabSheet2;
}

// Runs at each change of page but acts just when the LOP page comes up; leaving the page doesn't
// show the list again.
void TMarCalc::HideBearingListOnLopPage()
{
    if (!LopPageActive() || !MainWindow())
        return;
    if (QWidget* list = MainWindow()->Window()->findChild<QWidget*>(QStringLiteral("BrgList")))
        list->hide();
}

// The pointer is tested first, so this can be asked before the window exists.
bool LopPageShown()
{
    return MarCalc && MarCalc->isVisible() && MarCalc->LopPageActive();
}

// Undoes the hold that TakeLopClick puts on the main window's bearing buttons at the first click.
// Without a main window there is nothing to release.
void TMarCalc::ReleaseBearingButtons()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    HoldBearingButtons(*main, false);
}

// Clears the typed number as well as hiding the panels, since CrossValue reads the box even when
// it can't be seen. Panels that aren't found are passed over.
void TMarCalc::HideLopEntryPanels()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    if (auto* cross = main->Window()->findChild<QLineEdit*>(QStringLiteral("edCross")))
        cross->clear();
    for (const char* name : {"CrossPanel", "pnBrgHint"})
        if (auto* w = main->Window()->findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    for (QWidget* w : {main->Area(MainArea::EtaPanel), main->Area(MainArea::CpaPanel)})
        if (w)
            w->hide();
}

// program is true when the automatic pair arms a row itself, which leaves the Auto buttons down. A
// press by the operator passes false and so ends the pair.
void TMarCalc::btnLop1Click(bool program)
{
    LopGroupClick(0, true);
    if (!program)
        for (QPushButton* b : {btnAutoLop, btnAutoLop2})
            b->setChecked(false);
}

void TMarCalc::btnLop4Click(bool)
{
    LopGroupClick(3, false);
}

// Rows first..first+2 armed by the button down among them; none down cancels a line of this group waiting
// for its point, and the other group's buttons come up.
void TMarCalc::LopGroupClick(int first, bool releaseOwnButton)
{
    // down is the row number counted from 1, so the button at index 4 puts 5 in the capture state.
    // If several were down, the last would win.
    int down = 0;
    for (int i = first; i < first + 3; ++i)
        if (btnLop[i]->isChecked())
            down = i + 1;
    if (down != 0) {
        LopTable.LopCaptureState = static_cast<std::uint8_t>(down);
    } else {
        // A first point has been taken already, so the bearing tool must be let go and the entry
        // panels closed before the state is set to 0.
        if (LopTable.LopCaptureState >= 7 && LopTable.LopCaptureState <= 12) {
            const int n = LopTable.LopCaptureState - 6;
            ReleaseBearingButtons();
            LopTable.plainMark[n - 1] = false;
            if (auto* main = MainWindow())
                main->Run(MainCommand::BearingExecute);
            HideLopEntryPanels();
            if (n > first && n <= first + 3) {
                // A latitude of 0 in point A marks the row as empty; ResetEmptyLopRows looks for
                // the same mark.
                LopTable.pointA[n - 1].lat = 0;
                if (releaseOwnButton)
                    btnLop[n - 1]->setChecked(false);
                ckLop[n - 1]->setChecked(false);
                pnVal[n - 1]->clear();
                edTime[n - 1]->clear();
                pnAge[n - 1]->clear();
            }
        }
        LopTable.LopCaptureState = 0;
    }
    const int other = first == 0 ? 3 : 0;
    for (int i = other; i < other + 3; ++i)
        btnLop[i]->setChecked(false);
    // Done on both paths, so the chart's cursor mode follows arming as well as cancelling.
    cursorModes.ChartTools.positionLineStep = LopTable.LopCaptureState;
}

// Completes the row waiting for its second point: time, age, tick and the next capture state. The
// state must still be 7 to 12 on entry; with another value the call returns without a change.
// ageDays is a fraction of a day, 0 for a line taken now.
void TMarCalc::StampLopTime(double ageDays)
{
    const int n = LopTable.LopCaptureState - 6;
    if (n < 1 || n > kLopCount)
        return;
    // Date and time are shifted together, so an age can reach back past midnight: 10 minutes
    // before 00:05 is shown as 23:55.
    QDateTime t = QDateTime::currentDateTime();
    if (ageDays > 0)
        t = t.addMSecs(-static_cast<qint64>(ageDays * 86400000.0));
    const QString text = QStringLiteral(" ") + t.time().toString(QStringLiteral("hh:mm"));
    btnLop[n - 1]->setChecked(false);
    edTime[n - 1]->setText(text);
    pnAge[n - 1]->setText(QStringLiteral("0"));
    ckLop[n - 1]->setChecked(true);
    const bool autoDown = btnAutoLop->isChecked() || btnAutoLop2->isChecked();
    // Row 2 completes the automatic pair. The Auto buttons must come up here, before they are
    // tested again below, or row 2 would be armed once more.
    if (n == 2 && autoDown) {
        if (ckAutoDr->isChecked())
            btnAutoDRClick(true);
        btnAutoLop->setChecked(false);
        btnAutoLop2->setChecked(false);
        ckAutoDr->setEnabled(false);
    }
    // Must follow the setText above, whose textChanged signal has already stored an age taken from
    // hours and minutes alone. This puts in the age to the second.
    LopTable.ageSeconds[n - 1] = static_cast<std::int32_t>(ageDays * 86400.0);
    // Still down means that row 2 of the pair is to come. In a full run, state 7 gives row 1 and
    // arms state 2, the next click makes it 8, and row 2 then ends the pair with state 0.
    if (btnAutoLop->isChecked() || btnAutoLop2->isChecked()) {
        btnLop[1]->setChecked(true);
        ReleaseGroupOne(btnLop[1]);
        btnLop1Click(true);
    } else {
        LopTable.LopCaptureState = 0;
    }
    cursorModes.ChartTools.positionLineStep = LopTable.LopCaptureState;
}

// Runs for each change of the time text, typed or set by code, and works out the age against the
// present clock time.
void TMarCalc::SetLopAgeFromTime(int index, const QString& text)
{
    const QTime now = QTime::currentTime();
    LopTable.ageSeconds[index] =
        LopAgeFromTimeText(text.toLatin1().toStdString(), now.hour(), now.minute(), now.second());
}

void TMarCalc::ResetLopRow(int i)
{
    btnLop[i]->setChecked(false);
    ckLop[i]->setChecked(false);
    pnVal[i]->clear();
    {
        // Without the blocker, clearing the box would fire textChanged, and SetLopAgeFromTime
        // would write an age into a row that is being emptied.
        const QSignalBlocker quiet(edTime[i]);
        edTime[i]->clear();
    }
    pnAge[i]->clear();
    edText[i]->setText(EmptyRowText(i));
}

void TMarCalc::ResetEmptyLopRows()
{
    for (int i = 0; i < kLopCount; ++i)
        if (LopTable.pointA[i].lat == 0)
            ResetLopRow(i);
}

// With byOperator the lines themselves are erased from the table. Without it they stay, and just
// the rows that are already empty go back to their default look. Either way a line in progress is
// dropped.
void TMarCalc::btnClearLopClick(bool byOperator)
{
    // Erasing comes before ResetEmptyLopRows, which decides from the table which rows to reset. It
    // runs over kLopSlots, the table's slots, and not over the kLopCount rows of the page.
    if (byOperator)
        for (int slot = 0; slot < kLopSlots; ++slot)
            EraseLopSlot(LopTable, slot);
    ResetEmptyLopRows();
    for (QLineEdit* box : edText)
        box->setFixedHeight(25);
    HideLopEntryPanels();
    ReleaseBearingButtons();
    for (QPushButton* b : {btnAutoLop, btnAutoLop2})
        b->setChecked(false);
    // In state 0 TakeLopClick ignores chart clicks, so the next one can't complete a line that was
    // just dropped.
    LopTable.LopCaptureState = 0;
    cursorModes.ChartTools.positionLineStep = 0;
    if (auto* main = MainWindow())
        main->Run(MainCommand::BearingExecute);
    if (byOperator)
        mainWindowState.ChartRedrawRequest = true;
}

// Keeps the page's button and the strip's in the same position. Going down arms row 1, and
// StampLopTime then carries on to row 2; going up leaves a row that is already armed as it is.
void TMarCalc::btnAutoLopClick(QPushButton* sender)
{
    QPushButton* twin = sender == btnAutoLop ? btnAutoLop2 : btnAutoLop;
    twin->setChecked(sender->isChecked());
    const bool down = sender->isChecked();
    ckAutoDr->setEnabled(down);
    if (down) {
        btnLop[0]->setChecked(true);
        ReleaseGroupOne(btnLop[0]);
        // Passing true keeps the Auto buttons down; false would raise them again and end the pair
        // at its start.
        btnLop1Click(true);
    }
}

void TMarCalc::AgeLops()
{
    // Each bit of the result stands for a row: a value of 5, binary 101, rewrites the ages at
    // indexes 0 and 2. With no bit set, no redraw is asked for.
    const unsigned changed = AgeLopTable(LopTable, OwnShipState.sog, OwnShipState.cog);
    for (int i = 0; i < kLopCount; ++i)
        if (changed & (1u << i))
            pnAge[i]->setText(QString::fromStdString(LopAgeText(LopTable.ageSeconds[i])));
    if (changed)
        mainWindowState.ChartRedrawRequest = true;
}

void TMarCalc::btnMiniClick()
{
    pnMini->move(0, 0);
    pnMini->resize(width(), 60);
    pnMini->show();
    pnMini->raise();
    // The pages go while the strip alone is shown, so that the window can be that small.
    PageControl1->hide();
    setFixedHeight(60);
    if (auto* main = MainWindow()) {
        const int mainHeight = main->Window()->height();
        // A window in the lower half moves down by the height it loses, 404 - 60 = 344, so its
        // bottom edge stays put. The next test keeps it inside the main window: with a height of
        // 800, a window at y 500 goes to 844 and is then pulled up to 740.
        if (y() > mainHeight / 2)
            move(x(), y() + 344);
        if (y() + height() > mainHeight)
            move(x(), mainHeight - height());
    }
}

void TMarCalc::btnMaxiClick()
{
    pnMini->hide();
    PageControl1->show();
    // Lifts the fixed height set by btnMiniClick. This has to come before the resize, which would
    // otherwise be held at 60 pixels.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), 404);
    auto* main = MainWindow();
    if (!main)
        return;
    // Back inside the chart panel, clear of the right-hand panel, and not below the main window.
    QPoint at = pos();
    if (QWidget* chart = main->ChartArea()) {
        const QPoint corner = chart->mapToGlobal(QPoint(0, 0));
        // The limits are applied in turn and a later one wins: first the chart's top left corner,
        // then the right-hand panel, then the bottom edge. A strip at y 740 in a main window 800
        // high ends at 800 - 404 = 396.
        at.setY(std::max(at.y(), corner.y()));
        at.setX(std::max(at.x(), corner.x()));
    }
    if (QWidget* panel = main->InfoColumn(); panel && panel->isVisible())
        at.setX(std::min(at.x(), panel->mapToGlobal(QPoint(0, 0)).x() - width()));
    if (at.y() + height() > main->Window()->height())
        at.setY(std::max(0, main->Window()->height() - height()));
    move(at);
}
