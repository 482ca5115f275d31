// The ticket the routing service hands out for a calculation, with the calculation's status.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

namespace SWRouting {

class TicketStatus : public xmlBBase {
public:
    TicketStatus() : xmlBBase(7806) {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    int EstimatedSecsRemaining = 0;
    int Status = 0; // calculation status keyword code, 0 not set
};

class Ticket : public xmlBBase {
public:
    Ticket() : xmlBBase(7805) {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void setStatus(TicketStatus* s) { status_.reset(s); }
    TicketStatus* getStatus() const { return status_.get(); }
    void setId(std::optional<std::string> v) { Id = std::move(v); }

    std::optional<std::string> Id;

private:
    xmlBChild<TicketStatus> status_;
};

} // namespace SWRouting
