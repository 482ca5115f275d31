#include "xmlbinding/RoutingResponse.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

xmlBBase* Response::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Response>(target, "Response");
    if (!t)
        return nullptr;
    evaluatedRoute_.cloneTo(t->evaluatedRoute_);
    t->errorMessage = errorMessage;
    t->requestID = requestID;
    t->responseID = responseID;
    t->ticketID = ticketID;
    t->requestType = requestType;
    t->status = status;
    return t;
}

void Response::parseContent(xmlBContext& c)
{
    // The identification and state come first and must be there, though each may be empty. After the
    // first error every step returns at once.
    xmlReadRequiredText(c, "responseID", responseID);
    xmlReadRequiredText(c, "requestID", requestID);
    if (c.requireTag("requestType"))
        readKeywordValue(c, "requestType", Keywords::RequestType, requestType);
    if (c.requireTag("status"))
        readKeywordValue(c, "status", Keywords::CalculationStatus, status);
    xmlReadRequiredText(c, "ticketID", ticketID);
    xmlReadOptionalText(c, "errorMessage", errorMessage);
    readChild(evaluatedRoute_, this, c, "evaluatedRoute");
}

void Response::writeContent(xmlBBuffer& b) const
{
    xmlWriteTextValue(b, "responseID", responseID);
    xmlWriteTextValue(b, "requestID", requestID);
    writeKeywordValue(b, "requestType", Keywords::RequestType, requestType);
    writeKeywordValue(b, "status", Keywords::CalculationStatus, status);
    xmlWriteTextValue(b, "ticketID", ticketID);
    xmlWriteOptionalText(b, "errorMessage", errorMessage);
    evaluatedRoute_.write(b);
}

} // namespace SWRouting
