// Fuzz target: the transport configuration file as the download reads it, in both forms, and the save
// of whatever loaded (the first byte picks the form, the rest is the file's bytes).
#include "senc/SdkVersions.h"
#include "weatherdl/WeatherDLConfig.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("configuration.xml"));
    sdkVersions.ChartKitVersion = (data[0] & 1) ? kGroupedConfigVersion : kGroupedConfigVersion - 1;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Through a real file, so that the UTF-16 reading is exercised as well.
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(bytes.data(), qint64(bytes.size()));
    f.close();
    WeatherDLConfig config;
    if (config.LoadFromFile(path)) {
        config.HTTPProxyPassword = "p<&\">";
        std::string text;
        config.SaveToXml(text);
        WeatherDLConfig again;
        again.LoadFromXml(text);
    }
    return 0;
}
