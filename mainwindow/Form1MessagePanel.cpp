// The main window's message panel: a question or notice in front of the operator that does not block the
// chart, with up to two buttons and an optional countdown.
#include "mainwindow/Form1.h"
#include "mainwindow/MessagePanel.h"
#include "windows/chartloader/ChartUpdateOffer.h"
#include "platform/win/Cp1252.h"
#include "routing/SWRoutingDlg.h"
#include "senc/DravnSyncManager.h"
#include "settings/TranslatedMessage.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

// Keeps one reusable panel that shows a message, counts down and passes the answer on.
// ShowMessagePanel stores the kind, texts, colour level and seconds; MessagePanelSecondTick then
// advances the countdown, and on expiry MessagePanelTimeout acts as if a button had been pressed.
// The button handlers hide the panel and choose the action by MessagePanelKind. That kind outlives
// the hiding, which the handlers rely on. MessagePanelSeconds is -1 while no countdown runs.
// CreateMessagePanel must come first, as ShowMessagePanel does nothing without the panel.
void TForm1::CreateMessagePanel()
{
    PanelMessage = new QWidget(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    // A plain child widget does not paint its background by itself. Without this the Window colour
    // set by SetMessagePanelColour would not show.
    PanelMessage->setAutoFillBackground(true);
    PanelMessage->resize(kMessagePanelWidth, 73);
    PanelMessageLine1 = new QLabel(PanelMessage);
    PanelMessageLine1->setObjectName(QStringLiteral("PanelMessageLine1"));
    PanelMessageLine2 = new QLabel(PanelMessage);
    PanelMessageLine2->setObjectName(QStringLiteral("PanelMessageLine2"));
    PanelMessageButton1 = new QPushButton(PanelMessage);
    PanelMessageButton1->setObjectName(QStringLiteral("PanelMessageButton1"));
    PanelMessageButton2 = new QPushButton(PanelMessage);
    PanelMessageButton2->setObjectName(QStringLiteral("PanelMessageButton2"));
    connect(PanelMessageButton1, &QPushButton::clicked, this, [this] { PanelMessageButton1Click(this); });
    connect(PanelMessageButton2, &QPushButton::clicked, this, [this] { PanelMessageButton2Click(this); });
    // Hidden at start, with no countdown.
    PanelMessage->hide();
    MessagePanelSeconds = -1;
}

void TForm1::ShowMessagePanel(const std::string& line1, const std::string& line2,
                              const std::string& button1Text, const std::string& button2Text, int level,
                              bool centred, int seconds, int kind)
{
    if (!PanelMessage)
        return;
    MessagePanelKind = kind;
    if (kind == kMessageSyncRequest) {
        // A request shown again while its countdown runs keeps the countdown and its colour.
        if (MessagePanelSeconds < 0) {
            SetMessagePanelColour(level);
            MessagePanelSeconds = seconds;
            PanelMessageButton1->setText(FromCp1252(button1Text));
        } else {
            // Only the last minute is counted on the button. A request shown again at 45 seconds
            // gets the caption with 45, while at 90 it gets the plain text.
            const bool counting = MessagePanelSeconds < 60;
            PanelMessageButton1->setText(
                FromCp1252(counting ? CountdownCaption(button1Text, MessagePanelSeconds) : button1Text));
        }
    } else {
        SetMessagePanelColour(level);
        MessagePanelSeconds = seconds;
        PanelMessageButton1->setText(FromCp1252(button1Text));
    }
    PanelMessageLine1->setText(FromCp1252(line1));
    PanelMessageLine2->setText(FromCp1252(line2));
    PanelMessageButton2->setText(FromCp1252(button2Text));
    // An empty text hides its button or line. The hidden state belongs to the child itself, so
    // showing the panel later does not bring it back.
    PanelMessageButton1->setVisible(!button1Text.empty());
    PanelMessageButton2->setVisible(!button2Text.empty());
    PanelMessageLine2->setVisible(!line2.empty());
    const Qt::Alignment align = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    PanelMessageLine1->setAlignment(align);
    PanelMessageLine2->setAlignment(align);

    // The second row is needed as soon as there is a second line or a second button. The kind also
    // influences the layout.
    const MessagePanelGeometry g = MessagePanelLayout(!line2.empty() || !button2Text.empty(), kind);
    const int width = PanelMessage->width();
    PanelMessage->resize(width, g.height);
    // Leaves 8 pixels on each side of the text: with buttonLeft at 300 the line is 284 wide and
    // runs from 8 to 292.
    const int lineWidth = g.buttonLeft - 16;
    PanelMessageLine1->setGeometry(8, g.line1Top, lineWidth, 20);
    PanelMessageLine2->setGeometry(8, g.line2Top, lineWidth, 20);
    PanelMessageButton1->setGeometry(g.buttonLeft, g.button1Top, g.buttonWidth, 25);
    PanelMessageButton2->setGeometry(g.buttonLeft, g.button2Top, g.buttonWidth, 25);

    // The side panel stands at the window's right edge; a vertical tool bar takes the left.
    const auto* toolBar2 = findChild<QToolBar*>(QStringLiteral("ToolBar2"));
    const int toolBar2Width = toolBar2 && toolBar2->isVisible() ? toolBar2->width() : 0;
    const int top = MapPanel ? MapPanel->geometry().top() : 0;
    // The panel's top edge is aligned with the chart's, or with the window's when there is no
    // chart panel.
    PanelMessage->move(MessagePanelLeft(this->width(), toolBar2Width, width), top);
    PanelMessage->show();
    // Puts the panel above its sibling widgets, which could otherwise cover it.
    PanelMessage->raise();
}

// Sets the level and recolours the panel. A level of -1 keeps the present one, and other values
// are limited to 0 to 2, so 5 becomes 2. The level is stored even when there is no panel to
// colour.
void TForm1::SetMessagePanelColour(int level)
{
    if (level != -1)
        MessagePanelLevel = level;
    MessagePanelLevel = std::clamp(MessagePanelLevel, 0, 2);
    if (!PanelMessage)
        return;
    const MessagePanelColours colours = MessagePanelColoursFor(MessagePanelLevel);
    // Starts from the window's own palette each time, so a plain level drops the colours of an
    // earlier message.
    QPalette palette = this->palette();
    if (!colours.plain) {
        palette.setColor(QPalette::Window, ToQColor(colours.background));
        palette.setColor(QPalette::WindowText, ToQColor(colours.text));
    }
    PanelMessage->setPalette(palette);
}

// Stops the countdown as well as hiding the panel; otherwise a message already answered could
// still expire and trigger its default action. The kind is kept for the button handlers.
void TForm1::HideMessagePanel()
{
    MessagePanelSeconds = -1;
    if (PanelMessage)
        PanelMessage->hide();
}

bool TForm1::IsMessagePanelVisible() const
{
    return PanelMessage && PanelMessage->isVisible();
}

void TForm1::MessagePanelSecondTick()
{
    const CountdownStep step = StepMessageCountdown(MessagePanelSeconds);
    if (step == CountdownStep::None)
        return;
    MessagePanelCountdown(MessagePanelSeconds);
    if (step == CountdownStep::Expired) {
        // Hidden before the default action, so a message that this action puts up is not closed
        // again.
        HideMessagePanel();
        MessagePanelTimeout();
    }
}

// Updates the button and colour of an update request during its last 60 seconds; other kinds count
// down without any visible change. The colour changes exactly at 60 and at 10. A request started
// with 30 seconds therefore keeps its given level until 10.
void TForm1::MessagePanelCountdown(int secondsLeft)
{
    if (MessagePanelKind != kMessageSyncRequest || secondsLeft > 60)
        return;
    if (secondsLeft == 60)
        SetMessagePanelColour(1);
    else if (secondsLeft == 10)
        SetMessagePanelColour(2);
    PanelMessageButton1->setText(
        FromCp1252(CountdownCaption(LanguageText("DravnSync", 3, "Update now"), secondsLeft)));
}

// Uses the button handlers, so a timeout and a press take the same path. Other kinds just close,
// which the caller has already done.
void TForm1::MessagePanelTimeout()
{
    // An unanswered update request is accepted; unanswered found updates are put off.
    if (MessagePanelKind == kMessageSyncRequest)
        PanelMessageButton1Click(this);
    else if (MessagePanelKind == kMessageChartUpdates)
        PanelMessageButton2Click(this);
}

void TForm1::PanelMessageButton1Click(QObject*)
{
    // Resets the countdown before the action runs, so the tick cannot answer the same message a
    // second time.
    HideMessagePanel();
    switch (MessagePanelKind) {
    case kMessageSyncRequest:
        if (DravnSync)
            DravnSync->AnswerUpdateRequest(true);
        break;
    case kMessageChartUpdates:
        // With a sync manager the offer goes through its update dialog; without one the offered
        // charts are loaded directly.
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

// Only an update request has a refusal to report. For the other kinds, found chart updates
// included, closing the panel is the whole effect.
void TForm1::PanelMessageButton2Click(QObject*)
{
    HideMessagePanel();
    if (MessagePanelKind == kMessageSyncRequest && DravnSync)
        DravnSync->AnswerUpdateRequest(false);
}
