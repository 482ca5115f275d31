// Element classes of the newer weather data request: an optional administrative block about the
// sender and one or more requests, each with its products (areas and objects as in the older request).
#pragma once

#include "xmlbinding/WeatherRequest.h"

class Weather_Req_Product : public Weather_Req_ProductBase {
public:
    Weather_Req_Product() : Weather_Req_ProductBase(7814, "Product", "Weather_Req_Product") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
};

class Weather_Req_SentRequest_New : public xmlBAttributeElement<Weather_Req_SentRequest_New> {
public:
    Weather_Req_SentRequest_New() : xmlBAttributeElement(7815, "SentRequest", "SentRequest_New", false) {}
    static xmlBAttributes<Weather_Req_SentRequest_New> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addProduct(Weather_Req_Product* e) { products_.add(this, e); }
    int getProductCount() const { return products_.count(); }
    Weather_Req_Product* getProductAt(int i) const { return products_.at(i); }
    // The setters leave the presence flags alone.
    void setType(std::optional<std::string> v) { Type = std::move(v); }
    void setId(std::optional<std::string> v) { id = std::move(v); }
    void setSendTime(std::optional<std::string> v) { SendTime = std::move(v); }
    void setError(std::optional<std::string> v) { Error = std::move(v); }
    void setScheduledTime(std::optional<std::string> v) { ScheduledTime = std::move(v); }
    void setStartDate(std::optional<std::string> v) { StartDate = std::move(v); }
    void setHistoricalDate(std::optional<std::string> v) { HistoricalDate = std::move(v); }
    void setFormat(std::optional<std::string> v) { Format = std::move(v); }

    std::optional<std::string> Type;
    std::optional<std::string> id;
    std::optional<std::string> SendTime;
    int Percentage = 0;
    std::optional<std::string> Error;
    int State = 0;
    std::optional<std::string> ScheduledTime;
    std::optional<std::string> StartDate;
    int RequestID = 0;
    std::optional<std::string> HistoricalDate;
    std::optional<std::string> Format;
    // An optional attribute other than Error is in the document exactly when its flag is set.
    int PercentagePresent = 0, StatePresent = 0, StartDatePresent = 0, ScheduledTimePresent = 0,
        RequestIDPresent = 0, HistoricalDatePresent = 0, FormatPresent = 0;

private:
    xmlBList<Weather_Req_Product> products_;
};

// The sender's administrative block: simple text elements with no class of their own.
class Weather_Req_Admin : public xmlBBase {
public:
    Weather_Req_Admin() : xmlBBase(7816) {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void setSystemId(std::optional<std::string> v) { SystemId = std::move(v); }
    void setOSName(std::optional<std::string> v) { OSName = std::move(v); }
    void setOSVersion(std::optional<std::string> v) { OSVersion = std::move(v); }
    void setSWName(std::optional<std::string> v) { SWName = std::move(v); }
    void setSWVersion(std::optional<std::string> v) { SWVersion = std::move(v); }
    void setProtocol(std::optional<std::string> v) { Protocol = std::move(v); }
    void setCreatedDate(std::optional<std::string> v) { CreatedDate = std::move(v); }

    std::optional<std::string> SystemId, OSName, OSVersion, SWName, SWVersion, Protocol;
    int AttachmentMaxSize = 0; // 0 stands for absent
    std::optional<std::string> CreatedDate;
};

class Weather_Req_Main_New : public WeatherxmlRoot {
public:
    Weather_Req_Main_New() : WeatherxmlRoot(7817, "DataCenter_Requests") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    // Leaves AdminPresent alone: the Admin child is written only while that flag is set.
    void setAdmin(Weather_Req_Admin* a) { admin_.reset(a); }
    Weather_Req_Admin* getAdmin() const { return admin_.get(); }
    void addSentRequest(Weather_Req_SentRequest_New* e) { requests_.add(this, e); }
    int getSentRequestCount() const { return requests_.count(); }
    Weather_Req_SentRequest_New* getSentRequestAt(int i) const { return requests_.at(i); }

    int AdminPresent = 0;

private:
    xmlBChild<Weather_Req_Admin> admin_;
    xmlBList<Weather_Req_SentRequest_New> requests_;
};
