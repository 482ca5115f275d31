// A stand-in for what the overlay's symbol sets read of the program: configuration values, the main view's
// presentation and colours, the chart colour scheme; counts the configuration reads.
#pragma once

#include "aio/AIOSymbolSets.h"
#include "engine/present/S52Colours.h"
#include "engine/sdk/SdkFunctions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <atomic>
#include <map>
#include <string>

namespace aiotest {

class SymbolSetHost : public aio::SymbolisationHost {
public:
    SymbolSetHost()
    {
        config = {{"global/program_files/root_path", ":/chartsdk"},
                  {"portrayal/root_path", "portrayal"},
                  {"portrayal/s52/path", "s52/s52.pct"},
                  {"portrayal/aio/path", "aio/aio.pct"}};
    }

    int SdkVersion() const override { return sdkVersion; }
    SDKResult ConfigValue(const std::string& key, SDKAny* value) const override
    {
        ++configReads;
        SDKAnyClear(value);
        if (key == numberKey) {
            value->type = kSDKAnyInt32;
            value->value.i32 = 7;
            return sdkr::kOk;
        }
        const auto it = config.find(key);
        if (it == config.end())
            return sdkr::kNotFound;
        SDKAnyInitString(value);
        return SDKStringCreateA(value->value.str, it->second.c_str(),
                                static_cast<std::int32_t>(it->second.size()));
    }
    bool HasMainView() const override { return mainView; }
    std::string PresentationName() const override { return presentation; }
    // The view's colours: the S-52 tables' own, as 0x00BBGGRR.
    std::uint32_t ColorEntry(int index, int scheme) const override
    {
        const QRgb c = present::S52Colour(scheme, static_cast<present::ColourToken>(index));
        return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
               (static_cast<std::uint32_t>(qBlue(c)) << 16);
    }
    std::optional<int> ColorScheme() const override { return scheme; }
    double PixelsPerMm() const override { return 4.0; }

    std::map<std::string, std::string> config;
    std::string numberKey; // a key whose value is a number, not a text
    int sdkVersion = 154;
    bool mainView = true;
    std::string presentation = "S52";
    std::optional<int> scheme = 0;
    mutable std::atomic<int> configReads{0};
};

// Copies the shipped symbol sets into `folder` (a portrayal tree a test may damage) and points the host
// there.
inline void CopyShippedSets(SymbolSetHost& host, const QString& folder)
{
    QDirIterator it(":/chartsdk", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = folder + from.mid(QStringLiteral(":/chartsdk").size());
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    host.config["global/program_files/root_path"] = folder.toStdString();
}

} // namespace aiotest
