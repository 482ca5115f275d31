// The chart-update service's marker: a file in a database's folder naming the database it is replacing.
#include "chartengine/MapManager.h"
#include "engine/ICDAdmin.h"
#include "platform/com/ClassRegistry.h"
#include "platform/win/Cp1252.h"

#include <QFile>
#include <QFileInfo>

// Finds the database among those the administration object lists, comparing names in code page
// 1252, and reads the first line of the marker in its folder. Only a line equal to the name, once
// trimmed, gives true; a failed call, a missing folder or a missing marker gives false.
bool MapManager::IsDatabaseUpdating(const std::string& name) const
{
    RefPtr<ICDAdmin> admin;
    std::int32_t count = 0;
    if (FAILED(CoCreateInstance(CLSID_CDAdmin, &admin)) || FAILED(admin->GetCount(&count)))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::u16string wide;
        if (FAILED(admin->GetName(i, &wide)) || ToCp1252(QString::fromStdU16String(wide)) != name)
            continue;
        std::u16string folder;
        if (FAILED(admin->GetFolder(i, &folder)) || folder.empty())
            return false;
        const QString path = QString::fromStdU16String(folder);
        if (!QFileInfo(path).isDir())
            return false;
        QFile marker(path + QStringLiteral("dravn-updating.dat"));
        if (!marker.exists())
            return false;
        std::string line;
        if (marker.open(QIODevice::ReadOnly))
            line = marker.readLine().trimmed().toStdString();
        // A marker naming another database does not end the search; a later entry with the same
        // name may still match.
        if (line == name)
            return true;
    }
    return false;
}
