// Element classes of the older weather data request: one sent request with its products, each naming
// its area and the weather objects wanted. The coverage and object classes also serve the newer request
// and the downloaded file's information document.
#pragma once

#include "xmlbinding/WeatherxmlRoot.h"
#include "xmlbinding/XmlAttributeTable.h"

class Weather_Req_Coverage : public xmlBAttributeElement<Weather_Req_Coverage> {
public:
    Weather_Req_Coverage() : xmlBAttributeElement(7809, "Coverage", "Req_Coverage", true) {}
    static xmlBAttributes<Weather_Req_Coverage> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;

    double East = 0, North = 0, South = 0, West = 0;
};

class Weather_Req_Object : public xmlBAttributeElement<Weather_Req_Object> {
public:
    Weather_Req_Object() : xmlBAttributeElement(7810, "Object", "Req_Object", true) {}
    static xmlBAttributes<Weather_Req_Object> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;

    int id = 0;
};

// A requested product: its period and time step, its area and its weather objects. The older request
// names the element SentProduct, the newer one Product.
class Weather_Req_ProductBase : public xmlBAttributeElement<Weather_Req_ProductBase> {
public:
    static xmlBAttributes<Weather_Req_ProductBase> attributes();
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addObject(Weather_Req_Object* e) { objects_.add(this, e); }
    int getObjectCount() const { return objects_.count(); }
    Weather_Req_Object* getObjectAt(int i) const { return objects_.at(i); }
    void setCoverage(Weather_Req_Coverage* c) { coverage_.reset(c); }
    Weather_Req_Coverage* getCoverage() const { return coverage_.get(); }

    int Period = 0;
    int TimeStep = 0;
    int id = 0;

protected:
    Weather_Req_ProductBase(int typeId, const char* tag, const char* schemaName)
        : xmlBAttributeElement(typeId, tag, schemaName, false)
    {
    }
    // The deep copy of everything but the links, into a target of the same class.
    Weather_Req_ProductBase* cloneInto(Weather_Req_ProductBase* target) const;

private:
    xmlBList<Weather_Req_Object> objects_;
    xmlBChild<Weather_Req_Coverage> coverage_;
};

class Weather_Req_SentProduct : public Weather_Req_ProductBase {
public:
    Weather_Req_SentProduct() : Weather_Req_ProductBase(7811, "SentProduct", "SentProduct") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
};

class Weather_Req_SentRequest : public xmlBAttributeElement<Weather_Req_SentRequest> {
public:
    Weather_Req_SentRequest() : xmlBAttributeElement(7812, "SentRequest", "SentRequest", false) {}
    static xmlBAttributes<Weather_Req_SentRequest> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addSentProduct(Weather_Req_SentProduct* e) { products_.add(this, e); }
    int getSentProductCount() const { return products_.count(); }
    Weather_Req_SentProduct* getSentProductAt(int i) const { return products_.at(i); }
    void setError(std::optional<std::string> v) { Error = std::move(v); }
    void setId(std::optional<std::string> v) { id = std::move(v); }

    int Percentage = 0;
    int RequestID = 0;
    std::optional<std::string> Error;
    int DCAM_State = 0;
    double SendTime = 0; // OLE automation dates
    double StartDate = 0;
    double ScheduledTime = 0;
    std::optional<std::string> id;
    // An optional number is in the document exactly when its flag is set.
    int PercentagePresent = 0, RequestIDPresent = 0, DCAM_StatePresent = 0, StartDatePresent = 0,
        ScheduledTimePresent = 0;

private:
    xmlBList<Weather_Req_SentProduct> products_;
};

class Weather_Req_Main : public WeatherxmlRoot {
public:
    Weather_Req_Main() : WeatherxmlRoot(7813, "DCAM_Requests") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void setSentRequest(Weather_Req_SentRequest* r) { request_.reset(r); }
    Weather_Req_SentRequest* getSentRequest() const { return request_.get(); }

private:
    xmlBChild<Weather_Req_SentRequest> request_;
};
