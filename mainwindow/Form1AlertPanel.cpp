// The main window's alert panel and its refresh after every change of the alerts.
#include "alerts/AlarmList.h"
#include "alerts/AlertColours.h"
#include "alerts/AlertLanguage.h"
#include "alerts/AlertRefresh.h"
#include "alerts/AlertStep.h"
#include "mainwindow/Form1.h"
#include "state/RouteCommandState.h"
#include "state/SystemColours.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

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

// The panel's colours of the current state; the blink tick alternates them while the blink runs.
AlertColourPair PanelColours(const AlarmPanelResult& panel, int blinkPhase)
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

} // namespace

void TForm1::SetAlarmPanelColours(int blinkPhase)
{
    if (!AlarmPanel)
        return;
    const AlertColourPair pair = PanelColours(AlertStep.panel, blinkPhase);
    const QString style = QString("color: %1; background-color: %2")
                              .arg(ToQColor(pair.text).name(), ToQColor(pair.background).name());
    // Only a change restyles the label.
    if (AlarmPanel->styleSheet() != style)
        AlarmPanel->setStyleSheet(style);
}

void TForm1::UpdateAlarmState()
{
    RefreshAlertStep();
    const AlarmPanelResult& panel = AlertStep.panel;
    alertRefresh.RefreshAlertOutputs(AlertStep, RouteCommand.StandbyModeTicked);
    if (AlarmPanel) {
        SetAlarmPanelColours(0);
        // The alert's own size is the start of the fit; without one the last alert's size holds.
        const char* const kAlertPoints = "alertPointSize";
        if (panel.fontSize > 0)
            AlarmPanel->setProperty(kAlertPoints, panel.fontSize);
        QFont font = AlarmPanel->font();
        if (const int points = AlarmPanel->property(kAlertPoints).toInt(); points > 0)
            font.setPointSize(points);
        const QString text = TranslatedAlertText(panel.shown ? panel.text : std::string());
        AlarmPanel->setFont(FittedPanelFont(*AlarmPanel, font, text));
        AlarmPanel->setText(text);
    }
    if (!AlarmList)
        return;
    AlarmList->UpdateList();
    if (AlertStep.alarms + AlertStep.warnings + AlertStep.cautions == 0)
        AlarmList->hide();
}

void TForm1::CreateAlarmPanel()
{
    AlarmPanel = new QLabel(this);
    AlarmPanel->setObjectName(QStringLiteral("Notice"));
    AlarmPanel->setAlignment(Qt::AlignCenter);
    AlarmPanel->setMinimumWidth(240);
    statusBar()->addPermanentWidget(AlarmPanel);
    SetAlarmPanelColours(0);
}
