/*
 * Saves a byte array to a path through QSaveFile, so a failed write leaves the earlier file as it
 * was.
 */
#include "devtools/overlayset/WholeFile.h"

#include <QSaveFile>

namespace overlayset {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, std::string* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

} // namespace overlayset
