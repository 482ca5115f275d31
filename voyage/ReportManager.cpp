/*
 * Runs report generators in the background for the route and charts reports. A manager's
 * PrepareData writes the input files, then a Start method posts a command and wakes a detached
 * worker, whose Execute loop runs the generator and posts page count, error and event back.
 * Callers poll with IsIdle or TakeEvent and fetch screen pages with GetPage. Manager and worker
 * meet only in the Shared block, which both keep alive, so the manager can be destroyed while a
 * generator still runs.
 */
#include "voyage/ReportManager.h"

#include "state/MainWindowState.h"
#include "platform/win/ProgramFolder.h"
#include "voyage/ReportChartsData.h"
#include "voyage/ReportRouteData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <exception>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

constexpr int kWaitStepMs = 100;
// Counted in sleep steps, so a wait gives up after a little over a minute.
constexpr int kWaitLimitMs = 60000;

const ReportManagerNames kRouteNames{{"VrlReportRoute", "route", "route report"}, "Route", "route"};
const ReportManagerNames kChartsNames{{"VrlReportCharts", "charts", "chart report"}, "Charts", "charts"};

} // namespace

// Held by shared_ptr from both sides, because the detached worker may outlive its manager. `lock`
// guards `owner` and the manager's fields; it is recursive since methods holding it call others
// that take it again, as Start does with ClearFiles. `wakeMutex` guards only `wake`.
struct ReportManager::Shared {
    std::recursive_mutex lock;
    ReportManager* owner = nullptr;
    std::mutex wakeMutex;
    std::condition_variable wakeSignal;
    bool wake = false;
    std::atomic<bool> terminate{false};
};

ReportManager::ReportManager(const ReportManagerNames& names)
    : shared_(std::make_shared<Shared>()), names_(names), programFolder_(ProgramFolderPath())
{
    // Set before the thread starts, so the worker finds its owner at the first command.
    shared_->owner = this;
    try {
        std::thread worker(&ReportManager::Execute, shared_);
        // The reports wait behind everything else the program does.
        sched_param param{};
        // SCHED_IDLE gives the thread processor time only when little else wants it. The result is
        // not checked, so a refusal leaves normal scheduling.
        pthread_setschedparam(worker.native_handle(), SCHED_IDLE, &param);
        worker.detach();
        worker_ = true;
    } catch (const std::exception&) {
        // Construction still succeeds without a thread; Start then refuses each command with an
        // error.
        worker_ = false;
    }
}

ReportManager::~ReportManager()
{
    {
        std::lock_guard guard(shared_->lock);
        // Taking the lock lets the worker finish any access to this object first. Afterwards it
        // finds a null owner and leaves the object alone.
        shared_->owner = nullptr;
    }
    // Ends both the idle wait and the wait for a running generator. The thread is not joined, so
    // destruction does not last as long as the report.
    shared_->terminate = true;
    {
        std::lock_guard wake(shared_->wakeMutex);
        shared_->wake = true;
    }
    shared_->wakeSignal.notify_all();
    ClearFiles(true);
}

QString ReportManager::DataFolder() const
{
    return programFolder_ + QStringLiteral("/Temp/") + QString::fromLatin1(names_.folder);
}

QString ReportManager::ScreenFolder() const
{
    return DataFolder() + QStringLiteral("/Screen");
}

bool ReportManager::IsIdle() const
{
    std::lock_guard guard(shared_->lock);
    return idle_;
}

// Must not be called with the shared lock held: the worker needs that lock to set `idle_`, so the
// wait could only time out. Returns false on timeout or when the program is exiting, and only the
// timeout sets an error text.
bool ReportManager::WaitIdle()
{
    int waited = 0;
    while (!IsIdle()) {
        if (mainWindowState.ExitInProgress)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
        waited += kWaitStepMs;
        if (waited > kWaitLimitMs) {
            SetLastError("Timeout waiting for " + std::string(names_.generator.kind) + " report worker thread.");
            return false;
        }
    }
    return !mainWindowState.ExitInProgress;
}

void ReportManager::SetColors(std::int32_t text, std::int32_t background, std::int32_t face)
{
    std::lock_guard guard(shared_->lock);
    colours_[0] = text;
    colours_[1] = background;
    colours_[2] = face;
}

void ReportManager::GetColors(std::int32_t& text, std::int32_t& background, std::int32_t& face) const
{
    std::lock_guard guard(shared_->lock);
    text = colours_[0];
    background = colours_[1];
    face = colours_[2];
}

void ReportManager::SetLastError(std::string text)
{
    std::lock_guard guard(shared_->lock);
    lastError_ = std::move(text);
}

void ReportManager::SetInputFiles(std::initializer_list<const char*> names)
{
    inputs_.assign(names.begin(), names.end());
}

// mkdir creates a single level, so Temp has to come before the report's own folder.
bool ReportManager::MakeDataFolder()
{
    std::lock_guard guard(shared_->lock);
    for (const QString& folder : {programFolder_ + QStringLiteral("/Temp"), DataFolder()})
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
            lastError_ = "Failed to create directory '" + QDir::toNativeSeparators(folder).toStdString() + "'";
            return false;
        }
    return true;
}

// Waits for the previous command to end, posts the new one and returns without waiting for its
// result. True means only that the command was handed over; the outcome comes through TakeEvent
// and GetLastError.
bool ReportManager::Start(int command, const QString& pdf)
{
    if (!worker_) {
        SetLastError(CapitalisedKind(names_.generator.kind) + " report worker thread not running");
        return false;
    }
    if (!WaitIdle())
        return false;
    {
        std::lock_guard guard(shared_->lock);
        // Old pages go first, as the worker counts the page files it finds; a shorter report would
        // otherwise include leftovers. Print and PDF leave the screen pages in place.
        if (command == kReportScreen)
            ClearFiles(false);
        if (command == kReportPdf)
            pdfPath_ = pdf;
        command_ = command;
        event_ = kReportNoEvent;
        // Cleared before the worker is woken, so a caller that polls at once does not take the old
        // idle state for a finished run.
        idle_ = false;
    }
    {
        // Set under wakeMutex, so the change cannot fall between the worker's test of `wake` and
        // its wait. The other lock is already released here, so the two are not nested.
        std::lock_guard wake(shared_->wakeMutex);
        shared_->wake = true;
    }
    shared_->wakeSignal.notify_all();
    return true;
}

bool ReportManager::StartScreen()
{
    return Start(kReportScreen, {});
}

bool ReportManager::StartPrint()
{
    return Start(kReportPrint, {});
}

bool ReportManager::StartPdf(const QString& path)
{
    return Start(kReportPdf, path);
}

// Waits for a running command first, so it can block the caller for up to about a minute. Pages
// count from 1.
bool ReportManager::GetPage(int number, QSvgRenderer* page)
{
    if (!WaitIdle())
        return false;
    if (page == nullptr) {
        SetLastError("Metafile pointer provided to " + std::string(names_.reporter) +
                     " reporter GetPage is NULL.");
        return false;
    }
    if (number < 1 || number > GetPageCount()) {
        SetLastError("Page number " + std::to_string(number) + " is outside range of created pages.");
        return false;
    }
    // The number is padded to four digits: page 7 is "page0007.svg".
    const QString file = ScreenFolder() + QStringLiteral("/page%1.svg").arg(number, 4, 10, QLatin1Char('0'));
    if (!QFileInfo::exists(file)) {
        SetLastError("Page number " + std::to_string(number) + " has not been created.");
        return false;
    }
    if (!page->load(file)) {
        SetLastError("Unable to load page number " + std::to_string(number) + ".");
        return false;
    }
    return true;
}

int ReportManager::GetPageCount() const
{
    std::lock_guard guard(shared_->lock);
    return pageCount_;
}

std::string ReportManager::GetLastError() const
{
    std::lock_guard guard(shared_->lock);
    return lastError_;
}

QString ReportManager::GetPdfPath() const
{
    std::lock_guard guard(shared_->lock);
    return pdfPath_;
}

// While a command runs this gives kReportNoEvent. Once idle, the result is handed out a single
// time and then cleared, so a second call finds nothing.
int ReportManager::TakeEvent()
{
    std::lock_guard guard(shared_->lock);
    const int event = event_;
    if (idle_)
        event_ = kReportNoEvent;
    return event;
}

// Resets the page count along with the files, so GetPage refuses numbers whose pages are gone. The
// input files are removed only on request, as the destructor does.
void ReportManager::ClearFiles(bool withInputs)
{
    std::lock_guard guard(shared_->lock);
    pageCount_ = 0;
    if (withInputs)
        for (const std::string& name : inputs_)
            QFile::remove(DataFolder() + QLatin1Char('/') + QString::fromStdString(name));
    const QDir screen(ScreenFolder());
    for (const QString& name : screen.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(screen.filePath(name));
}

int ReportManager::CountScreenPages() const
{
    return static_cast<int>(QDir(ScreenFolder()).entryList({QStringLiteral("page*.svg")}, QDir::Files).size());
}

// Static and given the shared block rather than a manager, since the manager may vanish during a
// run. Each round copies the command under the lock, runs the generator without it, and takes the
// lock again to post the result.
void ReportManager::Execute(std::shared_ptr<Shared> shared)
{
    for (;;) {
        {
            std::unique_lock wake(shared->wakeMutex);
            // The loop covers spurious wake-ups, and the timed wait also notices `terminate`,
            // which is set outside this mutex.
            while (!shared->wake && !shared->terminate)
                shared->wakeSignal.wait_for(wake, std::chrono::milliseconds(kWaitStepMs));
            shared->wake = false;
        }
        if (shared->terminate)
            return;
        std::string error;
        bool failed = false;
        // Local copies of everything the run needs, because `owner` may not be used once the lock
        // is released.
        int command = kReportNone;
        std::int32_t colours[3] = {};
        QString pdf;
        ReportGeneratorNames generator{};
        int pageCount = 0;
        QString screenFolder;
        {
            std::lock_guard guard(shared->lock);
            ReportManager* owner = shared->owner;
            if (owner == nullptr) {
                failed = true;
                error = "Report worker thread has no owner";
            } else {
                try {
                    command = owner->command_;
                    // Taken once, so a wake without a new command does not repeat the last report.
                    owner->command_ = kReportNone;
                    std::copy(std::begin(owner->colours_), std::end(owner->colours_), colours);
                    pdf = owner->pdfPath_;
                    // A screen run starts from zero pages and reports zero if it fails. Print and
                    // PDF carry the earlier count through, so pages already shown stay reachable.
                    if (command == kReportScreen)
                        owner->pageCount_ = 0;
                    pageCount = owner->pageCount_;
                    owner->lastError_.clear();
                    owner->event_ = kReportNoEvent;
                    owner->idle_ = false;
                    generator = owner->names_.generator;
                    screenFolder = owner->ScreenFolder();
                } catch (const std::exception&) {
                    failed = true;
                    error = "Exception in report worker thread (preparation).";
                }
            }
        }
        // Starts as an error, which also covers an unknown command: no generator is run and only
        // the text is set below.
        int event = kReportError;
        try {
            const std::vector<std::string> arguments = ReportCommandArguments(command, colours, pdf);
            bool abandoned = false;
            if (!failed && !arguments.empty()) {
                try {
                    failed = !RunReportGenerator(generator, arguments, shared->terminate, abandoned, error);
                } catch (const std::exception&) {
                    failed = true;
                    error = "Exception when generating " + std::string(generator.report) + ".";
                }
            }
            // The manager is gone or going, so there is no one to post a result to.
            if (abandoned || shared->terminate)
                return;
            if (failed) {
                event = kReportError;
            } else if (command == kReportScreen) {
                pageCount = static_cast<int>(
                    QDir(screenFolder).entryList({QStringLiteral("page*.svg")}, QDir::Files).size());
                event = kReportReady;
            } else if (command == kReportPrint) {
                event = kReportPrinted;
            } else if (command == kReportPdf) {
                event = kReportPdfSaved;
            } else {
                error = "Unknown command specified to report generator.";
            }
        } catch (const std::exception&) {
            event = kReportError;
            error = "Exception in report worker thread (execution).";
        }
        std::lock_guard guard(shared->lock);
        // Read again, because the manager may have been destroyed while the generator ran.
        ReportManager* owner = shared->owner;
        if (owner == nullptr)
            return;
        owner->pageCount_ = pageCount;
        owner->lastError_ = event == kReportError ? error : std::string();
        owner->event_ = event;
        // Set under the same lock as the other results, so whoever sees idle also sees the
        // matching count, error and event.
        owner->idle_ = true;
    }
}

// ---- route report ----

TReportRouteManager::TReportRouteManager() : ReportManager(kRouteNames)
{
    // These names are what the base destructor deletes through ClearFiles(true).
    SetInputFiles({"route.rpd"});
}

TReportRouteManager::~TReportRouteManager() = default;

bool TReportRouteManager::PrepareData()
{
    // Waiting first keeps route.rpd from being rewritten while a generator still reads it. It also
    // has to come before the lock below, which the worker needs to finish.
    if (!WaitIdle() || !MakeDataFolder())
        return false;
    std::lock_guard guard(shared_->lock);
    TReportRouteData data;
    try {
        data.Fill();
    } catch (const std::exception&) {
        // What was filled is written.
    }
    const QString path = DataFolder() + QStringLiteral("/route.rpd");
    if (!data.SaveToFile(path)) {
        SetLastError("Failed to save route data file '" + QDir::toNativeSeparators(path).toStdString() + "'");
        return false;
    }
    return true;
}

// ---- charts report ----

TReportChartsManager::TReportChartsManager() : ReportManager(kChartsNames)
{
    SetInputFiles({"config.chd", "route.chd"});
}

TReportChartsManager::~TReportChartsManager() = default;

// Only stores the choices; they take effect at the next PrepareData. The result is always true.
bool TReportChartsManager::SetUserPreferences(const std::string& database, bool routeFiltered, bool officialOnly,
                                              bool allScales)
{
    std::lock_guard guard(shared_->lock);
    database_ = database;
    routeFiltered_ = routeFiltered;
    officialOnly_ = officialOnly;
    allScales_ = allScales;
    return true;
}

// Writes config.chd every time and route.chd only for a route-filtered report. A failure at any
// step stops here with its error text, so files written before it remain.
bool TReportChartsManager::PrepareData()
{
    if (!WaitIdle() || !MakeDataFolder())
        return false;
    std::lock_guard guard(shared_->lock);
    TReportChartsData data;
    if (!data.Fill(database_, officialOnly_, allScales_)) {
        SetLastError("Failed to collect data for charts report");
        return false;
    }
    const QString config = DataFolder() + QStringLiteral("/config.chd");
    if (!data.SaveConfigFile(config)) {
        SetLastError("Failed to save charts report config file '" + QDir::toNativeSeparators(config).toStdString() +
                     "'");
        return false;
    }
    const QString route = DataFolder() + QStringLiteral("/route.chd");
    if (routeFiltered_) {
        if (!data.SaveRouteFile(route)) {
            SetLastError("Failed to save charts report route file '" +
                         QDir::toNativeSeparators(route).toStdString() + "'");
            return false;
        }
    } else if (QFileInfo::exists(route) && !QFile::remove(route)) {
        SetLastError("Failed to remove charts report route file '" + QDir::toNativeSeparators(route).toStdString() +
                     "'");
        return false;
    }
    return true;
}
