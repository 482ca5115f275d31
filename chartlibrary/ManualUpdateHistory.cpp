// Pictures of the update history's nodes, a dataset's details and the labels of an update's attributes.
#include "chartlibrary/ManualUpdateHistory.h"

#include "chartlibrary/ChartCatalog.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/DatasetRecord.h"
#include "engine/store/ObjectId.h"
#include "platform/com/SafeArray.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace muhistory {

namespace {

QString Text(int number, const char* english)
{
    return ManualUpdateText(number, english);
}

// The day of a FILETIME in local short form; empty for none.
QString DayText(std::uint64_t fileTime)
{
    // Zero must be caught here, or it would be shown as a day around the start of 1601.
    if (fileTime == 0)
        return {};
    constexpr std::int64_t kTicksPerMs = 10000;
    constexpr std::int64_t kEpochMs = 11644473600000LL; // 1601-01-01 to 1970-01-01
    // FILETIME counts 100 ns ticks from 1601. Dividing while still unsigned brings any input into
    // signed range before the epoch is subtracted: 116444736000000000 becomes 11644473600000 ms,
    // less the offset 0, which is 1970-01-01 UTC.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        static_cast<std::int64_t>(fileTime / kTicksPerMs) - kEpochMs, Qt::UTC);
    // Converted to local time before the date is taken, so the day shown can differ from the UTC
    // day.
    return at.isValid() ? QLocale().toString(at.toLocalTime().date(), QLocale::ShortFormat) : QString();
}

} // namespace

// Draws the picture on a 16 by 16 pixmap at each call; nothing is cached. A number without a case,
// such as 1 or 5, gives a null icon.
QIcon PictureIcon(int picture)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case kDatasetPicture: // a chart sheet
        p.setPen(QColor(40, 60, 120));
        p.setBrush(QColor(200, 220, 250));
        p.drawRect(2, 2, 11, 11);
        p.drawLine(4, 9, 11, 5);
        break;
    case kPointPicture:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(180, 30, 160));
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        break;
    case kLinePicture:
        p.setPen(QPen(QColor(180, 30, 160), 2));
        p.drawPolyline(QPolygonF{{2, 13}, {7, 5}, {10, 10}, {14, 3}});
        break;
    case kAreaPicture:
        p.setPen(QColor(180, 30, 160));
        p.setBrush(QColor(230, 180, 230));
        p.drawPolygon(QPolygonF{{2, 12}, {5, 3}, {13, 4}, {14, 13}});
        break;
    case kAddedPicture: // a plus
        p.setPen(QPen(QColor(0, 140, 0), 3));
        p.drawLine(8, 2, 8, 14);
        p.drawLine(2, 8, 14, 8);
        break;
    case kDeletedPicture: // a cross
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case kModifiedPicture: // a pencil
        p.setPen(QPen(QColor(200, 140, 0), 3));
        p.drawLine(3, 13, 13, 3);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        // The thin grey stroke goes over the lower left end of the thick one to make the pencil's
        // tip, so it has to be drawn second.
        p.drawLine(2, 14, 4, 12);
        break;
    case kMovedPicture: // an arrow
        p.setPen(QPen(QColor(0, 90, 200), 2));
        p.drawLine(2, 8, 13, 8);
        p.drawLine(13, 8, 9, 4);
        p.drawLine(13, 8, 9, 12);
        break;
    default:
        return {};
    }
    // Painting has to end before the pixmap is handed to the icon. On the default path the
    // painter, declared after the pixmap, is destroyed first and ends by itself.
    p.end();
    return QIcon(pixmap);
}

QStringList DatasetLines(IGeoDatabase* database, const GUID& datasetKey)
{
    // Decided from the key alone and before the database is used, so this dataset gets its one
    // line even with a null database.
    if (ce::CellNameOf(datasetKey) == "Extrascl")
        return {Text(65, "Scale independent DataSet")};
    SAFEARRAY* raw = nullptr;
    // Anything but S_OK counts as failure, success codes such as S_FALSE included. An array handed
    // out all the same is freed here, because the holder takes ownership only further down.
    if (!database || database->GetDataSetInfo(datasetKey, &raw) != S_OK || !raw) {
        SafeArrayDestroy(raw);
        return {};
    }
    SafeArrayHolder info(raw);
    // Decodes from the array's own bytes, which info keeps alive until the function returns. A
    // record that doesn't decode gives an empty list, so the caller gets all eleven lines or none.
    const std::optional<ce::DatasetRecord> r = ce::DatasetRecord::Decode(raw->data.data(), raw->data.size());
    if (!r)
        return {};
    const QString sep = QStringLiteral(" : ");
    // The order here is the order shown. A date of zero leaves its label with nothing after the
    // separator.
    return {
        Text(66, "DataSet filename") + sep + QString::fromStdString(r->datasetFileName),
        Text(67, "Source identification code") + sep + QString::fromStdString(r->sourceFileName),
        Text(68, "Source producing agency") + sep + chartcatalog::AgencyName(r->sourceAgency),
        Text(69, "Producing agency") + sep + chartcatalog::AgencyName(r->producingAgency),
        Text(70, "Scale") + sep + QString::number(r->compilationScale),
        Text(71, "Level") + sep + QString::number(r->usageBand),
        Text(72, "Intended usage") + sep + QString::number(r->intendedUsage),
        Text(73, "Update application date") + sep + DayText(r->updateApplicationDate),
        Text(74, "Issue date") + sep + DayText(r->issueDate),
        Text(75, "Edition number") + sep + QString::number(r->edition),
        Text(76, "Update number") + sep + QString::number(r->updateNumber),
    };
}

// The codes 45001 to 45006 are answered before the chart dictionary is asked, so an entry there
// can't replace their labels.
QString DescriptionLabel(std::int32_t code)
{
    switch (code) {
    case 45001:
        return Text(77, "Date");
    case 45002:
        return Text(78, "Information");
    case 45003:
        return Text(79, "Source (updates source)");
    case 45004:
        return Text(80, "User code");
    case 45005:
        return Text(81, "Type of update(0 - local, 1 - official)");
    case 45006:
        return Text(82, "Date of review");
    default:
        break;
    }
    const ce::S57AttributeInfo* a = ce::S57Dictionary::Instance().AttributeByCode(code);
    // A code the dictionary doesn't know is shown as its number, so the label is not left blank
    // for it.
    return a ? QString::fromStdString(a->name) : QString::number(code);
}

} // namespace muhistory
