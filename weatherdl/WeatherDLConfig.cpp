/*
 * Holds the transport settings and picks the document form they are read and written in. Loading
 * and saving choose flat or grouped by the chart kit version, then pass this object with the
 * matching form to the shared LoadConfiguration and SaveConfiguration. The file functions add
 * reading from and writing to disk around that.
 */
#include "weatherdl/WeatherDLConfig.h"

#include "senc/SdkVersions.h"
#include "weatherdl/WeatherConfigForm.h"
#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/WeatherConfiguration.h"

#include <QFile>
#include <QFileInfo>

WeatherDLConfig::WeatherDLConfig()
{
    SetDefaults();
}

// Defined here, where Weather_Cfg_Main is complete: the header only declares it, and the
// unique_ptr needs the full type to delete the document.
WeatherDLConfig::~WeatherDLConfig() = default;

// The number and flag members have no initialisers in the class, so a new one must be set here or
// it starts out indeterminate. Every load also starts from these values, which remain for fields
// the document lacks.
void WeatherDLConfig::SetDefaults()
{
    ProtocolType = 1;
    Host = 1;
    Timeout = 30;
    AttachmentSize = 1000;
    HttpAutoSendReceive = true;
    EnableBreakRecovery = true;
    HTTPProxyType = 0;
    HTTPProxyServer.clear();
    HTTPProxyPort = 3128;
    HTTPProxyAuthType = 2;
    HTTPProxyUser.clear();
    HTTPProxyPassword.clear();
    SmtpAutoSendReceive = true;
    POP3CheckReplyInterval = 5;
    ReplyToAddress.clear();
    SMTPServerName.clear();
    SMTPServerPort = 25;
    SMTPUserName.clear();
    SMTPPassword.clear();
    POP3ServerName.clear();
    POP3ServerPort = 110;
    POP3UserName.clear();
    POP3Password.clear();
    SendPath.clear();
    ReceivePath.clear();
    FldRmAftDwnld = true;
    FileRmAftDwnld = true;
    HttpHost = kDataCentreWebService;
    HttpCheckReplyInterval = 20;
    SmtpMailAddress = kDataCentreMailAddress;
    SmtpTimeout = 30;
    SmtpAttachmentSize = 1000;
    MapiMailAddress = kDataCentreMailAddress;
    MapiAttachmentSize = 1000;
    MapiCheckReplyInterval = 5;
    FolderAttachmentSize = 1000;
    FileAttachmentSize = 1000;
    ConfigLoaded = false;
}

namespace {

bool Grouped()
{
    return sdkVersions.ChartKitVersion >= kGroupedConfigVersion;
}

} // namespace

bool WeatherDLConfig::LoadFromXml(const std::string& text)
{
    return Grouped() ? LoadGroupedXml(text) : LoadFlatXml(text);
}

bool WeatherDLConfig::SaveToXml(std::string& text)
{
    return Grouped() ? SaveToXmlGrouped(text) : SaveToXmlFlat(text);
}

bool WeatherDLConfig::LoadFlatXml(const std::string& text)
{
    return LoadConfiguration(*this, text, FlatConfigForm());
}

bool WeatherDLConfig::LoadGroupedXml(const std::string& text)
{
    return LoadConfiguration(*this, text, GroupedConfigForm());
}

bool WeatherDLConfig::SaveToXmlFlat(std::string& text)
{
    return SaveConfiguration(*this, text, FlatConfigForm());
}

bool WeatherDLConfig::SaveToXmlGrouped(std::string& text)
{
    return SaveConfiguration(*this, text, GroupedConfigForm());
}

bool WeatherDLConfig::LoadFromFile(const QString& path)
{
    return LoadRecordFile(path, ConfigLoaded, [this](const std::string& text) { return LoadFromXml(text); });
}

bool WeatherDLConfig::SaveToFile(const QString& path)
{
    try {
        // With no document kept, the file on disk supplies the structure to fill in. Its values
        // are not loaded into the members; the members overwrite them. A missing or unparsable
        // file therefore ends the save, since there is nothing to write into.
        if (!ConfigDocument) {
            std::string existing;
            if (!LoadTextFile(path, existing))
                return false;
            ConfigDocument = ParseConfigurationText(existing);
            if (!ConfigDocument)
                return false;
        }
        std::string text;
        // It holds the proxy and mail passwords: the owner's alone, from the moment it is there.
        return SaveToXml(text) && SaveTextFileUtf16(path, text, true);
    } catch (...) {
        return false;
    }
}
