// The programmable keys F1 and F2 of the operator panel and keyboards: the panel that assigns one of 21
// actions to each, and the actions.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/KeyCodes.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/NamedWidgets.h"
#include "mainwindow/NavigationMarks.h"
#include "overlays/ScaleSteps.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <iterator>

namespace {

void WholeWorld(TForm1& f)
{
    if (!g_map)
        return;
    StartupSteps.ScaleStepIndex = 19;
    f.scaleState.SelectedBand = 0;
    g_map->BeginUpdate();
    f.ApplyScaleStep(false);
    g_map->EndUpdate(false);
}

// click runs the handlers of the clicked signal, which setChecked would not do. A button already
// checked is left alone, since a second click could uncheck it or repeat its work; an unknown name
// does nothing.
void CheckNamed(TForm1& f, const char* name)
{
    auto* b = FindNamed<QAbstractButton>(&f, name);
    if (b && !b->isChecked())
        b->click();
}

// Goes round at most the first six pages: with 8 pages index 5 is followed by 0, and with 4 pages
// index 3 is, since 3 + 1 reaches the count.
void NextToolPage(TForm1& f)
{
    const int page = f.ToolDlg->currentIndex();
    f.ToolDlg->setCurrentIndex(page >= 5 || page + 1 >= f.ToolDlg->count() ? 0 : page + 1);
}

// Steps 0, 1, 2 and back to 0, then calls the handler itself instead of relying on the control's
// signal.
void DaylightCycle(TForm1& f)
{
    const int index = f.Daylight->currentIndex();
    f.Daylight->setCurrentIndex(index >= 2 ? 0 : index + 1);
    f.DaylightChange(nullptr);
}

void WaypointWindow(TForm1& f)
{
    if (QWidget* wp = FindNamedWidget(&f, "WpDlg"))
        wp->setVisible(!wp->isVisible());
}

// run is a plain function pointer, so a lambda in the table may not capture; what an action needs
// comes through the form or global state.
struct FunctionKeyAction {
    const char* text;
    void (*run)(TForm1&);
};

// A row's position is its identity: the key settings store it, the list shows the rows in this
// order and RunFunctionKeyAction indexes with it. Inserting or moving a row would change what an
// assigned key does, so new actions belong at the end.
const FunctionKeyAction kActions[] = {
    {"Scale W 1:100M", WholeWorld},
    {"Scale W 1:20M", [](TForm1& f) { f.GlobalExecute(nullptr); }},
    {"Scale A: 1:3M", [](TForm1& f) { f.WorldExecute(nullptr); }},
    {"Scale B: 1:1M", [](TForm1& f) { f.OverviewExecute(nullptr); }},
    {"Scale C: 1:300.000", [](TForm1& f) { f.CrossingExecute(nullptr); }},
    {"Scale D: 1:100.000", [](TForm1& f) { f.CoastalExecute(nullptr); }},
    {"Scale E: 1:30.000", [](TForm1& f) { f.ApproachExecute(nullptr); }},
    {"Scale F: 1:10.000", [](TForm1& f) { f.HarbourExecute(nullptr); }},
    {"Scale G: 1:3.000", [](TForm1& f) { f.PlanExecute(nullptr); }},
    {"Chart Legend", [](TForm1& f) { PressNamedCommand(f, "btnLegend", nullptr); }},
    {"Chart Base", [](TForm1& f) { CheckNamed(f, "rbBase"); }},
    {"Chart selection 1", [](TForm1& f) { CheckNamed(f, "rbFull1"); }},
    {"Chart selection 2", [](TForm1& f) { CheckNamed(f, "rbFull2"); }},
    {"Chart selection 3", [](TForm1& f) { CheckNamed(f, "rbFull3"); }},
    {"ESCAPE function", [](TForm1&) { InjectKeyDown(vk::Escape); }},
    {"Enter manual Position", [](TForm1& f) { ToggleNamedCommand(f, "btnPosition", nullptr); }},
    {"Next menu Page", NextToolPage},
    {"Toggle Display Video", [](TForm1& f) { f.SelectMonitorVideoInput(0); }},
    {"Day / dusk / night", DaylightCycle},
    {"Show/hide Wp list", WaypointWindow},
    {"Position Mark",
     [](TForm1& f) {
         if (OwnShipMarksAllowed())
             f.PlaceOwnShipMark('z');
     }},
};
// Taken from the table, so both range checks follow when rows are added; 21 rows allow 0 to 20.
constexpr int kActionCount = static_cast<int>(std::size(kActions));

} // namespace

void TForm1::CreateFunctionKeyPanel()
{
    pnF1F2 = FilledPanel(this, "pnF1F2");
    auto* f1 = new QRadioButton(QStringLiteral("F1"), pnF1F2);
    f1->setObjectName(QStringLiteral("rbF1"));
    f1->setChecked(true);
    auto* f2 = new QRadioButton(QStringLiteral("F2"), pnF1F2);
    f2->setObjectName(QStringLiteral("rbF2"));
    rbF1 = f1;
    rbF2 = f2;
    cbF1F2 = new QComboBox(pnF1F2);
    cbF1F2->setObjectName(QStringLiteral("cbF1F2"));
    for (const FunctionKeyAction& a : kActions)
        cbF1F2->addItem(QString::fromLatin1(a.text));
    btnX = new QPushButton(QStringLiteral("X"), pnF1F2);
    btnX->setObjectName(QStringLiteral("btnX"));
    btnX->setFixedWidth(24);
    auto* row = new QHBoxLayout(pnF1F2);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(rbF1);
    row->addWidget(rbF2);
    row->addWidget(cbF1F2, 1);
    row->addWidget(btnX);
    pnF1F2->resize(330, 34);
    pnF1F2->hide();
    OnClick(this, rbF1, &TForm1::rbF1Click);
    OnClick(this, rbF2, &TForm1::rbF2Click);
    // Only the operator's choice is an assignment; the list following the key chosen is not.
    OnSignal(this, cbF1F2, &QComboBox::activated, &TForm1::cbF1F2Change);
    OnClick(this, btnX, &TForm1::btnXClick);
}

void TForm1::ShowFunctionKeyChoice()
{
    const int index = rbF1->isChecked() ? SetupParameters.f1_function : SetupParameters.f2_function;
    cbF1F2->setCurrentIndex(index);
}

void TForm1::ShowFunctionKeyPanel()
{
    // Puts the right edge against the main panel: with that at x 1000, the 330 wide panel goes to
    // 670.
    pnF1F2->move(MainPanel->x() - pnF1F2->width(), MainPanel->y());
    // Checking from code emits no clicked, so rbF1Click does not run and the list has to be
    // brought to F1's action by the call below.
    rbF1->setChecked(true);
    ShowFunctionKeyChoice();
    pnF1F2->show();
    pnF1F2->raise();
}

void TForm1::cbF1F2Change(QObject*)
{
    // The range is tested before the cast to 8 bits, where the -1 for no selection would become
    // 255.
    const int index = cbF1F2->currentIndex();
    if (index < 0 || index >= kActionCount)
        return;
    (rbF1->isChecked() ? SetupParameters.f1_function : SetupParameters.f2_function) =
        static_cast<std::uint8_t>(index);
}

// The radio button is already checked when clicked arrives, so the list reads the setting of the
// key just chosen.
void TForm1::rbF1Click(QObject*)
{
    ShowFunctionKeyChoice();
}

void TForm1::rbF2Click(QObject*)
{
    ShowFunctionKeyChoice();
}

void TForm1::btnXClick(QObject*)
{
    pnF1F2->hide();
}

void TForm1::RunFunctionKeyAction(int index)
{
    // The number is used as an array index below, so one outside the table does nothing.
    if (index < 0 || index >= kActionCount)
        return;
    kActions[index].run(*this);
}
