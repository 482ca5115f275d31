/*
 * Turns a report command into a child process and its outcome into one error text.
 * RunReportGenerator locates the program through ReportGeneratorFolder, spawns it with the words
 * built by ReportCommandArguments, and polls until it ends or the caller's stop flag is set. An
 * error file left by the generator is considered before the exit status. The call blocks for the
 * whole run, which is why ReportManager makes it from its worker thread.
 */
#include "voyage/ReportGeneratorRun.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "voyage/ReportInputFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

std::string CapitalisedKind(const char* kind)
{
    std::string s = kind;
    // An empty kind has no first character to change. The unsigned char cast is needed because
    // toupper is undefined for other negative values than EOF.
    if (!s.empty())
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::vector<std::string> ReportCommandArguments(int command, const std::int32_t colours[3], const QString& pdf)
{
    switch (command) {
    case kReportScreen:
        return {"screen", std::to_string(colours[0]), std::to_string(colours[1]), std::to_string(colours[2])};
    case kReportPrint:
        return {"print"};
    case kReportPdf:
        return {"pdf", pdf.toStdString()};
    // ReportManager::Execute takes an empty list as the sign not to start a generator.
    default:
        return {};
    }
}

QString ReportGeneratorFolder()
{
    const std::string set =
        IniFile(PathUnder(ProgramFolderPath(), "Corvana.ini")).ReadString("Reports", "GeneratorFolder", "");
    if (!set.empty())
        return QString::fromStdString(set);
    return QCoreApplication::applicationDirPath();
}

bool RunReportGenerator(const ReportGeneratorNames& names, const std::vector<std::string>& arguments,
                        const std::atomic<bool>& stop, bool& abandoned, std::string& error)
{
    abandoned = false;
    const std::string kind = names.kind;
    const QString program = ReportGeneratorFolder() + QLatin1Char('/') + QString::fromLatin1(names.program);
    if (!QFileInfo(program).isFile()) {
        error = std::string(names.program) + ".exe is missing.";
        return false;
    }
    const std::string path = program.toStdString();
    // argv only borrows the characters of `path` and `arguments`, so both must stay unchanged
    // until posix_spawn returns.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Nothing of ours is handed on: the generator's standard streams read and write nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets `started` and not errno.
    if (started != 0) {
        const char* reason = std::strerror(started);
        error = "Failed to launch " + kind + " report generator.";
        if (reason && *reason)
            error += std::string("\nReason: ") + reason;
        return false;
    }
    int status = 0;
    for (;;) {
        // WNOHANG makes the wait a poll, so `stop` is noticed within about one 100 ms step. An
        // interrupted call (EINTR) is simply tried again.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            error = "Failed to get " + kind + " report generator exit code (2).";
            return false;
        }
        if (stop.load()) {
            // The generator runs on; its child is collected by no one but does no harm.
            abandoned = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The error file is looked for in the program folder, which can differ from the generator
    // folder. Its presence means failure even with exit code 0, and it is removed so that the next
    // run is not judged by it.
    const QString errorFile = PathUnder(ProgramFolderPath(), std::string(names.program) + "_error.txt");
    if (QFileInfo::exists(errorFile)) {
        std::string reason;
        const bool said = ReadFirstLine(errorFile, reason);
        QFile::remove(errorFile);
        if (said)
            error = CapitalisedKind(names.kind) + " report generator failed.\nReason: " + reason;
        else
            error = CapitalisedKind(names.kind) + " report generator failed with unknown error.";
        return false;
    }
    // Not a normal exit, for example ended by a signal, so there is no exit code to report.
    if (!WIFEXITED(status)) {
        error = "Failed to get " + kind + " report generator exit code.";
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        error = CapitalisedKind(names.kind) + " report generator failed with exit code " +
                std::to_string(WEXITSTATUS(status));
        return false;
    }
    return true;
}
