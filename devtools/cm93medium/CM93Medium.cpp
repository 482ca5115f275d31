// Writes a CM-93 v3 database medium of this system.
#include "devtools/cm93medium/CM93Medium.h"

#include "devtools/demohome/DemoHome.h"
#include "engine/store/DatabaseMedium.h"

#include <QDir>

namespace cm93medium {

bool Make(const QString& folder, const std::string& name, int edition, const QString& chartsDir,
          std::string* error)
{
    // Must come before the removal below: the name becomes part of a path that is deleted with
    // everything in it.
    if (!ce::IsSafeDatabaseName(name) || edition < 0) {
        *error = "unusable database name or edition";
        return false;
    }
    const QString database = QDir(folder).filePath(QString::fromStdString(name));
    QDir(database).removeRecursively();
    if (!QDir().mkpath(database)) {
        *error = "cannot make " + database.toStdString();
        return false;
    }
    if (!demohome::ImportCells(database, chartsDir, error))
        return false;
    // Comes after the import because the digests cover the files the import writes. A failure here
    // or in the import leaves the earlier database already removed.
    if (!ce::WriteMediumDescription(folder, name, edition)) {
        *error = "cannot write the medium description in " + folder.toStdString();
        return false;
    }
    return true;
}

} // namespace cm93medium
