// "Restore saved default values": a settings archive picked by the user, checked whole, put into place.
#include "setup/SettingsBackup.h"
#include "setup/SetupForm.h"
#include "setup/SetupManager.h"

#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "state/DriveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>

namespace {

// Task modal because Warn passes no owner window that the box could block by itself.
constexpr unsigned kWarningBox = MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL;
// 64 MiB, that is 67,108,864 bytes. A copy of exactly this size is still read; one byte more and
// the content is left empty.
constexpr qint64 kArchiveLimitSettingsRestore = 64 * 1024 * 1024;

void Warn(const QString& text, const QString& caption)
{
    ShowMessageBox(nullptr, text, caption, kWarningBox);
}

// Empties the folder of files (what an earlier restore left).
void EmptyFolder(const QString& folder)
{
    // Subfolders are not listed and stay. Hidden and system files are asked for explicitly, since
    // entryList would otherwise leave them out and they would remain.
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

} // namespace

// Needs a grid layout on TabSheet2, because the cast is unchecked. BuildControls gives that tab no
// layout, so the constructor calls this after the ship and options pages are built there.
void TSetupForm::BuildRestoreButton()
{
    btnReadDefaults = new QPushButton(QStringLiteral("Restore saved default values"), TabSheet2);
    btnReadDefaults->setObjectName(QStringLiteral("btnReadDefaults"));
    // Below the option check boxes, beside the version.
    static_cast<QGridLayout*>(TabSheet2->layout())->addWidget(btnReadDefaults, 4, 0, 1, 2, Qt::AlignLeft);
    connect(btnReadDefaults, &QPushButton::clicked, this, [this] { btnReadDefaultsClick(); });
}

void TSetupForm::btnReadDefaultsClick()
{
    if (!SetupManager)
        return;
    const QString digits = SetupManager->SystemIdDigits();
    TOpenDialog dialog;
    dialog.Filter = QStringLiteral("Setup backup Zip-File (*.vsz)|*vsz");
    dialog.Title =
        QStringLiteral("Restore to %1: Locate setup-file to restore from, and click OPEN.").arg(digits);
    const QString drive = ServiceDriveRoot();
    if (!drive.isEmpty())
        dialog.InitialDir = drive;
    if (!dialog.Execute(this))
        return;
    const QFileInfo chosen(dialog.FileName);
    // The dialog's filter does not bind a typed name, so the ending is tested here. "a.VSZ"
    // passes; "a.vsz.zip" has the suffix "zip" and is refused.
    if (chosen.suffix().compare(QStringLiteral("vsz"), Qt::CaseInsensitive) != 0) {
        Warn(QStringLiteral("File must have .vsz extention"), QStringLiteral("Wrong file type!"));
        return;
    }
    if (!chosen.isFile())
        return;

    const QString working = SetupManager->WorkingFolder();
    const QString temp = QDir(working).filePath(QStringLiteral("Temp"));
    if (!QDir().mkpath(temp))
        return;
    // Must come before the copy: QFile::copy does not overwrite, so a restorefiles.zip left in
    // Temp would make it fail.
    EmptyFolder(temp);
    const QString copy = QDir(temp).filePath(QStringLiteral("restorefiles.zip"));
    if (!QFile::copy(chosen.absoluteFilePath(), copy))
        return;
    QFile archive(copy);
    QByteArray bytes;
    if (archive.open(QIODevice::ReadOnly) && archive.size() <= kArchiveLimitSettingsRestore)
        bytes = archive.readAll();
    archive.close();

    // Nothing is put into place unless the whole archive reads as a settings backup.
    QString why;
    const std::vector<ArchiveEntry> entries = ReadSettingsArchive(bytes, &why);
    if (entries.empty()) {
        QFile::remove(copy);
        Warn(why == QStringLiteral("foreign")
                 ? QStringLiteral("The file is not a settings backup of this system. Nothing was restored.")
                 : QStringLiteral("The settings backup is damaged. Nothing was restored."),
             QStringLiteral("Restore refused"));
        return;
    }
    if (!RestoreSettingsEntries(entries, working)) {
        Warn(QStringLiteral("The settings could not be written. Nothing was restored."),
             QStringLiteral("Restore refused"));
        return;
    }
    // The archive itself stays beside the restored files.
    const QString kept = QDir(working).filePath(QStringLiteral("restorefiles.zip"));
    // QFile::rename does not replace an existing file either, so the archive kept from the last
    // restore goes first.
    QFile::remove(kept);
    QFile::rename(copy, kept);
    // Reloads the controls and the comparison baseline from the restored files. Without it,
    // closing the form would still hold the old settings and could write them over the restored
    // ones.
    FormShow(false);
}
