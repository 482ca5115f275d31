// The "Boat" and "Log" tool pages: their creation and their settings at start.
#include "chartengine/MapView.h"
#include "mainwindow/Form1.h"
#include "mainwindow/WheelOverEntry.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

void TForm1::CreateBoatPages()
{
    CreateBoatPage();
    CreateLogPage();
}

// The stored settings into the page's controls; the course-vector choice is applied, the track bars' and
// the up-down's values are already taken where they act.
void TForm1::LoadBoatPageInitials()
{
    const TSetupParameters& s = SetupParameters;
    {
        const QSignalBlocker quietOff(tbBoatOff), quietSens(tbBoatSens);
        tbBoatOff->setValue(s.boat_off);
        tbBoatSens->setValue(s.boat_sens);
    }
    cbBoatVector->setCurrentIndex(s.boat_vector);
    cbBoatVectorChange(nullptr);
    ckShipsign->setChecked(s.shipsign);
    ckShipoutline->setChecked(s.shipoutline);
    ckCurvedVector->setChecked(s.curved_vector);
    ckRouteActivate->setChecked(s.rt_activate);

    {
        const QSignalBlocker quiet(udWheelover);
        udWheelover->setMaximum(s.tc_max_wol);
        udWheelover->setValue(std::min<int>(s.wol_dist, s.tc_max_wol));
        boatPages.WheeloverShown = udWheelover->value();
    }
    SetupParameters.wol_dist = static_cast<std::int16_t>(boatPages.WheeloverShown);
    edWheelover->setText(QString::fromStdString(WheelOverText(boatPages.WheeloverShown)));

    dtLogDateChange(nullptr);
}
