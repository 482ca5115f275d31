#include "senc/OstrelInstallManager.h"

#include "senc/ProcessSENCThread.h"
#include "senc/SencResultText.h"

#include "chartloader/ChartLoadProgress.h"
#include "chartloader/TCIMainWin.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

OstrelInstallManager* g_ostrelInstallManager = nullptr;

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text)
        narrow.push_back(static_cast<char>(c));
    return narrow;
}

QString Q(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// The Chart Loader window when it exists; every step that touches it is skipped otherwise.
TCIMainWin* Window()
{
    return CIMainWin;
}

} // namespace

OstrelInstallManager::OstrelInstallManager()
{
    try {
        m_Worker = std::make_shared<TProcessSENCThread>();
        m_Worker->Start();
    } catch (...) {
        m_Worker.reset();
    }
}

OstrelInstallManager::~OstrelInstallManager()
{
    // The worker ends by itself (after its current job); nobody waits for it.
    if (m_Worker)
        m_Worker->Terminate();
}

std::string OstrelInstallManager::ResultText(std::int32_t code)
{
    return SencResultText(code);
}

void OstrelInstallManager::WriteLog(const std::string& text, bool stamped) const
{
    AppendSessionLogLine(m_LogFileName, text, stamped, false);
}

void OstrelInstallManager::Show(const std::string& line)
{
    if (TCIMainWin* w = Window())
        w->MemoProcessing->appendPlainText(Q(line));
}

std::int32_t OstrelInstallManager::StartImport(std::int32_t mode, const std::vector<std::string>& sources,
                                               const std::string& databaseName,
                                               const std::vector<std::string>& lines,
                                               const std::string& logFileName)
{
    m_LogFileName = logFileName;
    if (!m_Worker || !m_Worker->IsAlive())
        return sdkr::kNotInitialized;
    m_PollCount = 0;
    TCIMainWin* w = Window();
    if (w) {
        w->MemoProcessing->clear();
        w->LabelProcessing->clear();
        w->LabelETA->clear();
        w->ProgressBarLoad->setMaximum(100);
        w->ProgressBarLoad->setValue(0);
        w->ButtonProcessingStop->setText(QStringLiteral("ABORT"));
        w->ButtonProcessingStop->setEnabled(true);
        w->PageControlMain->setCurrentWidget(w->TabProcessing);
        w->repaint();
        w->LedSpiralProcessing->setVisible(true);
    }
    m_Problems.clear();
    m_Finished = false;
    for (const std::string& line : lines) {
        Show(line);
        WriteLog(line, true);
    }
    if (w) {
        w->LabelETA->setText(QStringLiteral("Unknown stage"));
        w->ProgressBarLoad->setValue(0);
    }
    std::int32_t kind = 0;
    if (mode == kBuildExchangeSet || mode == kBuildStick)
        kind = TProcessSENCThread::kBuildSources;
    else if (mode == kInstallSenc)
        kind = TProcessSENCThread::kInstallSenc;
    else
        return sdkr::kCannotPerform;
    m_BuildListener = new SENCBuilderEventsListener();
    m_Worker->SetJob(kind, m_BuildListener, mode == kBuildStick, sources, databaseName);
    m_Worker->Poke();
    if (w)
        w->TimerOstrelLoad->start();
    return 0;
}

void OstrelInstallManager::Abort()
{
    m_AbortRequested = true;
    if (!m_BuildListener.IsNull())
        m_BuildListener->Abort();
}

double OstrelInstallManager::OverallProgress(const SENCProgress& p)
{
    if (p.steps == 0 || p.sourceCount == 0)
        return p.percent;
    const double share = 100.0 / p.steps;
    const double within = (p.step - 1) * share + share * p.percent * 0.01;
    return p.sourceIndex * within / p.sourceCount;
}

std::string OstrelInstallManager::MessageLine(const SENCBuilderEventsListener::CompilationMessage& message, bool& problem)
{
    problem = false;
    const std::string text = Narrow(message.text);
    switch (message.kind) {
    case 1: {
        std::string line = std::string("SENC Builder ") + (IsSseWarning(message.code) ? "warning: " : "error: ") +
                           ResultText(message.code);
        if (!text.empty())
            line += ", CellName: " + text;
        problem = true;
        return line;
    }
    case 2:
        problem = message.isError;
        return std::string("SENC Converter ") + (message.isError ? "error: " : "message: ") + text;
    case 3:
        // The Make SENC tool's plain output is neither shown nor logged.
        if (!message.isError)
            return {};
        problem = true;
        return "Make SENC error: " + text;
    case 4:
        return text;
    default:
        return {};
    }
}

void OstrelInstallManager::Poll()
{
    if (m_BuildListener.IsNull())
        return;
    TCIMainWin* w = Window();
    ++m_PollCount;
    const SENCProgress progress = m_BuildListener->GetProgress();
    if (w)
        w->ProgressBarLoad->setValue(m_Finished ? 100 : static_cast<int>(OverallProgress(progress)));
    std::vector<SENCBuilderEventsListener::CompilationMessage> messages;
    m_BuildListener->TakeMessages(messages);
    for (const SENCBuilderEventsListener::CompilationMessage& message : messages) {
        bool problem = false;
        const std::string line = MessageLine(message, problem);
        if (problem)
            m_Problems.push_back(line);
        if (message.kind == 4 && !line.empty() && w)
            w->LabelETA->setText(Q(line));
        if (!m_Finished && !line.empty()) {
            Show(line);
            WriteLog(line, true);
        }
    }
    // A worker that died on an unexpected fault never reports done: the job ends with an internal error.
    if (!m_Finished && m_Worker && (m_Worker->IsDone() || !m_Worker->IsAlive())) {
        EndJob();
        return;
    }
    if (!m_Finished && m_PollCount % 2 == 0 && w) {
        const int position = (w->LedSpiralProcessing->text().toInt() + 1) % 10;
        w->LedSpiralProcessing->setText(QString::number(position));
    }
}

void OstrelInstallManager::EndJob()
{
    TCIMainWin* w = Window();
    m_Finished = true;
    if (w) {
        w->LedSpiralProcessing->setVisible(false);
        w->TimerOstrelLoad->stop();
    }
    const std::int32_t code = m_Worker->IsAlive() ? m_Worker->GetResult() : sdkr::kInternal;
    if (w) {
        w->LabelETA->setText(QStringLiteral("Reloading database"));
        Show("Reloading database");
        w->MemoProcessing->repaint();
        w->UnlockDatabase();
    }
    std::string result;
    if (code < 0)
        result = "Aborted due to errors";
    else if (m_AbortRequested)
        result = "Aborted by user";
    else
        result = "Completed successfully";
    if (w)
        w->LabelETA->setText(Q(result));
    m_AbortRequested = false;
    Show(result);
    WriteLog(result, true);
    if (w)
        w->ButtonProcessingStop->setText(w->CloseWhenFinished ? QStringLiteral("Close")
                                                              : QStringLiteral("Return"));
    m_BuildListener.Reset();
    if (!m_Problems.empty()) {
        std::vector<std::string> block{std::string(40, '-'),
                                       "The following errors and/or warnings were issued during the loading "
                                       "process:"};
        block.insert(block.end(), m_Problems.begin(), m_Problems.end());
        block.push_back(std::string(40, '-'));
        for (const std::string& line : block) {
            Show(line);
            WriteLog(line, false);
        }
    }
    for (int i = 0; i < 3; ++i)
        WriteLog("", false);
}
