// The settings and tool state that follow the tool-bar buttons, and the finish of an open editing bar.
#include "mainwindow/ToolWindowCommands.h"

#include "app/Form1.h"
#include "common/ScaleControls.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "targets/TargetTable.h"

#include <QAbstractButton>
#include <QSignalBlocker>

void SyncTargetLayerSettings(const TForm1& f)
{
    SetupParameters.ais_btn_down = f.AisBtn->isChecked();
    SetupParameters.arpa1_btn_down = f.Arpa1Btn->isChecked();
    SetupParameters.arpa2_btn_down = f.Arpa2Btn->isChecked();
    SetupParameters.track_btn_down = f.TrackBtn->isChecked();
    SetupParameters.symbol_btn_down = f.SymbolBtn->isChecked();
    TargetSettings.AisDisplayOn = f.AisBtn->isChecked();
    ChartTools.symbolBtnDown = f.SymbolBtn->isChecked();
    ChartTools.queryMode = f.QueryBtn->isChecked();
    ChartTools.calcBtnDown = f.CalcBtn->isChecked();
}

void MoveDataDeleteToCopyIn()
{
    if (ChartTools.dataFunctionState != 3)
        return;
    ChartTools.dataFunctionIndex = 1;
    ChartTools.dataFunctionState = 1;
}

bool FinishEditingBar(const TForm1& f, const char* bar, const char* ok, int times)
{
    QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(bar));
    if (!w)
        w = FindToolWindow(bar);
    if (!w || !w->isVisible())
        return false;
    auto* finish = w->findChild<QAbstractButton*>(QString::fromLatin1(ok));
    if (!finish)
        return false;
    for (int i = 0; i < times; ++i) {
        // The press leaves the button down, as the finish command expects it.
        if (finish->isCheckable()) {
            const QSignalBlocker quiet(finish);
            finish->setChecked(false);
        }
        finish->click();
    }
    return true;
}
