// Writes the demo chart set: one folder per cell with its .000 file, and a README beside them.
#include "devtools/demochart/DemoCharts.h"

#include "devtools/demochart/ChainNodeTopology.h"
#include "devtools/demochart/HarbourWorld.h"
#include "devtools/demochart/S57CellWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <exception>

namespace demochart {

namespace {

// The cell table comes from DemoCellSpecs, the same list GenerateDemoCharts loops over, so the
// README follows any change to the specs.
QString ReadmeText()
{
    QString text = QStringLiteral("%1\n\n").arg(QLatin1String(kNotForNavigation));
    text += QStringLiteral(
        "These S-57 cells show an invented harbour (Port Merrow, Vessa Island, Merrow Bank) placed in open\n"
        "water. Coast, depths, lights and marks are made up: they must never be used for navigation.\n\n");
    for (const CellSpec& s : DemoCellSpecs()) {
        // Each arg call fills the lowest place marker still open, and %1 stands twice, so the name
        // goes into both. The approach cell gives "XX4DEMO1/XX4DEMO1.000  band 4, 1:45000, 10.560
        // E to 10.760 E, 58.850 N to 58.950 N".
        text += QStringLiteral("%1/%1.000  band %2, 1:%3, %4 E to %5 E, %6 N to %7 N\n")
                    .arg(QString::fromStdString(s.name))
                    .arg(s.intendedUsage)
                    .arg(s.compilationScale)
                    .arg(s.west, 0, 'f', 3)
                    .arg(s.east, 0, 'f', 3)
                    .arg(s.south, 0, 'f', 3)
                    .arg(s.north, 0, 'f', 3);
    }
    return text;
}

bool WriteReadme(const QDir& dir, std::string* error)
{
    QSaveFile file(dir.filePath(QStringLiteral("README.txt")));
    // QSaveFile writes to a temporary file and replaces README.txt only in commit, so a failed
    // open or write leaves an earlier README as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(ReadmeText().toUtf8()) < 0 ||
        !file.commit()) {
        *error = "cannot write " + file.fileName().toStdString() + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

// Builds and writes one cell into the scratch folder, then moves it to <folder>/<cell>/<cell>.000.
bool WriteCell(const HarbourWorld& world, const CellSpec& header, const QDir& dir, const QTemporaryDir& scratch,
               std::string* error)
{
    const QString name = QString::fromStdString(header.name);
    const QString fileName = name + QStringLiteral(".000");
    const QString scratchPath = scratch.filePath(fileName);
    // The geometry helpers and BuildTopology report failure by throwing, WriteS57Cell by its
    // return value. Both end up as false with a reason here, before anything in the output
    // folder's cell directory has been touched.
    try {
        const CellContent cell = world.BuildCell(header);
        const Topology topology = BuildTopology(cell);
        if (!WriteS57Cell(scratchPath.toStdString(), cell, topology, error))
            return false;
    } catch (const std::exception& e) {
        *error = header.name + ": " + e.what();
        return false;
    }
    // mkpath also succeeds when the folder is already there, so a second run passes.
    if (!dir.mkpath(name)) {
        *error = "cannot create folder " + dir.filePath(name).toStdString();
        return false;
    }
    const QString target = dir.filePath(name + QLatin1Char('/') + fileName);
    // QFile::rename does not overwrite an existing file, so the old cell has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = "cannot replace " + target.toStdString();
        return false;
    }
    if (!QFile::rename(scratchPath, target)) {
        *error = "cannot move the cell to " + target.toStdString();
        return false;
    }
    return true;
}

} // namespace

bool GenerateDemoCharts(const std::string& folder, std::string* error)
{
    // The helpers write through the pointer without testing it, so a null from the caller is
    // swapped for a local string.
    std::string ignored;
    if (!error)
        error = &ignored;
    QDir dir(QString::fromStdString(folder));
    if (!QDir().mkpath(dir.absolutePath())) {
        *error = "cannot create folder " + folder;
        return false;
    }
    // Scratch space inside the output folder, so the final move is a rename on the same file system.
    QTemporaryDir scratch(dir.filePath(QStringLiteral(".demochart-XXXXXX")));
    if (!scratch.isValid()) {
        *error = "cannot create a scratch folder in " + folder;
        return false;
    }
    // One world serves both cells, so they are cut from the same geometry. The first failing cell
    // ends the run: cells moved before it stay in place, and the README is not written.
    try {
        const HarbourWorld world;
        for (const CellSpec& header : DemoCellSpecs())
            if (!WriteCell(world, header, dir, scratch, error))
                return false;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    return WriteReadme(dir, error);
}

} // namespace demochart
