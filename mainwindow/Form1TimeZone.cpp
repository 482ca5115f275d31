// The time-zone up-down: the ship's zone in tens of minutes becomes the program's local time.
#include "mainwindow/Form1.h"
#include "mainwindow/OwnShipUpdate.h"
#include "mainwindow/TimeZoneEdit.h"
#include "state/SetupParameters.h"
#include "state/TimeZone.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

void TForm1::CreateTimeZoneControl()
{
    udTimeZone = new QSpinBox(SetupTab);
    udTimeZone->setObjectName(QStringLiteral("udTimeZone"));
    udTimeZone->setRange(-71, 71);
    edTimeZone = new QLineEdit(SetupTab);
    edTimeZone->setObjectName(QStringLiteral("edTimeZone"));
    edTimeZone->setReadOnly(true);
    connect(udTimeZone, &QSpinBox::valueChanged, this, [this](int p) { udTimeZoneChangingEx(this, p); });
}

void TForm1::ShowTimeZonePosition()
{
    const QSignalBlocker quiet(udTimeZone);
    udTimeZone->setValue(SetupParameters.time_zone);
    edTimeZone->setText(QString::fromStdString(TimeZoneEditText(SetupParameters.time_zone)));
}

void TForm1::udTimeZoneChangingEx(QObject*, int position)
{
    SetupParameters.time_zone = static_cast<std::int16_t>(position);
    ForgetOwnShipUpdateTime(ownShipUpdate);
    // A zone that cannot be set keeps the setting but shows the old text.
    if (!SetTimeZoneBias(position * 10))
        return;
    // The clock and what follows the minute are brought to the new zone at the next second.
    supervision.LastTickMinute = -999;
    edTimeZone->setText(QString::fromStdString(TimeZoneEditText(position)));
}
