// The "TGT" tool page: how AIS and radar-tracked targets are shown. Each control keeps its setting for the
// next start; the ranges act on the target table at once.
#include "common/NamedControl.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "targets/TargetPage.h"
#include "targets/TargetTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds a list whose item order is part of the saved settings: handlers store the index, not the
// text. Inserting or moving an item changes the meaning of values already saved. The parent owns
// the list.
QComboBox* List(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        list->addItem(QString::fromLatin1(item));
    return list;
}

// Leaves the object name empty; callers that need one wrap the call in Named or set it afterwards.
QLabel* Label(QWidget* parent, const char* caption)
{
    return new QLabel(QString::fromLatin1(caption), parent);
}

// Targets beyond a new range leave the chart; the chart's first drawing at start needs no request.
void RedrawTargets()
{
    if (mainWindowState.InitialsLoaded)
        mainWindowState.ChartRedrawRequest = true;
}

} // namespace

// Builds the page from top to bottom and connects the handlers last, when the controls they use
// exist. The member pointers set here are what the handlers read, so none of them may run before
// this method.
void TForm1::CreateTargetPage()
{
    // The page holds more than the tool pages' height: it scrolls.
    auto* scroll = new QScrollArea(TabAis);
    scroll->setObjectName(QStringLiteral("sbAisPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page take the width of the scroll area. Without it the page would keep its own
    // size, and with the horizontal bar switched off anything too wide could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(TabAis);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Created without a parent because scroll->setWidget takes ownership at the end. The layout
    // has to be on the page before that call, or Qt may not show the page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnAisPage"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    // Next free grid row. Where a label and a list share a row, only the second addWidget advances
    // it: the label goes to (1, 0), the list to (1, 1), and the next control to row 2.
    int row = 0;

    auto* hidden = new QGroupBox(QStringLiteral(" Hide sleeping AIS  "), page);
    hidden->setObjectName(QStringLiteral("gbAisHide"));
    auto* hiddenGrid = new QGridLayout(hidden);
    // This list has no "off": index 0 is 1 NM and index 8 is no limit.
    cmbAisRange = List(hidden, "cmbAisRange",
                       {"1 NM", "3 NM", "6 NM", "12 NM", "20 NM", "30 NM", "40 NM", "50 NM", "no limit"});
    ckAisClassB = Named<QCheckBox>(hidden, "ckAisClassB", "Hide class B");
    txAisClassBMore = Label(hidden, "(DIST above active range)");
    txAisClassBMore->setObjectName(QStringLiteral("txAisClassBMore"));
    // Starts hidden like the unticked box it belongs to; ckAisClassBClick shows it with the tick.
    txAisClassBMore->hide();
    hiddenGrid->addWidget(Named(Label(hidden, "DIST above"), "txAisRange"), 0, 0);
    hiddenGrid->addWidget(cmbAisRange, 0, 1);
    hiddenGrid->addWidget(ckAisClassB, 1, 0, 1, 2);
    hiddenGrid->addWidget(txAisClassBMore, 2, 0, 1, 2);
    grid->addWidget(hidden, row++, 0, 1, 2);

    // Index 0 is "off" here, so 1 NM is index 1, not 0 as in the sleeping range list. The two
    // indexes cannot be exchanged.
    cmbAisActive = List(page, "cmbAisActive",
                        {"off", "1 NM", "2 NM", "3 NM", "6 NM", "10 NM", "15 NM", "20 NM", "no limit"});
    grid->addWidget(Named(Label(page, "Active range"), "txAisActive"), row, 0);
    grid->addWidget(cmbAisActive, row++, 1);
    cmbAisTrack = List(page, "cmbAisTrack",
                       {"off", "3 min.", "6 min.", "12 min.", "20 min.", "30 min.", "45 min.", "1 h.  (1m)",
                        "1.5 h.(1m)", "2 h.  (1m)", "4 h.  (2m)", "6 h.  (3m)", "12 h.(6m)", "24 h.(12m)"});
    grid->addWidget(Named(Label(page, "Track"), "txAisTrack"), row, 0);
    grid->addWidget(cmbAisTrack, row++, 1);

    auto* lost = new QGroupBox(QStringLiteral(" Lost active target "), page);
    lost->setObjectName(QStringLiteral("gbAisLost"));
    auto* lostGrid = new QGridLayout(lost);
    cmbAisLost = List(lost, "cmbAisLost", {"0 (off)", "1 NM", "2 NM", "3 NM", "5 NM", "10 NM"});
    ckLostAlarm = Named<QCheckBox>(lost, "ckLostAlarm", "Alert when lost");
    lostGrid->addWidget(Named(Label(lost, "Dist. limit"), "txAisDist"), 0, 0);
    lostGrid->addWidget(cmbAisLost, 0, 1);
    lostGrid->addWidget(ckLostAlarm, 1, 0, 1, 2);
    grid->addWidget(lost, row++, 0, 1, 2);

    cmbCpaPos = List(page, "cmbCpaPos", {"Manual", "Dangers", "All active"});
    grid->addWidget(Named(Label(page, "CPA pos."), "txCpaPos"), row, 0);
    grid->addWidget(cmbCpaPos, row++, 1);

    ckAssRadarShow = Named<QCheckBox>(page, "ckAssRadarShow", "Show associated as AIS");
    ckTargetNames = Named<QCheckBox>(page, "ckTargetNames", "Active target names");
    ckShowAtoN = Named<QCheckBox>(page, "ckShowAtoN", "AIS AtoN");
    ckShowSART = Named<QCheckBox>(page, "ckShowSART", "AIS-SART");
    ckShowAisSarAir = Named<QCheckBox>(page, "ckShowAisSarAir", "AIS SAR Aircraft");
    ckAisRelCrs = Named<QCheckBox>(page, "ckAisRelCrs", "Relative COG vectors");
    for (QCheckBox* box :
         {ckAssRadarShow, ckTargetNames, ckShowAtoN, ckShowSART, ckShowAisSarAir, ckAisRelCrs})
        grid->addWidget(box, row++, 0, 1, 2);
    // The controls above fill rows 0 to 10, so this stretches the empty row 11. It takes up the
    // spare height and keeps the controls together at the top.
    grid->setRowStretch(row, 1);

    scroll->setWidget(page);

    // QComboBox emits activated only when the user picks an item. Setting the index from code does
    // not run these handlers, so showing a stored value does not save it again.
    const auto onChoice = [this](QComboBox* list, Form1Handler handler) {
        OnSignal(this, list, &QComboBox::activated, handler);
    };
    onChoice(cmbAisRange, &TForm1::cmbAisRangeChange);
    onChoice(cmbAisActive, &TForm1::cmbAisActiveChange);
    onChoice(cmbAisTrack, &TForm1::cmbAisTrackChange);
    onChoice(cmbAisLost, &TForm1::cmbAisLostChange);
    onChoice(cmbCpaPos, &TForm1::cmbCpaPosChange);
    OnClick(this, ckAisClassB, &TForm1::ckAisClassBClick);
    OnClick(this, ckLostAlarm, &TForm1::ckLostAlarmClick);
    OnClick(this, ckAssRadarShow, &TForm1::ckAssRadarShowClick);
    OnClick(this, ckTargetNames, &TForm1::ckTargetNamesClick);
    OnClick(this, ckShowAtoN, &TForm1::ckShowAtoNClick);
    OnClick(this, ckShowSART, &TForm1::ckShowSARTClick);
    OnClick(this, ckShowAisSarAir, &TForm1::ckShowAisSarAirClick);
    OnClick(this, ckAisRelCrs, &TForm1::ckAisRelCrsClick);
}

void TForm1::cmbAisRangeChange(QObject*)
{
    const int index = cmbAisRange->currentIndex();
    // currentIndex is -1 when nothing is selected; returning here keeps that out of the saved
    // settings.
    if (index < 0)
        return;
    SetupParameters.ais_range = static_cast<std::int16_t>(index);
    ::cmbAisRangeChange(index);
    // Read after the global function of the same name has been called with the index, so the range
    // saved is the one the target table now holds. Taken earlier, it would be the range of the
    // previous choice.
    SetupParameters.ais_range_value = TargetTable.TargetSettings.SleepingHideRange;
    RedrawTargets();
}

void TForm1::cmbAisActiveChange(QObject*)
{
    const int index = cmbAisActive->currentIndex();
    if (index < 0)
        return;
    SetupParameters.ais_active = static_cast<std::int16_t>(index);
    ::cmbAisActiveChange(index);
    // Index and range are kept in different places: the index in SetupParameters, the range in
    // MainIniValues. Change them together, or the list and the range in force would disagree.
    MainIniValues.AisActivationRange = TargetTable.TargetSettings.ActivationRange;
    RedrawTargets();
}

void TForm1::cmbAisTrackChange(QObject*)
{
    int points = 0;
    int thinning = 0;
    const int index = cmbAisTrack->currentIndex();
    // The global function fills both numbers through its reference arguments and decides whether
    // the index is valid. On false nothing is stored, so index, points and thinning keep their
    // former, matching values.
    if (!::cmbAisTrackChange(index, points, thinning))
        return;
    SetupParameters.ais_track = static_cast<std::int16_t>(index);
    SetupParameters.ais_track_value = static_cast<std::int16_t>(points);
    SetupParameters.ais_track_del = static_cast<std::int16_t>(thinning);
}

void TForm1::cmbAisLostChange(QObject*)
{
    const int index = cmbAisLost->currentIndex();
    if (index < 0)
        return;
    SetupParameters.ais_lost = static_cast<std::int16_t>(index);
    ::cmbAisLostChange(index);
    // Follows the same order as the range lists, index first and then the value read back from the
    // table, but requests no chart redraw.
    SetupParameters.ais_lost_value = TargetTable.TargetSettings.LostTargetRange;
}

void TForm1::cmbCpaPosChange(QObject*)
{
    const int index = cmbCpaPos->currentIndex();
    if (index < 0)
        return;
    bool dangers = false;
    // One choice of three is kept as two flags. The second is written straight into MainIniValues,
    // the first goes through a local into SetupParameters; the index itself is not stored.
    CpaMarksOfChoice(index, dangers, MainIniValues.TargetsCpaPosAll);
    SetupParameters.ais_show_cpa = dangers;
}

void TForm1::ckAisClassBClick(QObject*)
{
    const bool ticked = ckAisClassB->isChecked();
    SetupParameters.ais_hideB = ticked;
    // The note explains the limit on hiding class B, so it appears and disappears with the tick.
    txAisClassBMore->setVisible(ticked);
    ::ckAisClassBClick(ticked);
}

void TForm1::ckLostAlarmClick(QObject*)
{
    // Lost targets are alerted by the alert settings alone; the box stays without effect.
    SetupParameters.ais_lost_alarm = false;
}

void TForm1::ckAssRadarShowClick(QObject*)
{
    // Changes the saved setting only; the target table is not touched and no redraw is requested.
    MainIniValues.ShowAssociatedTargetAsAis = ckAssRadarShow->isChecked();
}

void TForm1::ckTargetNamesClick(QObject*)
{
    MainIniValues.TargetsShowName = ckTargetNames->isChecked();
}

void TForm1::ckShowAtoNClick(QObject*)
{
    // A single chained assignment gives the saved setting and the live target table the same
    // value. The SART and SAR aircraft boxes work the same way.
    MainIniValues.TargetsShowAton = TargetTable.TargetSettings.ShowAtoN = ckShowAtoN->isChecked();
}

void TForm1::ckShowSARTClick(QObject*)
{
    MainIniValues.TargetsShowSart = TargetTable.TargetSettings.ShowSart = ckShowSART->isChecked();
}

void TForm1::ckShowAisSarAirClick(QObject*)
{
    MainIniValues.TargetsShowSarAir = TargetTable.TargetSettings.ShowAisSarAir = ckShowAisSarAir->isChecked();
}

void TForm1::ckAisRelCrsClick(QObject*)
{
    // Two settings follow this box and must stay equal. The redraw below is requested directly,
    // without the start-up test made in RedrawTargets.
    MainIniValues.TargetsShowRelCourse = MainIniValues.ChartOverlayRelativeCourse = ckAisRelCrs->isChecked();
    mainWindowState.ChartRedrawRequest = true;
}
