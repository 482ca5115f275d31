// The "View Logs" page, one session log a day, and the readme window of the source shown.
#include "windows/chartloader/TCIMainWin.h"
#include "windows/chartloader/TFormReadme.h"

#include "exchangeset/S63Manager.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

constexpr int kDayRole = Qt::UserRole;

QString LogFolder()
{
    return ProgramPath(QStringLiteral("Log"));
}

QString LogOfDay(const QDate& day)
{
    return QDir(LogFolder()).filePath(QStringLiteral("S63Import %1.log").arg(day.toString(QStringLiteral("yyMMdd"))));
}

// The day a log file name carries ("S63Import yymmdd.log"); invalid for any other name.
QDate DayOfLog(const QString& name)
{
    if (name.size() < 20)
        return {};
    bool y = false, m = false, d = false;
    const int year = name.mid(10, 2).toInt(&y);
    const int month = name.mid(12, 2).toInt(&m);
    const int day = name.mid(14, 2).toInt(&d);
    if (!y || !m || !d || month > 12 || day > 31)
        return {};
    return QDate(2000 + year, month, day);
}

// Producers write their texts in UTF-8 or, in older sets, the Windows code page: UTF-8 when the bytes read
// as it, else the code page.
QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                           : text;
}

} // namespace

TFormReadme::TFormReadme(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormReadme"));
    setWindowTitle(QStringLiteral("README.TXT"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    MemoReadme = new QPlainTextEdit(this);
    MemoReadme->setObjectName(QStringLiteral("MemoReadme"));
    MemoReadme->setReadOnly(true);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);
    layout->addWidget(MemoReadme);
    layout->addWidget(ButtonClose, 0, Qt::AlignHCenter);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TCIMainWin::TabLogsShow()
{
    FixedHeight = 0;
    ApplySizeLimits();
    MemoLog->clear();
    MemoLog->hide();
    ListBoxLogDates->clear();
    // Listing order of the folder; names without a date, empty files and folders are left out.
    const QDir folder(LogFolder());
    if (!folder.exists())
        return;
    for (const QFileInfo& entry : folder.entryInfoList({QStringLiteral("S63Import*.log")},
                                                       QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        const QDate day = DayOfLog(entry.fileName());
        if (entry.size() == 0 || !day.isValid())
            continue;
        auto* item = new QListWidgetItem(QLocale::system().toString(day, QLocale::LongFormat), ListBoxLogDates);
        item->setData(kDayRole, day);
    }
}

void TCIMainWin::ListBoxLogDatesClick()
{
    const QListWidgetItem* item = ListBoxLogDates->currentItem();
    if (!item)
        return;
    const QString path = LogOfDay(item->data(kDayRole).toDate());
    if (!QFileInfo(path).isFile())
        return;
    MemoLog->setPlainText(ReadAll(path));
    MemoLog->show();
    MemoLog->setFocus();
}

void TCIMainWin::ButtonReadmeClick()
{
    if (!FormReadme || !g_s63Manager || ReadmePath.empty() || !QFileInfo(QString::fromStdString(ReadmePath)).isFile())
        return;
    FormReadme->MemoReadme->setPlainText(ReadAll(QString::fromStdString(ReadmePath)));
    FormReadme->exec();
}
