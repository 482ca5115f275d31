// The processing page of the Chart Loader window as a SENC build or install shows itself on it.
#include "windows/chartloader/TCIMainWin.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>

namespace {

// SENC lines are taken to be in the system's 8-bit code page; ShowJobStep and ShowJobWaiting read
// their captions as UTF-8.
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
    // The range of 100 is what lets ShowSencProgress pass a percentage straight to the bar.
    ProgressBarLoad->setMaximum(100);
    ProgressBarLoad->setValue(0);
    ButtonProcessingStop->setText(QStringLiteral("ABORT"));
    ButtonProcessingStop->setEnabled(true);
    PageControlMain->setCurrentWidget(TabProcessing);
    // Paints the emptied page now, without waiting for the event loop.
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
    // The label's own text is the counter: 9 goes to 0, and text that is no number counts as 0, so
    // the next turn shows 1.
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
    // Lines already appended are painted before UnlockDatabase runs.
    MemoProcessing->repaint();
    UnlockDatabase();
}

void TCIMainWin::OfferSencReturn()
{
    ButtonProcessingStop->setText(CloseWhenFinished ? QStringLiteral("Close") : QStringLiteral("Return"));
}

QWidget* TCIMainWin::JobWidget()
{
    return this;
}

void TCIMainWin::ShowJobInitiating(bool abortable)
{
    MemoProcessing->clear();
    LabelProcessing->setText("Initiating...");
    ProgressBarLoad->setValue(0);
    LabelETA->clear();
    ButtonProcessingStop->setText("ABORT");
    // The button is only switched off here, never on; ShowJobFinished enables it again.
    if (!abortable)
        ButtonProcessingStop->setEnabled(false);
    PageControlMain->setCurrentWidget(TabProcessing);
    if (!abortable)
        repaint();
    LedSpiralProcessing->setVisible(true);
    // Runs until ShowJobFinished stops it.
    TimerProgress->start();
}

void TCIMainWin::ShowJobStep(const std::string& caption, int position)
{
    LabelProcessing->setText(QString::fromStdString(caption));
    ProgressBarLoad->setValue(position);
}

void TCIMainWin::ShowJobWaiting(const std::string& caption, int position, const std::string& wait,
                                bool aborted)
{
    if (aborted)
        ButtonProcessingStop->setText("Aborted");
    // No further press is taken while waiting, aborted or not; only the caption tells the two
    // apart.
    ButtonProcessingStop->setEnabled(false);
    LabelProcessing->setText(QString::fromStdString(caption));
    ProgressBarLoad->setValue(position);
    LabelETA->setText(QString::fromStdString(wait));
}

void TCIMainWin::ShowJobFinished(const char* finished, bool aborted)
{
    TimerProgress->stop();
    ButtonProcessingStop->setEnabled(true);
    LedSpiralProcessing->setVisible(false);
    // A queued source folder is offered as the next load after a completed job, while an aborted
    // one drops it.
    if (!NextSourceFolder.empty()) {
        if (aborted)
            NextSourceFolder.clear();
        else
            ButtonProcessingStop->setText("Load AIO");
    } else {
        ButtonProcessingStop->setText(CloseWhenFinished ? "Close" : "Return");
    }
    LabelProcessing->setText("Finished");
    ProgressBarLoad->setValue(ProgressBarLoad->maximum());
    const QString line = QString::fromLatin1(finished);
    // The time goes in only where the text has a place for it: "Done at %1" becomes "Done at" and
    // the local time, and arg on a text without %1 would log a warning.
    LabelETA->setText(line.contains(QLatin1String("%1"))
                          ? line.arg(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat))
                          : line);
    FlushLog();
    UnlockDatabase();
}

void TCIMainWin::HideJobView()
{
    hide();
}

bool TCIMainWin::IsInterruptedDatabase(const std::string& database) const
{
    return InterruptedDatabase == database;
}

void TCIMainWin::ForgetInterruptedDatabase()
{
    // The three fields are emptied together; afterwards IsInterruptedDatabase is false for every
    // non-empty name.
    InterruptedDatabase.clear();
    InterruptedDatabaseFolder.clear();
    InterruptedFound = false;
}

void TCIMainWin::LeaveUpdateNotice(const std::string& folder, const std::string& secondFolder,
                                   const std::string& text, const std::string& database)
{
    // The four strings are replaced under one lock, so a reader holding NoticeLock never meets the
    // text of one notice with the folder of another.
    std::lock_guard hold(NoticeLock);
    NoticeFolder = folder;
    NoticeSecondFolder = secondFolder;
    NoticeText = text;
    NoticeDatabase = database;
}
