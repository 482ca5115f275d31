// What the operator is told of a settings file that cannot be read.
#include "state/SettingsNotice.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/IniDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

// A refusal is noted in pending and moves to told when its box is due. The key is path and reason
// together, so the same file refused for a new reason is told again. The mutex guards the other
// three members.
struct DamagedFiles {
    std::mutex mutex;
    QStringList toldByOwner;
    std::vector<std::pair<QString, std::string>> pending;
    std::set<std::pair<QString, std::string>> told;
};

DamagedFiles& Damaged()
{
    static DamagedFiles damaged;
    return damaged;
}

} // namespace

QString DamagedSettingsFileText(const QString& path, const std::string& reason)
{
    // One arg call with both texts fills the places in a single pass, so a "%2" inside the path
    // stays as it is.
    return QStringLiteral("The settings file %1 cannot be read (%2): its settings take their default values, "
                          "and the program does not write over it.")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(reason));
}

void InstallDamagedSettingsNotice(QStringList toldByOwner)
{
    {
        std::lock_guard lock(Damaged().mutex);
        Damaged().toldByOwner = std::move(toldByOwner);
    }
    // Noted only: the reader holds the ini files' lock, so the box waits for the event loop.
    SetIniRefusalReporter([](const QString& path, const std::string& reason) {
        DamagedFiles& d = Damaged();
        {
            std::lock_guard lock(d.mutex);
            // Owners' files match by bare name in whatever folder, ignoring case.
            if (d.toldByOwner.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive) ||
                d.told.count({path, reason}) != 0)
                return;
            // A file may be refused again before the event loop runs, so the waiting entries are
            // searched too.
            for (const auto& p : d.pending)
                if (p.first == path && p.second == reason)
                    return;
            d.pending.emplace_back(path, reason);
        }
        // Without an application object the entry stays in pending until TellDamagedSettingsFiles
        // is next called.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { TellDamagedSettingsFiles(); }, Qt::QueuedConnection);
    });
}

void TellDamagedSettingsFiles()
{
    std::vector<std::pair<QString, std::string>> files;
    {
        DamagedFiles& d = Damaged();
        std::lock_guard lock(d.mutex);
        // Entries are taken and marked told under the lock, but shown after it is released: a
        // refusal noted while a box is open neither blocks nor queues a repeat.
        files.swap(d.pending);
        for (const auto& f : files)
            d.told.insert(f);
    }
    for (const auto& [path, reason] : files)
        ShowMessageBox(nullptr, DamagedSettingsFileText(path, reason), QStringLiteral("Settings"),
                       MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
}
