// The alert panel's refresh after every change of the alerts, and its colours.
#include "mainwindow/AlertPanelController.h"

#include "alerts/AlarmList.h"
#include "alerts/AlertColours.h"
#include "alerts/AlertLanguage.h"
#include "alerts/AlertStep.h"
#include "mainwindow/Form1.h"
#include "presentation/MapConfig.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/SystemColours.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>

namespace {

// With nothing to show the panel takes the scheme's button face and window text, so it darkens at night.
AlertColourPair QuietColours()
{
    const TColor face = SystemColours[kColorBtnFace];
    const TColor text = SystemColours[kColorWindowText];
    if (face == text) // no scheme set yet
        return {RgbColour(0, 0, 0), RgbColour(240, 240, 240)};
    return {text, face};
}

// The alert's font size, made smaller until the text fits the panel (long words are never broken).
QFont FittedPanelFont(const QLabel& panel, QFont font, const QString& text)
{
    const QRect room = panel.contentsRect().adjusted(2, 0, -2, 0);
    if (text.isEmpty() || room.width() <= 0 || room.height() <= 0)
        return font;
    for (int size = font.pointSize(); size > 6; --size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        const QRect need = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
        bool wordsFit = true;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            wordsFit = wordsFit && metrics.horizontalAdvance(word) <= room.width();
        if (wordsFit && need.width() <= room.width() && need.height() <= room.height())
            return font;
    }
    font.setPointSize(6);
    return font;
}

// With "auto_safe_haz" the chart shows all dangers while an alert asks for them (1), and stops when none
// does (2).
void FollowDangerHighlight(TForm1& form, bool wanted)
{
    TMapConfig* config = MapConfigs.CurrentMapConfig;
    const int mode = SetupParameters.auto_safe_haz;
    if (!config)
        return;
    const bool all = config->GetBool(kCfgDangersAll);
    if ((mode >= 1 && wanted && !all) || (mode == 2 && !wanted && all)) {
        config->SetBool(kCfgDangersAll, wanted);
        form.ShowChartSettings();
    }
}

} // namespace

// The blink tick alternates the colours while the blink runs.
AlertColourPair AlertPanelController::PanelColours(const AlarmPanelResult& panel, int blinkPhase)
{
    if (!panel.shown || panel.text.empty())
        return panel.shown ? CautionColours() : QuietColours();
    TAlarm shown;
    shown.Priority = panel.AlarmShown     ? kPriorityAlarm
                     : panel.CautionShown ? kPriorityCaution
                                          : kPriorityWarning;
    shown.Acknowledged = panel.ShownAcknowledged;
    return AlertRowColours(shown, blinkPhase);
}

void AlertPanelController::SetPanelColours(TForm1& form, int blinkPhase)
{
    QLabel* const panel = form.AlarmPanel;
    if (!panel)
        return;
    const AlertColourPair pair = PanelColours(CurrentAlertStep().panel, blinkPhase);
    const QString style = QString("color: %1; background-color: %2")
                              .arg(ToQColor(pair.text).name(), ToQColor(pair.background).name());
    // Only a change restyles the label.
    if (panel->styleSheet() != style)
        panel->setStyleSheet(style);
}

void AlertPanelController::UpdateAlarmState(TForm1& form)
{
    RefreshAlertStep();
    const TAlertStep step = CurrentAlertStep();
    const AlarmPanelResult& panel = step.panel;
    const bool highlightBefore = alertRefresh.DangerHighlightActive;
    alertRefresh.RefreshAlertOutputs(step, RouteCommand.StandbyModeTicked);
    if (alertRefresh.DangerHighlightActive != highlightBefore)
        FollowDangerHighlight(form, alertRefresh.DangerHighlightActive);
    for (auto [label, count] :
         {std::pair{form.txAlarms, step.alarms}, std::pair{form.txCautions, step.warnings},
          std::pair{form.txMessages, step.cautions}})
        if (label)
            label->setText(QString::number(count));
    if (form.btnAlert)
        form.btnAlert->setEnabled(step.alarms + step.warnings + step.cautions > 0);
    // An alarm brings the side panel back when the operator has hidden it.
    if (panel.shown && panel.AlarmShown && form.ckHideX && form.ckHideX->isChecked() && form.MainPanel)
        form.MainPanel->show();
    if (QLabel* const label = form.AlarmPanel) {
        SetPanelColours(form, 0);
        // The alert's own size is the start of the fit; without one the last alert's size holds.
        const char* const kAlertPoints = "alertPointSize";
        if (panel.fontSize > 0)
            label->setProperty(kAlertPoints, panel.fontSize);
        QFont font = label->font();
        if (const int points = label->property(kAlertPoints).toInt(); points > 0)
            font.setPointSize(points);
        const QString text = TranslatedAlertText(panel.shown ? panel.text : std::string());
        label->setFont(FittedPanelFont(*label, font, text));
        label->setText(text);
    }
    if (!AlarmList)
        return;
    AlarmList->UpdateList();
    if (step.alarms + step.warnings + step.cautions == 0)
        AlarmList->hide();
}
