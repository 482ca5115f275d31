// The ticket the routing service hands out for a calculation, with the calculation's status.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class TicketStatus : public Element {
public:
    TicketStatus() : Element(7806, "Status") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    int EstimatedSecsRemaining = 0;
    int Status = 0; // calculation status keyword code, 0 not set
};

class Ticket : public Element {
public:
    Ticket() : Element(7805, "Ticket") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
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
