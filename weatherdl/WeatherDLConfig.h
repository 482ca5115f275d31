// The data-centre control's transport settings and the configuration document they were read from,
// kept so that everything the program does not model is written back unchanged.
#pragma once

#include <QString>

#include <memory>
#include <string>

class Weather_Cfg_Main;

class WeatherDLConfig {
public:
    WeatherDLConfig();
    ~WeatherDLConfig();
    WeatherDLConfig(const WeatherDLConfig&) = delete;
    WeatherDLConfig& operator=(const WeatherDLConfig&) = delete;

    int ProtocolType;   // 1 Internet, 5 E-Mail
    int Host;           // flat form's region: 1 Europe, 2 Americas, 3 Asia
    int Timeout;        // seconds
    int AttachmentSize; // kilobytes
    bool HttpAutoSendReceive;
    bool EnableBreakRecovery;
    int HTTPProxyType; // 0 automatic, 1 direct, 3 manual
    std::string HTTPProxyServer;
    int HTTPProxyPort;
    int HTTPProxyAuthType; // 1 login, 2 none
    std::string HTTPProxyUser;
    std::string HTTPProxyPassword;
    bool SmtpAutoSendReceive;
    int POP3CheckReplyInterval;
    std::string ReplyToAddress;
    std::string SMTPServerName;
    int SMTPServerPort;
    std::string SMTPUserName;
    std::string SMTPPassword;
    std::string POP3ServerName;
    int POP3ServerPort;
    std::string POP3UserName;
    std::string POP3Password;
    std::string SendPath;
    std::string ReceivePath;
    bool FldRmAftDwnld;
    bool FileRmAftDwnld;
    std::string HttpHost;
    int HttpCheckReplyInterval;
    std::string SmtpMailAddress;
    int SmtpTimeout;
    int SmtpAttachmentSize;
    std::string MapiMailAddress;
    int MapiAttachmentSize;
    int MapiCheckReplyInterval;
    int FolderAttachmentSize;
    int FileAttachmentSize;
    bool ConfigLoaded;
    std::unique_ptr<Weather_Cfg_Main> ConfigDocument;

    // Members back to their defaults; the kept document is left to the caller.
    void SetDefaults();

    // The form follows ChartKitVersion at each call: flat below 405, grouped from 405.
    bool LoadFromXml(const std::string& text);
    bool SaveToXml(std::string& text);
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);

    bool LoadFlatXml(const std::string& text);
    bool LoadGroupedXml(const std::string& text);
    bool SaveToXmlFlat(std::string& text);
    bool SaveToXmlGrouped(std::string& text);
};

// The chart kit version from which the grouped form is used.
constexpr int kGroupedConfigVersion = 405;
// Defaults of the data centre's addresses; the operator's configuration file replaces them.
inline constexpr const char* kDataCentreWebService = "http://localhost:8642/datacenterx/DataCenter.asmx";
inline constexpr const char* kDataCentreMailAddress = "weather@datacentre.invalid";
