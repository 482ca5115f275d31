/*
 * Answers configuration keys from config.ini in the program's ChartSDK folder, falling back to
 * built-in defaults. The folder getters and the SDK's configuration interface both end in
 * ConfigValue, which splits the key, tries the file and then asks DefaultValue. Nothing is cached:
 * a lookup constructs its own IniFile, and the interface object holds no state.
 */
#include "engine/sdk/SdkConfiguration.h"

#include "engine/import/S57Dictionary.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/SdkFunctions.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace chartsdk {

namespace {

QString SdkFolder() { return ProgramPath(QStringLiteral("ChartSDK")); }

std::optional<std::string> DefaultValue(const std::string& key)
{
    if (key == sdk::kConfigEncStorageRoot)
        return QDir(SdkFolder()).filePath("ENC").toStdString();
    if (key == sdk::kConfigGeodatabaseRoot)
        return QDir(SdkFolder()).filePath("geodatabase").toStdString();
    if (key == sdk::kConfigSdkVersion)
        return std::string(kSdkVersionText);
    // An empty catalogue folder gives no value, not a bare file name. The path is returned without
    // testing that the file exists.
    if (key == sdk::kConfigSencConverter) {
        const QString folder = ce::S57Dictionary::GdalCatalogueFolder();
        if (folder.isEmpty())
            return std::nullopt;
        return QDir(folder).filePath("s57objectclasses.csv").toStdString();
    }
    // The symbol sets ship inside the program (resources under ":/chartsdk").
    if (key == sdk::kConfigProgramRoot)
        return std::string(":/chartsdk");
    if (key == sdk::kConfigPortrayalRoot)
        return std::string("portrayal");
    if (key == sdk::kConfigPortrayalS52)
        return std::string("s52/s52.pct");
    if (key == sdk::kConfigPortrayalAIO)
        return std::string("aio/aio.pct");
    return std::nullopt;
}

QString FolderValue(const char* key)
{
    // A missing value becomes an empty path. The size test keeps a lone "/" intact, while "data//"
    // is cut twice to "data".
    QString path = QString::fromStdString(ConfigValue(key).value_or(std::string()));
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')))
        path.chop(1);
    return path;
}

class Configuration : public sdk::ComponentImpl<sdk::base::ISDKConfiguration> {
public:
    SDKResult GetValue(const SDKString* key, SDKAny* value) override
    {
        if (!key || !value)
            return sdkr::kNullPointer;
        // Clearing reads the variant's type, so callers must pass an initialised one. It comes
        // before the lookup so that an unknown key leaves the variant empty, not holding its
        // earlier value.
        SDKAnyClear(value);
        const std::optional<std::string> text = ConfigValue(sdk::SDKStringToString(*key));
        if (!text)
            return sdkr::kNotFound;
        if (const SDKResult r = SDKAnyInitString(value); r != sdkr::kOk)
            return r;
        return SDKStringCreateA(value->value.str, text->c_str(), static_cast<std::int32_t>(text->size()));
    }
};

} // namespace

QString ConfigurationFile() { return QDir(SdkFolder()).filePath("config.ini"); }

std::optional<std::string> ConfigValue(const std::string& key)
{
    const std::size_t cut = key.rfind('/');
    // Both halves must be non-empty: "a/", "/a" and "a" have no value.
    if (key.empty() || cut == std::string::npos || cut == 0 || cut + 1 == key.size())
        return std::nullopt;
    const IniFile ini(ConfigurationFile());
    const std::string section = key.substr(0, cut), ident = key.substr(cut + 1);
    if (ini.ValueExists(section, ident))
        return ini.ReadString(section, ident, "");
    return DefaultValue(key);
}

QString EncStorageRoot() { return FolderValue(sdk::kConfigEncStorageRoot); }
QString GeodatabaseRoot() { return FolderValue(sdk::kConfigGeodatabaseRoot); }

SDKResult OpenDefaultConfiguration(sdk::base::ISDKConfiguration** config)
{
    // `config` must not be null, as HandOver writes through it unchecked. The object starts at
    // count 0 and leaves with the caller's one reference.
    return sdk::HandOver(new Configuration, config);
}

} // namespace chartsdk
