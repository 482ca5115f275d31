// The screenshots kept in the Screens folder.
#include "overlays/ScreenshotList.h"

#include "platform/win/AtomicFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

namespace {

// Fixed English names keep the list text independent of the system's locale; the index is the
// month minus one.
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// The caller has already checked that these characters are digits; toInt would turn anything else
// into 0 without a sign of failure.
int Field(const QString& name, int from)
{
    return name.mid(from, 2).toInt();
}

} // namespace

QString ScreenshotItemText(const QString& name)
{
    // Twelve digits and the four characters of the extension make 16, so the fixed offsets used
    // below lie inside the name.
    if (name.size() != 16 || !name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
        return {};
    // isDigit also accepts digits of other scripts, so the second test narrows the check to ASCII.
    for (int i = 0; i < 12; ++i)
        if (!name[i].isDigit() || name[i].unicode() > '9')
            return {};
    const QDate date(2000 + Field(name, 0), Field(name, 2), Field(name, 4));
    const QTime time(Field(name, 6), Field(name, 8), Field(name, 10));
    // A name with an impossible date or time is left out of both lists.
    if (!date.isValid() || !time.isValid())
        return {};
    // The name 240305143000.jpg becomes "05.mar 24", a tab and "14:30:00".
    return QStringLiteral("%1.%2 %3\t%4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(time.toString(QStringLiteral("hh:mm:ss")));
}

QStringList ListScreenshotNames(const QString& folder)
{
    // Sorted by name, which is the order of the time they were taken.
    const QDir dir(folder, QStringLiteral("*.jpg"), QDir::Name | QDir::IgnoreCase,
                   QDir::Files | QDir::Hidden | QDir::System);
    QStringList names;
    for (const QString& name : dir.entryList())
        if (!ScreenshotItemText(name).isEmpty())
            names.push_back(name);
    // The names are sorted oldest first, so the surplus is cut from the front: of 130 names, the
    // first 30 go.
    if (names.size() > kMaxListedScreenshots)
        names = names.mid(names.size() - kMaxListedScreenshots);
    return names;
}

bool CopyScreenshot(const QString& source, const QString& destination, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll returns whatever it got even when reading breaks off, so the error is checked before
    // the destination is touched; otherwise a truncated picture could replace a good one.
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        return false;
    }
    // The view only points into bytes, which must stay alive until the write returns.
    return WriteFileAtomically(
        destination, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}
