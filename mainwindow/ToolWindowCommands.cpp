// The settings and tool state that follow the tool-bar buttons, and the finish of an open editing bar.
#include "mainwindow/ToolWindowCommands.h"

#include "common/ScaleControls.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "targets/TargetTable.h"

#include <QAbstractButton>
#include <QSignalBlocker>

void SyncTargetLayerSettings(const ToolLayerButtons& b)
{
    SetupParameters.ais_btn_down = b.ais->isChecked();
    SetupParameters.arpa1_btn_down = b.arpa1->isChecked();
    SetupParameters.arpa2_btn_down = b.arpa2->isChecked();
    SetupParameters.track_btn_down = b.track->isChecked();
    SetupParameters.symbol_btn_down = b.symbol->isChecked();
    TargetTable.TargetSettings.AisDisplayOn = b.ais->isChecked();
    cursorModes.ChartTools.symbolBtnDown = b.symbol->isChecked();
    cursorModes.ChartTools.queryMode = b.query->isChecked();
    cursorModes.ChartTools.calcBtnDown = b.calc->isChecked();
}

bool FinishEditingBar(const QWidget& window, const char* bar, const char* ok, int times)
{
    QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(bar));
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
