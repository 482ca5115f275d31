/*
 * Tells listeners which installed databases live in a folder that has changed. The given folder
 * and those in the registry are brought to the same absolute form, and each match is announced by
 * name through the notify manager. Failures are silent, so the caller's update carries on
 * regardless.
 */
#include "engine/import/UpdateAnnouncement.h"

#include "engine/INotify.h"
#include "engine/INotifyManager.h"
#include "engine/NotifyManager.h"
#include "engine/store/DatabaseRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace ce {

namespace {

QString Clean(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

void AnnounceDatabaseUpdate(const QString& folder)
{
    try {
        RefPtr<INotifyManager> manager;
        if (FAILED(CreateNotifyManager(IID_INotifyManager, manager.PutVoid())) || !manager)
            return;
        const QString changed = Clean(folder);
        for (const InstalledDatabase& db : DatabaseRegistry::List()) {
            // The loop goes on after a match, because several databases may share one folder.
            if (Clean(db.folder) != changed)
                continue;
            const std::u16string name = std::u16string(kDatabaseUpdatingNotification) +
                                        QString::fromStdString(db.name).toStdU16String();
            manager->Notify(name, kNotifyChangedBit, 0);
        }
    } catch (...) {
        // An announcement nobody hears changes nothing.
    }
}

} // namespace ce
