// The main window's panels in the colours of the scheme.
#include "mainwindow/ColourSchemeController.h"
#include "mainwindow/DriftCompass.h"
#include "mainwindow/Form1.h"
#include "overlays/ManagerEvents.h"
#include "sensors/SensorStatusPanel.h"
#include "state/SystemColours.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "targets/ArpaDlg.h"
#include "tools/TideWin.h"
#include "windows/presentation/ViewGroupsDlg.h"
#include "windows/routes/SarDlg.h"
#include "windows/targets/AisListDlg.h"
#include "windows/targets/TrackDlg.h"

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
    colourSchemes.ApplyUiColoursToPanels();
    ManagerEvents.AlarmStatePending = true;
}

void ColourSchemeController::ApplyHarbourLabelColours()
{
    TForm1& f = form_;
    auto child = [&f](const char* name) { return f.findChild<QWidget*>(QString::fromLatin1(name)); };
    for (const char* name : {"AlarmOffHdr", "AlarmOffTxt", "AlarmOffTxt2", "AlarmOffTxt3"})
        SetFontColour(child(name), UiColours.CautionPair.text);
    SetPanelColours(f.AlarmOffPanel, UiColours.CautionPair.background, UiColours.CautionPair.text);
}

void ColourSchemeController::ApplyUiColoursToPanels()
{
    TForm1& f = form_;
    // Panels other parts of the window create are found by name; one not made yet is skipped.
    auto child = [&f](const char* name) { return f.findChild<QWidget*>(QString::fromLatin1(name)); };
    SetPanelColours(child("txAlarms"), UiColours.AlarmPair.background, UiColours.AlarmPair.text);
    SetPanelColours(child("txCautions"), UiColours.WarningPair.background, UiColours.WarningPair.text);
    SetPanelColours(child("txMessages"), UiColours.CautionPair.background, UiColours.CautionPair.text);
    ApplyHarbourLabelColours();
    for (const char* name : {"WpErrPanel", "pnDR", "CheckPanel"})
        SetPanelColours(child(name), UiColours.CautionPair.background, UiColours.CautionPair.text);
    SetPanelColours(f.ServiceModePanel, UiColours.CautionPair.background, UiColours.CautionPair.text);
    SetPanelColours(child("pnBrgHint"), SystemColours[kColorInfoBk], SystemColours[kColorInfoText]);
    f.SetMessagePanelColour(-1);
    if (f.sDrift) {
        f.sDrift->InnerColor = ToQColor(UiColours.DriftBackground);
        f.sDrift->Pointer1Color = ToQColor(UiColours.DriftForeground);
    }
    // The sensor panel is built anew in the new colours; the wind rose is drawn in them now.
    f.ownShipPanels.sensorStatus.ResetSeen();
    if (f.WindPanelX && f.WindPanelX->isVisible() && f.btnTR)
        f.DrawWindIndicator(f.btnTR->text() == QLatin1String("R"));
    if (ViewGroupsDlg)
        ViewGroupsDlg->SetColours(ToQColor(SystemColours[kColorWindow]),
                                  ToQColor(SystemColours[kColorWindowText]));
    if (SarDlg)
        SarDlg->ApplyColours();
    if (TrackDlg)
        TrackDlg->ApplyColours();
    if (auto* tide = dynamic_cast<TTideWin*>(FindToolWindow("TideWin"))) {
        // Ground, face and frame of the diagrams follow the scheme; its marks take the glyph colours.
        const auto sys = [](int which) { return ToQColor(SystemColours[which]); };
        const auto glyph = [](int entry) { return ToQColor(UiColours.GlyphColours[entry]); };
        const int scheme = UiColours.CurrentColourScheme;
        const bool dusk = scheme == 1;
        tide->SetDiagramColors(sys(dusk ? kColorBtnFace : kColorBtnShadow),
                               sys(dusk ? kColorBtnShadow : kColorBtnFace), glyph(5),
                               ToQColor(ObjectColours[2]), glyph(4), glyph(0),
                               sys(scheme == 0 ? kColorWindowText
                                   : dusk      ? kColorBtnHighlight
                                               : kColorGrayText),
                               sys(dusk ? kColor3DLight : kColorBtnHighlight));
    }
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
