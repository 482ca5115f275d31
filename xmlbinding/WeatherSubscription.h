// Element classes of the saved weather subscription: the products the ship's subscription covers, each
// with its area, weather objects, time steps and periods.
#pragma once

#include "xmlbinding/WeatherxmlRoot.h"
#include "xmlbinding/XmlAttributeTable.h"

class Weather_Sub_Coverage : public xmlBAttributeElement<Weather_Sub_Coverage> {
public:
    // The tag is "Coverage", while "Sub_Coverage" appears only in the message about a missing
    // mandatory attribute. The closing true makes write end the start tag with "/>" and never call
    // writeContent.
    Weather_Sub_Coverage() : xmlBAttributeElement(7801, "Coverage", "Sub_Coverage", true) {}
    static xmlBAttributes<Weather_Sub_Coverage> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void setName(std::optional<std::string> v) { Name = std::move(v); }
    void setGUID(std::optional<std::string> v) { GUID = std::move(v); }

    double Area = 0;
    // An unset text and an empty one differ: the attribute reader stores an empty string for an
    // attribute that is there without characters, and leaves the member unset when the attribute
    // is missing.
    std::optional<std::string> Name;
    std::optional<std::string> GUID;
    // Optional: 0 stands for absent.
    double East = 0, North = 0, South = 0, West = 0, width = 0, height = 0;
};

class Weather_Sub_Object : public xmlBAttributeElement<Weather_Sub_Object> {
public:
    Weather_Sub_Object() : xmlBAttributeElement(7802, "Object", "Sub_Object", true) {}
    static xmlBAttributes<Weather_Sub_Object> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void setDescription(std::optional<std::string> v) { Description = std::move(v); }
    void setName(std::optional<std::string> v) { Name = std::move(v); }

    std::optional<std::string> Description;
    double HeaderWeight = 0;
    std::optional<std::string> Name;
    double Weight = 0;
    int id = 0;
};

// Period and TimeStep: one required Value each.
class Weather_Sub_ValueElement : public xmlBAttributeElement<Weather_Sub_ValueElement> {
public:
    // The base class reads and writes through this one table for both derived classes, so a row
    // added here shows up in Period and in TimeStep alike.
    static xmlBAttributes<Weather_Sub_ValueElement> attributes();
    int Value = 0;

protected:
    // Protected, so a derived class has to settle identifier and tag. The tag serves as the schema
    // name too, so messages name the element exactly as it is written.
    Weather_Sub_ValueElement(int typeId, const char* tag) : xmlBAttributeElement(typeId, tag, tag, true) {}
    xmlBBase* cloneInto(Weather_Sub_ValueElement* target) const;
};

class Weather_Sub_Period : public Weather_Sub_ValueElement {
public:
    Weather_Sub_Period() : Weather_Sub_ValueElement(7803, "Period") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
};

class Weather_Sub_TimeStep : public Weather_Sub_ValueElement {
public:
    Weather_Sub_TimeStep() : Weather_Sub_ValueElement(7804, "TimeStep") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
};

class Weather_Sub_Product : public xmlBAttributeElement<Weather_Sub_Product> {
public:
    // The closing false asks for the long form: start tag, content and end tag are written even
    // when the product holds no child at all.
    Weather_Sub_Product() : xmlBAttributeElement(7805, "Product", "Product", false) {}
    static xmlBAttributes<Weather_Sub_Product> attributes();
    // xmlCloneAttributes copies the members of the attribute rows only, so the three lists and the
    // coverage are this override's own duty.
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addObject(Weather_Sub_Object* e) { objects_.add(this, e); }
    int getObjectCount() const { return objects_.count(); }
    Weather_Sub_Object* getObjectAt(int i) const { return objects_.at(i); }
    void addTimeStep(Weather_Sub_TimeStep* e) { timeSteps_.add(this, e); }
    int getTimeStepCount() const { return timeSteps_.count(); }
    Weather_Sub_TimeStep* getTimeStepAt(int i) const { return timeSteps_.at(i); }
    void addPeriod(Weather_Sub_Period* e) { periods_.add(this, e); }
    int getPeriodCount() const { return periods_.count(); }
    Weather_Sub_Period* getPeriodAt(int i) const { return periods_.at(i); }
    void setDescription(std::optional<std::string> v) { Description = std::move(v); }
    void setName(std::optional<std::string> v) { Name = std::move(v); }
    void setCoverage(Weather_Sub_Coverage* c) { coverage_.reset(c); }
    Weather_Sub_Coverage* getCoverage() const { return coverage_.get(); }

    std::optional<std::string> Description;
    std::optional<std::string> Name;
    // Whole days are counted from 30 December 1899 and the fraction is the time of day, so 2.5 is
    // noon on 1 January 1900.
    double Valid = 0; // OLE automation date
    int id = 0;
    // There is no presence flag beside it, so the writer can judge an optional row only by the
    // value: a 0 read from a document is not written back.
    int history_days = 0; // 0 stands for absent

private:
    xmlBList<Weather_Sub_Object> objects_;
    xmlBList<Weather_Sub_TimeStep> timeSteps_;
    xmlBList<Weather_Sub_Period> periods_;
    xmlBChild<Weather_Sub_Coverage> coverage_;
};

// It derives from xmlBBase directly and has no attribute table, which is why it needs its own
// write and parseBody, unlike the element classes above.
class Weather_Sub : public xmlBBase {
public:
    Weather_Sub() : xmlBBase(7806) {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addProduct(Weather_Sub_Product* e) { products_.add(this, e); }
    int getProductCount() const { return products_.count(); }
    Weather_Sub_Product* getProductAt(int i) const { return products_.at(i); }

private:
    xmlBList<Weather_Sub_Product> products_;
};

// WeatherxmlRoot supplies write and parseBody with prolog, schema attributes and root tags, so
// only the content between them is handled here.
class Weather_Sub_Main : public WeatherxmlRoot {
public:
    // The name is written into both root tags and expected in the end tag. It must agree with the
    // tag asked for in parseWeather_Sub_Main and with the letters parseAnyRoot follows.
    Weather_Sub_Main() : WeatherxmlRoot(7807, "Saved_Weather_Download_Subscription") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void setWeatherSubscription(Weather_Sub* s) { subscription_.reset(s); }
    Weather_Sub* getWeatherSubscription() const { return subscription_.get(); }

private:
    xmlBChild<Weather_Sub> subscription_;
};
