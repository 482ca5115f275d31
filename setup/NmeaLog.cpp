// The input test's log window.
#include "setup/NmeaLog.h"

#include "platform/vcl/SaveDialog.h"
#include "setup/SetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

namespace {

// cbLinesChange indexes this list with the combo's own index, so the order must match the items
// added to cbLines: index 3 is "  100" and gives 100.
const int kLimits[] = {10, 20, 50, 100, 200, 500, 1000};

} // namespace

TNmeaLog::TNmeaLog(TSetupForm& form) : QWidget(&form, Qt::Tool | Qt::WindowStaysOnTopHint), form_(form)
{
    setObjectName(QStringLiteral("NmeaLog"));
    setWindowTitle(QStringLiteral("Nmea test"));
    resize(520, 360);
    auto* grid = new QGridLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    cbLines = new QComboBox(this);
    cbLines->addItems({QStringLiteral("    10"), QStringLiteral("    20"), QStringLiteral("    50"),
                       QStringLiteral("  100"), QStringLiteral("  200"), QStringLiteral("  500"),
                       QStringLiteral("1000")});
    // Index 2 is the entry for 50 and has to agree with the initial value of lineLimit, because
    // setting the index here runs no handler.
    cbLines->setCurrentIndex(2);
    ckRaw = new QCheckBox(QStringLiteral("Raw"), this);
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    grid->addWidget(Memo1, 0, 0, 1, 6);
    int col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cbLines, ckRaw, btnClear, btnSave, btnExit})
        grid->addWidget(w, 1, col++);
    // activated reports only a choice made by the user, so setting the index in code does not
    // clear the log.
    connect(cbLines, &QComboBox::activated, this, [this] { cbLinesChange(); });
    connect(ckRaw, &QCheckBox::clicked, this, [this] { ckRawClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

void TNmeaLog::showEvent(QShowEvent* event)
{
    // btnExitClick only hides the window, so this also runs when it is opened again: each opening
    // starts a new log with Raw switched off.
    FormShow();
    QWidget::showEvent(event);
}

void TNmeaLog::FormShow()
{
    // Bottom right corner on the form's bottom right corner.
    const QRect f = form_.frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1: with the form's right edge at 999 and a
    // window 520 wide, x becomes 480 and the window covers 480 to 999.
    move(f.right() - frameGeometry().width() + 1, f.bottom() - frameGeometry().height() + 1);
    ckRaw->setChecked(false);
    btnClearClick();
}

// Restarts the log with a header naming the port. The header and the blank line below it count as
// blocks in HasRoom, so a limit of 10 leaves room for 8 received lines.
void TNmeaLog::btnClearClick()
{
    Memo1->clear();
    QString header = form_.cbPort->currentText();
    if (form_.cbBaud->isVisible())
        header += QStringLiteral("  ") + form_.cbBaud->currentText() + QStringLiteral(" baud");
    else if (form_.edTcpIp->isVisible())
        header += QStringLiteral(": addr. ") + form_.edTcpIp->text() + QStringLiteral("  port ") +
                  form_.edIpPort->text();
    header += QStringLiteral(", ") +
              QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dddd, d MMMM yyyy hh:mm:ss"));
    Memo1->appendPlainText(header);
    Memo1->appendPlainText(QStringLiteral(" "));
}

void TNmeaLog::cbLinesChange()
{
    const int i = cbLines->currentIndex();
    if (i >= 0 && i < static_cast<int>(std::size(kLimits)))
        lineLimit = kLimits[i];
    btnClearClick();
}

void TNmeaLog::btnSaveClick()
{
    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Save");
    dialog.Filter = QStringLiteral("Text file (*.txt)|*.txt");
    if (!dialog.Execute(this))
        return;
    // QSaveFile writes to a temporary file and replaces the chosen one at commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(dialog.FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write(Memo1->toPlainText().toLatin1() + '\n');
    file.commit();
}

bool TNmeaLog::HasRoom() const
{
    return Memo1->blockCount() < lineLimit;
}

void TNmeaLog::AddLine(const std::string& text)
{
    // Latin-1 maps each byte to one character, so raw data with bytes above 127 still gives one
    // character per byte.
    if (HasRoom())
        Memo1->appendPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

bool TNmeaLog::Raw() const
{
    return ckRaw->isChecked();
}
