// The main window's panels in the colours of the scheme.
#include "mainwindow/DriftCompass.h"
#include "mainwindow/Form1.h"
#include "overlays/ManagerEvents.h"
#include "windows/presentation/ViewGroupsDlg.h"
#include "windows/routes/SarDlg.h"
#include "sensors/SensorStatusPanel.h"
#include "state/UiColours.h"
#include "targets/ArpaDlg.h"
#include "windows/targets/AisListDlg.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Background, then font colour; an empty colour role keeps the palette's own.
void SetPanelColours(QWidget* panel, TColor background, TColor text)
{
    if (!panel)
        return;
    panel->setStyleSheet(QString());
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    palette.setColor(QPalette::WindowText, ToQColor(text));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

void SetFontColour(QWidget* widget, TColor text)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(text));
    widget->setPalette(palette);
}

} // namespace

void TForm1::UiColoursChanged()
{
    ApplyUiColoursToPanels();
    ManagerEvents.AlarmStatePending = true;
}

void TForm1::ApplyUiColoursToPanels()
{
    // Panels other parts of the window create are found by name; one not made yet is skipped.
    auto child = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    SetPanelColours(child("txAlarms"), UiColours.AlarmPair.background, UiColours.AlarmPair.text);
    SetPanelColours(child("txCautions"), UiColours.WarningPair.background, UiColours.WarningPair.text);
    SetPanelColours(child("txMessages"), UiColours.CautionPair.background, UiColours.CautionPair.text);
    for (const char* name : {"AlarmOffHdr", "AlarmOffTxt", "AlarmOffTxt2", "AlarmOffTxt3"})
        SetFontColour(child(name), UiColours.CautionPair.text);
    for (const char* name : {"AlarmOffPanel", "WpErrPanel", "pnDR", "CheckPanel"})
        SetPanelColours(child(name), UiColours.CautionPair.background, UiColours.CautionPair.text);
    SetPanelColours(ServiceModePanel, UiColours.CautionPair.background, UiColours.CautionPair.text);
    SetPanelColours(child("pnBrgHint"), SystemColours[kColorInfoBk], SystemColours[kColorInfoText]);
    SetMessagePanelColour(-1);
    if (sDrift) {
        sDrift->InnerColor = ToQColor(UiColours.DriftBackground);
        sDrift->Pointer1Color = ToQColor(UiColours.DriftForeground);
    }
    // The sensor panel is built anew in the new colours; the wind rose is drawn in them now.
    ownShipPanels.sensorStatus.ResetSeen();
    if (WindPanelX && WindPanelX->isVisible() && btnTR)
        DrawWindIndicator(btnTR->text() == QLatin1String("R"));
    if (ViewGroupsDlg)
        ViewGroupsDlg->SetColours(ToQColor(SystemColours[kColorWindow]),
                                  ToQColor(SystemColours[kColorWindowText]));
    if (SarDlg)
        SarDlg->ApplyColours();
    // The target window's colour panels show the scheme's target colours; the target list its attention
    // colour.
    if (ArpaDlg)
        ArpaDlg->SetColors(true);
    if (AisListDlg && AisListDlg->isVisible())
        AisListDlg->FillGrid();
    // Instruments drawn from the colour set paint themselves anew.
    for (const char* name : {"iKnobEBL", "sDrift", "pbWind"})
        if (QWidget* w = child(name))
            w->update();
}
