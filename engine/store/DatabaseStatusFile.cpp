/*
 * Builds the whole status text in memory and then writes it in one go. Each database passed in
 * gets its own section, for which its chart store is opened and the current datasets are looked up
 * by key, filtered and sorted by cell. Nothing reaches the target path until the text is complete.
 */
#include "engine/store/DatabaseStatusFile.h"

#include "engine/store/ChartStore.h"

#include <QDateTime>
#include <QSaveFile>

#include <algorithm>

namespace ce {

namespace {

void Line(QByteArray& out, const std::string& text)
{
    out += QByteArray::fromStdString(text);
    out += "\r\n";
}

} // namespace

bool WriteDatabaseStatusFile(const QString& path, const std::vector<InstalledDatabase>& databases)
{
    QByteArray out;
    Line(out, "[Status]");
    Line(out, "Written=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString());
    Line(out, "Databases=" + std::to_string(databases.size()));
    for (const InstalledDatabase& db : databases) {
        Line(out, "");
        Line(out, "[" + db.name + "]");
        Line(out, "Edition=" + std::to_string(db.edition));
        Line(out, "Folder=" + db.folder.toStdString());
        Line(out, std::string("Default=") + (db.current ? "1" : "0"));
        std::vector<DatasetRow> cells;
        // A store that does not open leaves `cells` empty, so the database is still listed, with
        // Cells=0.
        if (const auto store = ChartStore::Open(db.folder, false))
            for (const GUID& key : store->CurrentDatasetKeys())
                if (const auto row = store->DatasetByKey(key); row && row->layer == 0)
                    cells.push_back(*row);
        std::sort(cells.begin(), cells.end(),
                  [](const DatasetRow& a, const DatasetRow& b) { return a.cell < b.cell; });
        Line(out, "Cells=" + std::to_string(cells.size()));
        // Cell=name,edition,update number,issue date,update application date,compilation scale
        for (const DatasetRow& c : cells)
            Line(out, "Cell=" + c.cell + "," + std::to_string(c.edition) + "," +
                          std::to_string(c.updateNumber) + "," + c.issueDate + "," + c.applicationDate + "," +
                          std::to_string(c.compilationScale));
    }
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a short write
    // leaves an earlier status file intact.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}

} // namespace ce
