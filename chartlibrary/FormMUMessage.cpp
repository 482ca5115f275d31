/*
 * Shows a frameless modal message over the right-hand pages of the manual update window and
 * returns the button pressed. The constructor builds all five buttons once; each Ask then picks
 * text and buttons through SetMessage, disables the history side, covers the pages, runs the
 * dialog and puts the history side back as it was.
 */
#include "chartlibrary/FormMUMessage.h"

#include "chartlibrary/FormMU.h"
#include "platform/vcl/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

TFormMUMessage* FormMUMessage = nullptr;

TFormMUMessage::TFormMUMessage(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    FormMUMessage = this;
    setObjectName(QStringLiteral("FormMUMessage"));
    setWindowTitle(QStringLiteral("FormMUMessage"));
    resize(931, 258);
    PanelMessage = new QWidget(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->resize(481, 137);
    LabelMessage = new QLabel(PanelMessage);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setGeometry(0, 0, 481, 88);
    LabelMessage->setAlignment(Qt::AlignCenter);
    LabelMessage->setWordWrap(true);
    // Each button closes the dialog with its own ID as the result of exec(). Buttons at the same x
    // (117 or 290) overlap, so only one of each pair may be visible.
    const auto button = [this](const char* name, const QString& caption, int x, int result) {
        auto* b = new QPushButton(caption, PanelMessage);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 96, 75, 25);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    BtnYes = button("BtnYes", QStringLiteral("Yes"), 117, IDYES);
    BtnOk2 = button("BtnOk2", QStringLiteral("Ok"), 117, IDOK);
    BtnOk1 = button("BtnOk1", QStringLiteral("Ok"), 203, IDOK);
    BtnNo = button("BtnNo", QStringLiteral("No"), 290, IDNO);
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"), 290, IDCANCEL);
    SetMessage(QString(), kOk);
}

TFormMUMessage::~TFormMUMessage()
{
    // A later instance may have taken over the global pointer, so it is cleared only by its
    // current holder.
    if (FormMUMessage == this)
        FormMUMessage = nullptr;
}

void TFormMUMessage::SetMessage(const QString& text, int kind)
{
    LabelMessage->setText(text);
    for (QPushButton* b : {BtnYes, BtnOk2, BtnOk1, BtnNo, BtnCancel})
        b->hide();
    if (kind == kOk) {
        BtnOk1->show();
        BtnOk1->setDefault(true);
    } else if (kind == kYesNo) {
        BtnYes->show();
        BtnNo->show();
        BtnYes->setDefault(true);
    }
}

int TFormMUMessage::Ask(TFormMU* window, const QString& text, int kind)
{
    SetMessage(text, kind);
    // Relative to the window, so a disabled ancestor of the window is not mistaken for a disabled
    // panel.
    const bool historyEnabled = window->PanelMUHistory->isEnabledTo(window);
    window->EnableHistoryPanel(false);
    // The dialog is a top-level window and needs global coordinates.
    setGeometry(QRect(window->PagesMURight->mapToGlobal(QPoint(0, 0)), window->PagesMURight->size()));
    const int answer = exec();
    window->EnableHistoryPanel(historyEnabled);
    // Closed without a button (Escape): the negative answer of its kind.
    if (answer == QDialog::Rejected)
        return kind == kYesNo ? IDNO : IDOK;
    return answer;
}

void TFormMUMessage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // For example, a 931 by 258 dialog puts the 481 by 137 panel at 225, 61.
    PanelMessage->move(width() / 2 - PanelMessage->width() / 2, height() / 2 - PanelMessage->height() / 2);
}
