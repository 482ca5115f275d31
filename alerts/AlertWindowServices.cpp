// What the alert windows ask of the chart windows around them.
#include "alerts/AlertWindowServices.h"

#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"

#include <QAbstractButton>
#include <QWidget>

void SetInspectorVisible(bool visible)
{
    if (QWidget* inspector = FindToolWindow("CM93Inspector"))
        inspector->setVisible(visible);
}

bool RadarOverlayOrNoMainWindow()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return true;
    const QAbstractButton* radar = main->Control(MainControl::RadarBtn).top;
    return radar && radar->isChecked();
}
