// The ticket the routing service hands out for a calculation, with the calculation's status.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class TicketStatus : public TableElement<TicketStatus> {
public:
    TicketStatus() : TableElement(7806, "Status", "TicketStatus") {}
    static ChildRows<TicketStatus> children();

    int EstimatedSecsRemaining = 0;
    int Status = 0; // calculation status keyword code, 0 not set
};

class Ticket : public TableElement<Ticket> {
public:
    Ticket() : TableElement(7805, "Ticket", "Ticket") {}
    static ChildRows<Ticket> children();

    void setStatus(TicketStatus* s) { status_.reset(s); }
    TicketStatus* getStatus() const { return status_.get(); }
    void setId(std::optional<std::string> v) { Id = std::move(v); }

    std::optional<std::string> Id;

private:
    xmlBChild<TicketStatus> status_;
};

} // namespace SWRouting
