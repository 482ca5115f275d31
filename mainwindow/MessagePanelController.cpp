// The main window's message panel: a question or notice in front of the operator that does not block the
// chart, with up to two buttons and an optional countdown.
#include "mainwindow/MessagePanelController.h"

#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/MessagePanel.h"
#include "platform/win/Cp1252.h"
#include "routing/SWRoutingDlg.h"
#include "senc/DravnSyncManager.h"
#include "settings/TranslatedMessage.h"
#include "windows/chartloader/ChartUpdateOffer.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

void TForm1::CreateMessagePanel()
{
    PanelMessage = FilledPanel(this, "PanelMessage");
    PanelMessage->resize(kMessagePanelWidth, 73);
    PanelMessageLine1 = new QLabel(PanelMessage);
    PanelMessageLine1->setObjectName(QStringLiteral("PanelMessageLine1"));
    PanelMessageLine2 = new QLabel(PanelMessage);
    PanelMessageLine2->setObjectName(QStringLiteral("PanelMessageLine2"));
    PanelMessageButton1 = new QPushButton(PanelMessage);
    PanelMessageButton1->setObjectName(QStringLiteral("PanelMessageButton1"));
    PanelMessageButton2 = new QPushButton(PanelMessage);
    PanelMessageButton2->setObjectName(QStringLiteral("PanelMessageButton2"));
    // Clicks pass through the form to messagePanel, which picks the action from the kind of
    // message last shown.
    connect(PanelMessageButton1, &QPushButton::clicked, this, [this] { PanelMessageButton1Click(this); });
    connect(PanelMessageButton2, &QPushButton::clicked, this, [this] { PanelMessageButton2Click(this); });
    // Hidden at start, with no countdown.
    PanelMessage->hide();
    // Show reads a negative value as no countdown held. With 0 here, the first update request
    // would keep that 0 and never count down.
    messagePanel.MessagePanelSeconds = -1;
}

// The form owns the widgets; messagePanel holds the kind, level and countdown, so these members
// only forward to it.
void TForm1::ShowMessagePanel(const std::string& line1, const std::string& line2,
                              const std::string& button1Text, const std::string& button2Text, int level,
                              bool centred, int seconds, int kind)
{
    messagePanel.Show(line1, line2, button1Text, button2Text, level, centred, seconds, kind);
}

void TForm1::SetMessagePanelColour(int level)
{
    messagePanel.SetColour(level);
}

void TForm1::HideMessagePanel()
{
    messagePanel.Hide();
}

bool TForm1::IsMessagePanelVisible() const
{
    // The pointer is tested because callers may ask before the panel is created. Qt also reports
    // false while the main window itself is hidden.
    return PanelMessage && PanelMessage->isVisible();
}

void TForm1::MessagePanelCountdown(int secondsLeft)
{
    messagePanel.Countdown(secondsLeft);
}

void TForm1::MessagePanelTimeout()
{
    messagePanel.Timeout();
}

void TForm1::PanelMessageButton1Click(QObject*)
{
    messagePanel.Button1Click();
}

void TForm1::PanelMessageButton2Click(QObject*)
{
    messagePanel.Button2Click();
}

void MessagePanelController::Show(const std::string& line1, const std::string& line2,
                                  const std::string& button1Text, const std::string& button2Text, int level,
                                  bool centred, int seconds, int kind)
{
    TForm1& f = form_;
    // Before the panel exists the whole call is dropped, leaving kind, level and countdown as they
    // were.
    if (!f.PanelMessage)
        return;
    // Stored first because the tick, the timeout and both buttons choose what to do by this kind.
    MessagePanelKind = kind;
    if (kind == kMessageSyncRequest) {
        // A request shown again while its countdown runs keeps the countdown and its colour.
        if (MessagePanelSeconds < 0) {
            SetColour(level);
            MessagePanelSeconds = seconds;
            f.PanelMessageButton1->setText(FromCp1252(button1Text));
        } else {
            // Keeps the caption in step with the tick: at 45 seconds left it ends in " (45)", at
            // 200 it stays plain.
            const bool counting = MessagePanelSeconds < 60;
            f.PanelMessageButton1->setText(
                FromCp1252(counting ? CountdownCaption(button1Text, MessagePanelSeconds) : button1Text));
        }
    } else {
        SetColour(level);
        MessagePanelSeconds = seconds;
        f.PanelMessageButton1->setText(FromCp1252(button1Text));
    }
    f.PanelMessageLine1->setText(FromCp1252(line1));
    f.PanelMessageLine2->setText(FromCp1252(line2));
    f.PanelMessageButton2->setText(FromCp1252(button2Text));
    f.PanelMessageButton1->setVisible(!button1Text.empty());
    f.PanelMessageButton2->setVisible(!button2Text.empty());
    f.PanelMessageLine2->setVisible(!line2.empty());
    const Qt::Alignment align = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    f.PanelMessageLine1->setAlignment(align);
    f.PanelMessageLine2->setAlignment(align);

    // The second line and the second button share the lower row, so either one alone calls for the
    // tall layout.
    const MessagePanelGeometry g = MessagePanelLayout(!line2.empty() || !button2Text.empty(), kind);
    const int width = f.PanelMessage->width();
    f.PanelMessage->resize(width, g.height);
    // Leaves 8 pixels on each side of the text: for an update request 368 - 16 = 352, so the line
    // runs from 8 to 360, clear of the button at 368.
    const int lineWidth = g.buttonLeft - 16;
    f.PanelMessageLine1->setGeometry(8, g.line1Top, lineWidth, 20);
    f.PanelMessageLine2->setGeometry(8, g.line2Top, lineWidth, 20);
    f.PanelMessageButton1->setGeometry(g.buttonLeft, g.button1Top, g.buttonWidth, 25);
    f.PanelMessageButton2->setGeometry(g.buttonLeft, g.button2Top, g.buttonWidth, 25);

    // Centred on the part of the window left of the side panel; a vertical tool bar takes the left.
    const auto* toolBar2 = f.findChild<QToolBar*>(QStringLiteral("ToolBar2"));
    const int toolBar2Width = toolBar2 && toolBar2->isVisible() ? toolBar2->width() : 0;
    // Without a side panel the full window width counts as free.
    const int mainPanelLeft = f.MainPanel ? f.MainPanel->x() : f.width();
    const int top = f.MapPanel ? f.MapPanel->geometry().top() : 0;
    f.PanelMessage->move(MessagePanelLeft(mainPanelLeft, toolBar2Width, width), top);
    f.PanelMessage->show();
    // Without this, sibling widgets higher in the stacking order could cover the message.
    f.PanelMessage->raise();
    // Its place among the tool windows: the bottom line, and the windows around it.
    f.ArrangeToolWindows();
}

void MessagePanelController::SetColour(int level)
{
    TForm1& f = form_;
    // -1 keeps the stored level and only applies its colours again. Other values are limited
    // below, so 5 becomes 2. The level is kept even when there is no panel to paint yet.
    if (level != -1)
        MessagePanelLevel = level;
    MessagePanelLevel = std::clamp(MessagePanelLevel, 0, 2);
    if (!f.PanelMessage)
        return;
    const MessagePanelColours colours = MessagePanelColoursFor(MessagePanelLevel);
    // Starting from the form's palette each time lets level 0 return to the window's own colours
    // after a caution or warning.
    QPalette palette = f.palette();
    if (!colours.plain) {
        palette.setColor(QPalette::Window, ToQColor(colours.background));
        palette.setColor(QPalette::WindowText, ToQColor(colours.text));
    }
    f.PanelMessage->setPalette(palette);
}

void MessagePanelController::Hide()
{
    TForm1& f = form_;
    // Stops the tick and lets the next update request start its own countdown. The kind is left
    // alone, since the button handlers and the timeout read it after hiding.
    MessagePanelSeconds = -1;
    if (f.PanelMessage)
        f.PanelMessage->hide();
}

void MessagePanelController::SecondTick()
{
    // Lowers the member itself through the reference, so the code below sees the new value.
    const CountdownStep step = StepMessageCountdown(MessagePanelSeconds);
    if (step == CountdownStep::None)
        return;
    Countdown(MessagePanelSeconds);
    if (step == CountdownStep::Expired) {
        // Hidden before the answer runs, so that a message the answer might show is not closed
        // again by this step.
        Hide();
        Timeout();
    }
}

void MessagePanelController::Countdown(int secondsLeft)
{
    // Other kinds count down without a visible number or colour change. Above 60 seconds an update
    // request does so too.
    if (MessagePanelKind != kMessageSyncRequest || secondsLeft > 60)
        return;
    // Only the exact values 60 and 10 change the colour. The tick lowers the count before calling,
    // so a countdown started at 60 arrives first as 59 and keeps the level given to Show until 10.
    if (secondsLeft == 60)
        SetColour(1);
    else if (secondsLeft == 10)
        SetColour(2);
    // Show does not store its button text, so the caption is built anew from the language text on
    // each tick.
    form_.PanelMessageButton1->setText(
        FromCp1252(CountdownCaption(LanguageText("DravnSync", 3, "Update now"), secondsLeft)));
}

// Runs the same handlers as a click, so an expired message and a pressed button have one path. For
// other kinds the tick has already hidden the panel and nothing more follows.
void MessagePanelController::Timeout()
{
    // An unanswered update request is accepted; unanswered found updates are put off.
    if (MessagePanelKind == kMessageSyncRequest)
        Button1Click();
    else if (MessagePanelKind == kMessageChartUpdates)
        Button2Click();
}

void MessagePanelController::Button1Click()
{
    // Hiding comes first for the same reason as in the tick; the kind survives it and selects the
    // case below.
    Hide();
    switch (MessagePanelKind) {
    case kMessageSyncRequest:
        // With no sync manager the button just closes the panel.
        if (DravnSync)
            DravnSync->AnswerUpdateRequest(true);
        break;
    case kMessageChartUpdates:
        // The manager opens its update dialog when it exists; otherwise the offered charts are
        // loaded directly.
        if (DravnSync)
            DravnSync->RequestUpdateDialog(5);
        else
            chartupdates::LoadOfferedCharts();
        break;
    case kMessageRoutingRoute:
        if (SWRoutingDlg)
            SWRoutingDlg->SelectReceivedRoute();
        break;
    default:
        break;
    }
}

void MessagePanelController::Button2Click()
{
    Hide();
    // Only an update request needs a refusal sent. For found chart updates and all other kinds,
    // closing the panel is the whole effect.
    if (MessagePanelKind == kMessageSyncRequest && DravnSync)
        DravnSync->AnswerUpdateRequest(false);
}
