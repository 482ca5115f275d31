// Fuzz target: what the data centre answers, read as the download client reads it: the progress answer
// as a data request and as a subscription request, its percentage, the list of delivered files with the
// names of the data files in it, and an e-mail reply file.
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/DCAMControl.h"
#include "weatherdl/WeatherDataFileName.h"
#include "weatherdl/WeatherSubRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WeatherRequest request;
    request.LoadFromXml(text);
    WeatherSubRequest sub;
    sub.LoadFromXml(text);
    AnswerPercentage(text);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QPair<QString, qint64>> files;
    ParseDeliveredList(bytes, files);
    for (const auto& file : files)
        ParseWeatherDataName(file.first);
    ParseWeatherDataName(QString::fromUtf8(bytes));
    std::string answer;
    QList<QPair<QString, QByteArray>> parts;
    ParseReplyBundle(bytes, answer, parts);
    return 0;
}
