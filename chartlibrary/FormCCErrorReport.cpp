/*
 * Asks the operator what to do about a cell with import errors and returns the answer as a number.
 * Ask fills in the message, lays the dialog over a given window and blocks until a button or key
 * ends it. The show and hide events measure how long the question stood open and add that time to
 * the import's progress times.
 */
#include "chartlibrary/FormCCErrorReport.h"

#include "exchangeset/S63Manager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCCErrorReport* FormCCErrorReport = nullptr;

TFormCCErrorReport::TFormCCErrorReport(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    FormCCErrorReport = this;
    setObjectName(QStringLiteral("FormCCErrorReport"));
    setWindowTitle(QStringLiteral("Error Report"));
    resize(928, 255);
    LblCCErrorCaption = new QLabel(QStringLiteral("S63/S57 Import Errors Report"), this);
    LblCCErrorCaption->setObjectName(QStringLiteral("LblCCErrorCaption"));
    CheckBoxIgnoreErrors = new QCheckBox(QStringLiteral("Ignore S-57 Errors / Warnings"), this);
    CheckBoxIgnoreErrors->setObjectName(QStringLiteral("CheckBoxIgnoreErrors"));
    BtnCCErrorContinue = new QPushButton(QStringLiteral("Continue"), this);
    BtnCCErrorContinue->setObjectName(QStringLiteral("BtnCCErrorContinue"));
    BtnCCErrorSkip = new QPushButton(QStringLiteral("Skip"), this);
    BtnCCErrorSkip->setObjectName(QStringLiteral("BtnCCErrorSkip"));
    BtnCCErrorStop = new QPushButton(QStringLiteral("Stop"), this);
    BtnCCErrorStop->setObjectName(QStringLiteral("BtnCCErrorStop"));
    MemoCCError = new QPlainTextEdit(this);
    MemoCCError->setObjectName(QStringLiteral("MemoCCError"));
    MemoCCError->setReadOnly(true);
    // Enter answers Skip (the default button), and so does Esc (reject gives the skip answer below).
    BtnCCErrorSkip->setDefault(true);
    // A focused auto-default button would take Enter for itself, so it is turned off for these
    // two.
    for (QPushButton* b : {BtnCCErrorContinue, BtnCCErrorStop})
        b->setAutoDefault(false);
    auto* top = new QHBoxLayout();
    top->addWidget(LblCCErrorCaption);
    top->addWidget(CheckBoxIgnoreErrors);
    top->addStretch();
    top->addWidget(BtnCCErrorContinue);
    top->addWidget(BtnCCErrorSkip);
    top->addWidget(BtnCCErrorStop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MemoCCError, 1);
    connect(BtnCCErrorContinue, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnCCErrorSkip, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnCCErrorStop, &QPushButton::clicked, this, [this] { done(3); });
    // Esc ends the dialog with result 0 and then sends rejected, so the 2 set here is what exec
    // returns. The values 1 to 3 passed to done do not send this signal.
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
}

TFormCCErrorReport::~TFormCCErrorReport()
{
    if (FormCCErrorReport == this)
        FormCCErrorReport = nullptr;
}

int TFormCCErrorReport::Ask(const QString& message, QWidget* over)
{
    MemoCCError->setPlainText(message);
    if (over)
        setGeometry(over->geometry());
    const int answer = exec();
    // A result outside 1 to 3 counts as skip, so the caller gets one of the three answers.
    return answer >= 1 && answer <= 3 ? answer : 2;
}

void TFormCCErrorReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // UTC keeps a change to or from summer time out of the measured wait.
    shownAt_ = QDateTime::currentDateTimeUtc();
}

// The wait is added as a fraction of a day: 43 200 ms / 86 400 000 = 0.0005.
void TFormCCErrorReport::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The time the operator spent answering does not count in the loading time estimate.
    if (g_s63Manager && shownAt_.isValid())
        g_s63Manager->medium.progressTimes[1] +=
            static_cast<double>(shownAt_.msecsTo(QDateTime::currentDateTimeUtc())) / 86400000.0;
    // An invalid time makes a further hide without a new show add nothing.
    shownAt_ = {};
}
