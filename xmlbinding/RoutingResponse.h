// The routing service's answer to a request: its identification, the calculation's state, an error
// text when it failed, and the route it evaluated or optimised.
#pragma once

#include "xmlbinding/RoutingEvaluatedRoute.h"

namespace SWRouting {

class Response : public TableElement<Response> {
public:
    Response() : TableElement(7832, "Response", "Response") {}
    // The identification and state come first and must be there, though each may be empty.
    static ChildRows<Response> children();

    // Takes the route and does not link it into the child list.
    void setEvaluatedRoute(EvaluatedRoute* r) { evaluatedRoute_.reset(r); }
    EvaluatedRoute* getEvaluatedRoute() const { return evaluatedRoute_.get(); }
    void setErrorMessage(std::optional<std::string> v) { errorMessage = std::move(v); }
    void setRequestID(std::optional<std::string> v) { requestID = std::move(v); }
    void setResponseID(std::optional<std::string> v) { responseID = std::move(v); }
    void setTicketID(std::optional<std::string> v) { ticketID = std::move(v); }

    std::optional<std::string> errorMessage;
    std::optional<std::string> requestID;
    int requestType = 0; // request type keyword code, 0 not set
    std::optional<std::string> responseID;
    int status = 0; // calculation status keyword code, 0 not set
    std::optional<std::string> ticketID;

private:
    xmlBChild<EvaluatedRoute> evaluatedRoute_;
};

} // namespace SWRouting
