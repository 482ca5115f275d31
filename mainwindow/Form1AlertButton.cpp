// The alerts bar's "Show" button and the message area: the button holds the alert list open while it is
// down; a click on the message area is the operator's alert key.
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "chartengine/ChartPanel.h"
#include "common/ScaleControls.h"
#include "mainwindow/AlertButtonFit.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "sensors/SensorDataAge.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

void TForm1::CreateAlertButton()
{
    // Beside the message area at the foot of the information column, clear of the alert list, which sits
    // at the bottom of the chart.
    btnAlert = new QPushButton(QStringLiteral("Show"), MainPanel ? MainPanel : this);
    btnAlert->setObjectName(QStringLiteral("btnAlert"));
    btnAlert->setToolTip(QStringLiteral("Alerts"));
    btnAlert->setCheckable(true);
    btnAlert->setFocusPolicy(Qt::NoFocus);
    btnAlert->show();
    QWidget* foot = btnAlert->parentWidget();
    for (QLabel** counter : {&txAlarms, &txCautions, &txMessages}) {
        auto* label = new QLabel(QStringLiteral("0"), foot);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->show();
        *counter = label;
    }
    txAlarms->setObjectName(QStringLiteral("txAlarms"));
    txCautions->setObjectName(QStringLiteral("txCautions"));
    txMessages->setObjectName(QStringLiteral("txMessages"));
    new AlertButtonWatcher(btnAlert, [this] { FitChartPanel(); });
    FitChartPanel();
    OnClick(this, btnAlert, &TForm1::btnAlertClick);
    if (AlarmPanel)
        AlarmPanel->installEventFilter(new ClickWatcher(AlarmPanel, [this] { NoticeClick(AlarmPanel); }));
}

void TForm1::btnAlertClick(QObject*)
{
    if (btnAlert->isChecked()) {
        if (AlarmList) {
            AlarmList->ButtonHeld = true;
            AlarmList->show();
            AlarmList->raise();
        }
        return;
    }
    if (AlarmList)
        AlarmList->hide();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("AlarmDlg"))
            window->hide();
}

void TForm1::NoticeClick(QObject*)
{
    NoteOperatorActivity(0);
    HandleAlertKey(false, false, 0);
}
