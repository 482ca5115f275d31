/*
 * Runs the database status export in a worker thread while a notice window is on the screen.
 * StartExport shows the window and starts the thread; run() does the export and hides the window
 * again. The window's visibility is also the mark that an export is running, so showing or hiding
 * it from elsewhere changes whether a new one can start. The worker touches the window only
 * through calls queued to the window's thread.
 */
#include "tools/DBexport.h"

#include "common/NarrowWindowFont.h"
#include "engine/ICDAdmin.h"
#include "platform/com/ClassRegistry.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"

#include <QLabel>
#include <QWidget>

TdlgDBexport::TdlgDBexport(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgDBexport"));
    setWindowTitle(QStringLiteral("Skarvon"));
    setFont(NarrowWindowFont());
    setFixedSize(254, 57);
    Label1 = new QLabel(QStringLiteral("Export of Database Status in Progress"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(4, 4, 246, 24);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(QStringLiteral("Please Wait..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(4, 30, 246, 24);
    Label2->setAlignment(Qt::AlignCenter);
}

void TdlgDBexport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's bottom edge goes level with the main window's height: 1024 - 57 gives y = 967.
    move(0, (MainWindow() ? MainWindow()->Window()->height() : 0) - height());
}

void TdlgDBexport::StartExport()
{
    if (isVisible())
        return;
    // Shown here already, so that a second request in the same moment finds the export running.
    show();
    auto* thread = new DBexportThread(this);
    // Nobody keeps a pointer to the thread, so it deletes itself once it has finished.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowestPriority);
}

QString DatabaseStatusFilePath()
{
    return ProgramFolderPath() + QStringLiteral("/Data/DBstatus.dix");
}

void DBexportThread::run()
{
    const auto onGui = [this](auto call) {
        // The worker waits until the window's thread has made the call, so that thread must never
        // wait for the worker, or both stop.
        QMetaObject::invokeMethod(window_, call, Qt::BlockingQueuedConnection);
    };
    try {
        onGui([w = window_] { w->show(); });
        RefPtr<ICDAdmin> admin;
        if (SUCCEEDED(CoCreateInstance(CLSID_CDAdmin, &admin)) && admin) {
            const HRESULT hr = admin->ExportStatus(DatabaseStatusFilePath().toStdU16String());
            if (FAILED(hr)) {
                // A failure code is negative as a signed number; the cast makes it print as
                // 80004005 and not with a minus sign.
                const QString text =
                    FromCp1252(LanguageText("dlgDBexport", 3, "Database Status Export failed! (HR=0x%x)"))
                        .replace(QStringLiteral("%x"), QString::number(static_cast<std::uint32_t>(hr), 16));
                ShowThreadMessageBox(text, QStringLiteral("Skarvon"), MB_ICONERROR);
            }
        }
    } catch (...) {
    }
    // This stands after the catch so that a failed export also hides the window; otherwise
    // StartExport would refuse every later request.
    onGui([w = window_] { w->hide(); });
}
