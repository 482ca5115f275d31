// The processing page of the Chart Loader window as a SENC build or install shows itself on it.
#include "chartloader/TCIMainWin.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Shows a SENC job on the processing page: BeginSencJob resets the page, the Show methods fill in
// log lines, stage and percentage, and the polling methods start and stop the timer. Incoming text
// is taken as the local 8-bit encoding and converted here. The methods work directly on widgets,
// so they must be called on the window's thread.
QString LocalText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TCIMainWin::BeginSencJob()
{
    MemoProcessing->clear();
    LabelProcessing->clear();
    LabelETA->clear();
    // A maximum of 100 lets ShowSencProgress pass its percentage on unscaled.
    ProgressBarLoad->setMaximum(100);
    ProgressBarLoad->setValue(0);
    ButtonProcessingStop->setText(QStringLiteral("ABORT"));
    ButtonProcessingStop->setEnabled(true);
    PageControlMain->setCurrentWidget(TabProcessing);
    // Draws the emptied page at once instead of waiting for the event loop.
    repaint();
    LedSpiralProcessing->setVisible(true);
}

void TCIMainWin::ShowSencLine(const std::string& line)
{
    MemoProcessing->appendPlainText(LocalText(line));
}

void TCIMainWin::ShowSencStage(const std::string& text)
{
    LabelETA->setText(LocalText(text));
}

void TCIMainWin::ShowSencProgress(int percent)
{
    ProgressBarLoad->setValue(percent);
}

void TCIMainWin::StartSencPolling()
{
    TimerOstrelLoad->start();
}

void TCIMainWin::TurnSencSpiral()
{
    // The label's text is the only state: 9 wraps to 0, and text that is not a number counts as 0
    // and gives 1.
    const int position = (LedSpiralProcessing->text().toInt() + 1) % 10;
    LedSpiralProcessing->setText(QString::number(position));
}

void TCIMainWin::StopSencPolling()
{
    LedSpiralProcessing->setVisible(false);
    TimerOstrelLoad->stop();
}

void TCIMainWin::ReloadSencDatabase()
{
    // The log is drawn first so that its last lines are visible while the database is being
    // unlocked.
    MemoProcessing->repaint();
    UnlockDatabase();
}

void TCIMainWin::OfferSencReturn()
{
    ButtonProcessingStop->setText(CloseWhenFinished ? QStringLiteral("Close") : QStringLiteral("Return"));
}
