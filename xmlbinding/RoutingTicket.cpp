#include "xmlbinding/RoutingTicket.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- ticket status

void TicketStatus::writeContent(xmlBBuffer& b) const
{
    xmlWriteIntValue(b, "EstimatedSecsRemaining", EstimatedSecsRemaining);
    writeKeywordValue(b, "Status", Keywords::CalculationStatus, Status);
}

xmlBBase* TicketStatus::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<TicketStatus>(target, "TicketStatus");
    if (t)
        t->EstimatedSecsRemaining = EstimatedSecsRemaining, t->Status = Status;
    return t;
}

void TicketStatus::parseContent(xmlBContext& c)
{
    if (c.requireTag("EstimatedSecsRemaining"))
        xmlReadIntValue(c, "EstimatedSecsRemaining", EstimatedSecsRemaining);
    if (c.requireTag("Status"))
        readKeywordValue(c, "Status", Keywords::CalculationStatus, Status);
}

// ---- ticket

void Ticket::writeContent(xmlBBuffer& b) const
{
    if (Id)
        xmlWriteTextValue(b, "Id", Id);
    status_.write(b);
}

xmlBBase* Ticket::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Ticket>(target, "Ticket");
    if (!t)
        return nullptr;
    status_.cloneTo(t->status_);
    t->Id = Id;
    return t;
}

void Ticket::parseContent(xmlBContext& c)
{
    if (c.matchTag("Id"))
        xmlReadTextValue(c, "Id", Id);
    readChild(status_, this, c, "Status");
}

} // namespace SWRouting
