/*
 * Describes a ticket as an optional id and an optional nested Status element, which in turn holds
 * the seconds remaining as an integer and the calculation status as a keyword, neither marked
 * optional.
 */
#include "xmlbinding/RoutingTicket.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- ticket status

ChildRows<TicketStatus> TicketStatus::children()
{
    using S = TicketStatus;
    static constexpr ChildRow<S> rows[] = {
        {"EstimatedSecsRemaining", integer(&S::EstimatedSecsRemaining)},
        {"Status", keyword(&S::Status, Keywords::CalculationStatus)},
    };
    return rows;
}

// ---- ticket

ChildRows<Ticket> Ticket::children()
{
    static constexpr ChildRow<Ticket> rows[] = {
        {"Id", &Ticket::Id, xmlBOccurs::Optional},
        {"Status", element<&Ticket::status_>(), xmlBOccurs::Optional},
    };
    return rows;
}

} // namespace SWRouting
