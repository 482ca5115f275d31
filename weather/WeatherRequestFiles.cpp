/*
 * Converts weather requests between the WeatherRequest members, the schema's object tree and XML
 * documents on disk. Saving builds the tree from the members, writes it as text under a UTF-16
 * prolog and stores it in that encoding; loading decodes the file, drops the prolog, parses the
 * text and copies the tree back into the members. In both directions the chart kit version is
 * tested first and may pass the work to the routines for newer documents. Subscriptions are parsed
 * from text in a similar way, but the caller receives the tree itself.
 */
#include "weather/WeatherRequestFiles.h"

#include "senc/SdkVersions.h"
#include "weather/WeatherFolder.h"
#include "weather/WeatherTime.h"
#include "weather/WeatherXmlParse.h"
#include "xmlbinding/WeatherRequest.h"
#include "xmlbinding/WeatherSubscription.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUuid>

namespace {

// A larger file is treated like one that cannot be opened.
constexpr qint64 kMaxDocument = 16 * 1024 * 1024;

// The document's text as UTF-8, whatever its byte order mark says; empty when it cannot be read.
std::string ReadDocument(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxDocument)
        return {};
    const QByteArray bytes = f.readAll();
    // The encoding is recognised from the start of the data, with UTF-8 as the fallback. Files
    // from SaveToFile begin with a byte order mark, so they are read back as UTF-16. The decoder
    // drops the mark, which lets the test for the prolog match at the very first character.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    // One undecodable sequence rejects the whole document, so no replacement characters reach the
    // parser.
    if (decode.hasError())
        return {};
    // The prolog names the file's own encoding, which the text no longer has.
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end > 0)
            text.remove(0, end + 2);
    }
    return text.toStdString();
}

} // namespace

QString SubscriptionFile()
{
    return QDir(WeatherFolder()).filePath(QStringLiteral("Subscription/Subscription.xml"));
}

QString PreviousRequestFile()
{
    return QDir(WeatherFolder()).filePath(QStringLiteral("DCAM/PrevRequest.xml"));
}

WeatherRequestProduct CycloneProduct()
{
    // A fixed product that spans latitudes 80 to -80 and the full circle of longitude, with a
    // single object.
    return {3, 1, kCycloneProductId, 80.0, -80.0, -180.0, 180.0, {13}};
}

namespace {

// The prolog announces the encoding that SaveToFile will write. The string returned by SaveToXml
// is still UTF-8, so LoadFromXml has to take the prolog off before parsing.
constexpr const char* kProlog = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";

// The document without its prolog, which names an encoding the text in memory no longer has.
std::string WithoutProlog(const std::string& text)
{
    // Needed for text that comes straight from SaveToXml; text from ReadDocument has normally lost
    // its prolog already and passes through unchanged. Anything before the prolog is dropped with
    // it.
    const size_t begin = text.find("<?xml");
    if (begin == std::string::npos)
        return text;
    const size_t end = text.find("?>", begin);
    return end == std::string::npos ? text : text.substr(end + 2);
}

} // namespace

// Takes the base type, so it can fill any product kind derived from it. The coverage and the
// objects are created here and handed to the product; they are not deleted here.
void FillRequestProduct(Weather_Req_ProductBase& out, const WeatherRequestProduct& p)
{
    out.Period = p.Period;
    out.TimeStep = p.TimeStep;
    out.id = p.id;
    auto* coverage = new Weather_Req_Coverage;
    coverage->North = p.North;
    coverage->South = p.South;
    coverage->West = p.West;
    coverage->East = p.East;
    out.setCoverage(coverage);
    for (int object : p.objects) {
        auto* o = new Weather_Req_Object;
        o->id = object;
        out.addObject(o);
    }
}

// The reverse of FillRequestProduct. A product without a coverage comes back with all four edges
// 0, and the objects keep their order.
WeatherRequestProduct RequestProductOf(const Weather_Req_ProductBase& p)
{
    WeatherRequestProduct out{p.Period, p.TimeStep, p.id, 0, 0, 0, 0, {}};
    if (const Weather_Req_Coverage* c = p.getCoverage()) {
        out.North = c->North;
        out.South = c->South;
        out.West = c->West;
        out.East = c->East;
    }
    for (int k = 0; k < p.getObjectCount(); ++k)
        out.objects.push_back(p.getObjectAt(k)->id);
    return out;
}

std::string NewRequestId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}

// Saving also changes the request: an empty id and a SendTime of -1 are filled in and kept, so
// saving the same request again writes the same id and time. The newer format branches off before
// either is set here.
bool WeatherRequest::SaveToXml(std::string& text)
{
    if (sdkVersions.ChartKitVersion >= kNewerDocumentVersion)
        return SaveToXmlNewer(text);
    if (id.empty())
        id = NewRequestId();
    // The older documents carry the sending time as the ship's clock shows it.
    if (SendTime == -1.0)
        SendTime = WeatherLocalNow();
    Weather_Req_Main root;
    root.setXmlnsXsi(std::string("http://www.w3.org/2001/XMLSchema-instance"));
    root.setNoNamespaceSchemaLocation(std::string("Request.xsd"));
    auto* request = new Weather_Req_SentRequest;
    // The root gets the request before its fields are filled; the pointer stays in use below, and
    // the tree is written only after all products are added.
    root.setSentRequest(request);
    request->setId(id);
    request->SendTime = SendTime;
    request->Percentage = Percentage;
    // -1 stands for "not set" in these optional members, and the Present flag carries that into
    // the tree. A Percentage of 0 is therefore marked present, while -1 is not.
    request->PercentagePresent = Percentage > -1;
    request->RequestID = RequestID;
    request->RequestIDPresent = RequestID > -1;
    request->DCAM_State = State;
    request->DCAM_StatePresent = State > -1;
    request->StartDate = StartDate;
    request->StartDatePresent = StartDate > -1.0;
    request->ScheduledTime = ScheduledTime;
    request->ScheduledTimePresent = ScheduledTime > -1.0;
    if (!Error.empty())
        request->setError(Error);
    for (const WeatherRequestProduct& p : products) {
        auto* product = new Weather_Req_SentProduct;
        FillRequestProduct(*product, p);
        request->addSentProduct(product);
    }
    xmlBStringBuffer buffer;
    root.write(buffer, nullptr, nullptr, 0);
    // A line break after every element, as the data centre's own documents have.
    text = kProlog + xmlBreakLinesAfterTags(buffer.data());
    return true;
}

bool WeatherRequest::LoadFromXml(const std::string& text)
{
    if (sdkVersions.ChartKitVersion >= kNewerDocumentVersion)
        return LoadFromXmlNewer(text);
    // Cleared first and set again only at the end, so after a failed parse Loaded is false while
    // the other members still hold their earlier values.
    Loaded = false;
    const std::string body = WithoutProlog(text);
    if (body.empty())
        return false;
    const std::unique_ptr<Weather_Req_Main> root =
        ParseWeatherXml(body, &WeatherxmlAcceptor_::parseWeather_Req_Main);
    if (!root || !root->getSentRequest())
        return false;
    const Weather_Req_SentRequest* r = root->getSentRequest();
    // From here on nothing can fail, so the old products may go. The tree is freed on return,
    // which is why everything is copied out of it.
    products.clear();
    id = r->id.value_or(std::string());
    SendTime = r->SendTime;
    // An optional value missing from the document leaves the member as it was. Load into a fresh
    // request if absent values should read as unset; id, by contrast, becomes empty when missing.
    if (r->PercentagePresent)
        Percentage = r->Percentage;
    if (r->RequestIDPresent)
        RequestID = r->RequestID;
    if (r->DCAM_StatePresent)
        State = r->DCAM_State;
    if (r->Error)
        Error = *r->Error;
    if (r->StartDatePresent)
        StartDate = r->StartDate;
    if (r->ScheduledTimePresent)
        ScheduledTime = r->ScheduledTime;
    for (int i = 0; i < r->getSentProductCount(); ++i)
        products.push_back(RequestProductOf(*r->getSentProductAt(i)));
    Loaded = true;
    return true;
}

bool WeatherRequest::SaveToFile(const QString& path)
{
    std::string text;
    if (!SaveToXml(text))
        return false;
    // The byte order mark is required: without it ReadDocument would fall back to UTF-8 and
    // misread the file.
    QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encode(QString::fromStdString(text));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit. If opening or
    // writing fails, the && chain never reaches commit and an existing file stays as it was.
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

bool WeatherRequest::LoadFromFile(const QString& path)
{
    // Cleared before reading, so even an unreadable file leaves the request without products.
    products.clear();
    const std::string text = ReadDocument(path);
    return !text.empty() && LoadFromXml(text);
}

// Returns null for empty text, for a failed parse and for a root without a subscription, so a
// caller with a non-null result can use getWeatherSubscription directly. It does not strip a
// prolog, unlike LoadFromXml; text from ReadWeatherDocument arrives without one.
std::unique_ptr<Weather_Sub_Main> ParseWeatherSubscription(const std::string& text)
{
    if (text.empty())
        return nullptr;
    std::unique_ptr<Weather_Sub_Main> root = ParseWeatherXml(text, &WeatherxmlAcceptor_::parseWeather_Sub_Main);
    if (!root || !root->getWeatherSubscription())
        return nullptr;
    return root;
}

// Gives code outside this file the same reader that requests use; an empty string means the file
// was missing, too large, undecodable or empty.
std::string ReadWeatherDocument(const QString& path)
{
    return ReadDocument(path);
}
