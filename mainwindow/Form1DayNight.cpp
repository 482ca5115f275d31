// The day/dusk/night command: the colour mode boxes of both tool bars.
#include "mainwindow/Form1.h"
#include "state/ChartCursor.h"
#include "state/UiColours.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

void FillDaylightItems(QComboBox* box)
{
    box->addItems({QStringLiteral("Day"), QStringLiteral("Dusk"), QStringLiteral("Night")});
}

QComboBox* DaylightBox(QWidget* bar, const char* name)
{
    auto* box = new QComboBox(bar);
    box->setObjectName(QString::fromLatin1(name));
    FillDaylightItems(box);
    box->setToolTip(QStringLiteral("Day/Night mode"));
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

} // namespace

void TForm1::CreateDaylightControls()
{
    // Design places; the tool bars' arrangement moves them.
    Daylight = DaylightBox(ToolBar1, "Daylight");
    Daylight->setGeometry(4, 10, 72, 24);
    Daylight2 = DaylightBox(ToolBar2, "Daylight2");
    Daylight2->setGeometry(2, 4, 60, 24);
    // Only the operator's choice runs the command; the start-up sets the boxes without it.
    for (QComboBox* box : {Daylight, Daylight2})
        connect(box, &QComboBox::activated, this, [this, box](int) { DaylightChange(box); });
}

void TForm1::DaylightChange(QObject* sender)
{
    colourSchemes.DaylightChange(sender);
}

void TForm1::RefillDaylightLists()
{
    const TPoint at = chartCursor.CursorPoint;
    if (!Daylight || !Daylight2 || at.x >= 200 || at.y >= 10 || Daylight->count() == 3)
        return;
    for (QComboBox* box : {Daylight, Daylight2}) {
        const QSignalBlocker quiet(box);
        box->clear();
        FillDaylightItems(box);
        box->setCurrentIndex(UiColours.CurrentColourScheme);
    }
}
