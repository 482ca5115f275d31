// What every weather document root keeps beside its own content: the text in front of the root tag
// and the two schema attributes, written back as they were read.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

class WeatherxmlRoot : public xmlBBase {
public:
    WeatherxmlRoot(int typeId, const char* name) : xmlBBase(typeId), name_(name) {}
    // The root element with the schema attributes alone: prolog, start tag, content, end tag.
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    void parseBody(xmlBContext& context) override;

    void setXmlnsXsi(std::optional<std::string> v) { xmlnsXsi = std::move(v); }
    void setNoNamespaceSchemaLocation(std::optional<std::string> v)
    {
        noNamespaceSchemaLocation = std::move(v);
    }
    void setXmlHeader(std::optional<std::string> v) { xmlHeader = std::move(v); }

    std::optional<std::string> xmlnsXsi;
    std::optional<std::string> noNamespaceSchemaLocation;
    std::optional<std::string> xmlHeader; // written verbatim before the root tag

protected:
    // The prolog, then "<name" and the schema attributes; the caller adds its own and closes the tag.
    void writeRootStart(xmlBBuffer& buffer, const char* name) const;
    void writeProlog(xmlBBuffer& buffer) const;
    void writeSchemaAttributes(xmlBBuffer& buffer) const;
    void readSchemaAttributes(xmlBAttributeReader& reader);
    void copyRootTo(WeatherxmlRoot& target) const;

private:
    const char* name_;
};
