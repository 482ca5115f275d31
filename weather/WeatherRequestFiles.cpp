#include "weather/WeatherRequestFiles.h"

#include "weather/WeatherDlg2.h"
#include "xmlbinding/WeatherRequest.h"
#include "xmlbinding/WeatherSubscription.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr qint64 kMaxDocument = 16 * 1024 * 1024;

// The document's text as UTF-8, whatever its byte order mark says; empty when it cannot be read.
std::string ReadDocument(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxDocument)
        return {};
    const QByteArray bytes = f.readAll();
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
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
    return {3, 1, kCycloneProductId, 80.0, -80.0, -180.0, 180.0, {13}};
}

bool WeatherRequest::SaveToFile(const QString& path) const
{
    Weather_Req_Main root;
    root.setXmlnsXsi(std::string("http://www.w3.org/2001/XMLSchema-instance"));
    root.setNoNamespaceSchemaLocation(std::string("Request.xsd"));
    auto* request = new Weather_Req_SentRequest;
    root.setSentRequest(request);
    request->setId(std::string("PrevRequest"));
    for (const WeatherRequestProduct& p : products) {
        auto* product = new Weather_Req_SentProduct;
        product->Period = p.Period;
        product->TimeStep = p.TimeStep;
        product->id = p.id;
        auto* coverage = new Weather_Req_Coverage;
        coverage->North = p.North;
        coverage->South = p.South;
        coverage->West = p.West;
        coverage->East = p.East;
        product->setCoverage(coverage);
        for (int id : p.objects) {
            auto* object = new Weather_Req_Object;
            object->id = id;
            product->addObject(object);
        }
        request->addSentProduct(product);
    }
    xmlBStringBuffer buffer;
    root.write(buffer, nullptr, nullptr, 0);
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>") +
                         QString::fromUtf8(buffer.data());
    QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encode(text);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

bool WeatherRequest::LoadFromFile(const QString& path)
{
    products.clear();
    const std::string text = ReadDocument(path);
    if (text.empty())
        return false;
    xmlBStringContext context;
    context.reset();
    context.appendText(text.c_str());
    std::unique_ptr<Weather_Req_Main> root(WeatherxmlAcceptor_::instance().parseWeather_Req_Main(context));
    if (!root || !root->getSentRequest())
        return false;
    const Weather_Req_SentRequest* r = root->getSentRequest();
    for (int i = 0; i < r->getSentProductCount(); ++i) {
        const Weather_Req_SentProduct* p = r->getSentProductAt(i);
        WeatherRequestProduct out{p->Period, p->TimeStep, p->id, 0, 0, 0, 0, {}};
        if (const Weather_Req_Coverage* c = p->getCoverage()) {
            out.North = c->North;
            out.South = c->South;
            out.West = c->West;
            out.East = c->East;
        }
        for (int k = 0; k < p->getObjectCount(); ++k)
            out.objects.push_back(p->getObjectAt(k)->id);
        products.push_back(std::move(out));
    }
    return true;
}

std::unique_ptr<Weather_Sub_Main> LoadWeatherSubscription(const QString& path)
{
    const std::string text = ReadDocument(path);
    if (text.empty())
        return nullptr;
    xmlBStringContext context;
    context.reset();
    context.appendText(text.c_str());
    std::unique_ptr<Weather_Sub_Main> root(WeatherxmlAcceptor_::instance().parseWeather_Sub_Main(context));
    if (!root || !root->getWeatherSubscription())
        return nullptr;
    return root;
}
