// Element class of the information document kept beside each downloaded weather file: which file,
// which product, when, for which area, with which weather objects.
#pragma once

#include "xmlbinding/WeatherRequest.h"
#include "xmlbinding/WeatherSubscription.h"

// Overrides write and parseBody in addition to the content methods, because its attributes have to
// be handled between the tag name and the children. The coverage is the class used by requests,
// while the objects are those of the subscription.
class Weather_File_Info : public WeatherxmlRoot {
public:
    Weather_File_Info() : WeatherxmlRoot(7808, "Weather_File_Info") {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void setCoverage(Weather_Req_Coverage* c) { coverage_.reset(c); }
    Weather_Req_Coverage* getCoverage() const { return coverage_.get(); }
    void addObject(Weather_Sub_Object* e) { objects_.add(this, e); }
    int getObjectCount() const { return objects_.count(); }
    Weather_Sub_Object* getObjectAt(int i) const { return objects_.at(i); }
    void setFileName(std::optional<std::string> v) { FileName = std::move(v); }
    void setDescription(std::optional<std::string> v) { Description = std::move(v); }
    void setName(std::optional<std::string> v) { Name = std::move(v); }

    std::optional<std::string> FileName;
    // Days since 30 December 1899, with the time of day as the fraction: 2.25 is 06:00 on 1
    // January 1900. The default 0 is therefore a date too and does not mark a missing one.
    double SendTime = 0; // OLE automation dates
    double StartDate = 0;
    std::optional<std::string> Description;
    std::optional<std::string> Name;
    // There is no presence flag for these numbers, so one never set looks the same as one set to
    // 0.
    int Period = 0;
    int TimeStep = 0;

private:
    xmlBChild<Weather_Req_Coverage> coverage_;
    xmlBList<Weather_Sub_Object> objects_;
};
