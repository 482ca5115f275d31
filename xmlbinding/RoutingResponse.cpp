/*
 * Maps the members of a response to child elements through one table of rows; a keyword row ties
 * an int member to the keyword table that gives its codes their names.
 */
#include "xmlbinding/RoutingResponse.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

ChildRows<Response> Response::children()
{
    using R = Response;
    static constexpr ChildRow<R> rows[] = {
        {"responseID", &R::responseID},
        {"requestID", &R::requestID},
        {"requestType", keyword(&R::requestType, Keywords::RequestType)},
        {"status", keyword(&R::status, Keywords::CalculationStatus)},
        {"ticketID", &R::ticketID},
        {"errorMessage", &R::errorMessage, xmlBOccurs::Optional},
        {"evaluatedRoute", element<&R::evaluatedRoute_>(), xmlBOccurs::Optional},
    };
    return rows;
}

} // namespace SWRouting
