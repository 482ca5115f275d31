/*
 * Turns routing XML into binding objects: a document parser sets the routing entity messages,
 * matches the root's start tag and hands a new element to xmlParseElement for its content. The
 * element parsers begin one step later, when the caller has already consumed the start tag.
 * parseAnyRoot finds out the root from its letters instead of expecting one name. Errors stay in
 * the context and the caller gets null, and a request also keeps the text in front of its root.
 */
#include "xmlbinding/SWRoutingAcceptor.h"

namespace SWRouting {

namespace {

// The routing binding's numbers for a bad entity reference.
void useRoutingEntities(xmlBContext& c)
{
    c.setEntityMessages("Other character expected (178)", "Other character expected (179)");
}

// An enumeration root: its start tag, then the keyword and end tag. No prolog is kept.
template <typename T> T* parseKeywordRoot(xmlBContext& c)
{
    useRoutingEntities(c);
    T* e = new (std::nothrow) T;
    // The element has to exist before the tag is matched, because it supplies the tag name; a
    // mismatch therefore deletes it here. If the allocation failed, the tag is not tested and
    // xmlParseElement is given the null.
    if (e && !c.requireTag(e->tag())) {
        delete e;
        return nullptr;
    }
    return xmlParseElement(e, c);
}

} // namespace

SWRoutingAcceptor_& SWRoutingAcceptor_::instance()
{
    // Built on the first call; the language makes this initialisation run once even when several
    // threads arrive together.
    static SWRoutingAcceptor_ acceptor;
    return acceptor;
}

// The element parsers do not set the entity messages, so a caller that wants the routing ones sets
// them first, as parseRoute does.
Route* SWRoutingAcceptor_::parseRouteElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createRoute(), c);
}

Waypoint* SWRoutingAcceptor_::parseWaypointElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createWaypoint(), c);
}

Nillable_Value* SWRoutingAcceptor_::parseNillable_ValueElement(xmlBContext& c,
                                                               const std::string& closingTag) const
{
    Nillable_Value* v = factory_.createNillable_Value();
    // The closing tag must be in place before parsing starts, since parseBody chooses its end tag
    // from it.
    if (v)
        v->setClosingTag(closingTag);
    return xmlParseElement(v, c);
}

BasicLoadingCondition* SWRoutingAcceptor_::parseBasicLoadingConditionElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createBasicLoadingCondition(), c);
}

ExtendedLoadingCondition* SWRoutingAcceptor_::parseExtendedLoadingConditionElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createExtendedLoadingCondition(), c);
}

OptimizerSettings* SWRoutingAcceptor_::parseOptimizerSettingsElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createOptimizerSettings(), c);
}

DynStabCriteria* SWRoutingAcceptor_::parseDynStabCriteriaElement(xmlBContext& c,
                                                                 const std::string& closingTag) const
{
    DynStabCriteria* e = factory_.createDynStabCriteria();
    if (e)
        e->setClosingTag(closingTag);
    return xmlParseElement(e, c);
}

Request* SWRoutingAcceptor_::parseRequest(xmlBContext& c) const
{
    useRoutingEntities(c);
    if (!c.requireTag("Request"))
        return nullptr;
    return parseRequestAfterTag(c);
}

Request* SWRoutingAcceptor_::parseRequestAfterTag(xmlBContext& c) const
{
    // Taken before the content is parsed, while it still belongs to the root's own tag.
    const int start = c.tagStart();
    Request* r = xmlParseElement(factory_.createRequest(), c);
    // A root at offset 0 has nothing in front of it and gets no header; one at offset 21 keeps the
    // first 21 characters.
    if (r && start > 0)
        r->setXmlHeader(std::string(c.textData(), static_cast<std::size_t>(start)));
    return r;
}

Response* SWRoutingAcceptor_::parseResponse(xmlBContext& c) const
{
    useRoutingEntities(c);
    if (!c.requireTag("Response"))
        return nullptr;
    return xmlParseElement(factory_.createResponse(), c);
}

Ticket* SWRoutingAcceptor_::parseTicket(xmlBContext& c) const
{
    // The ticket keeps no prolog text.
    useRoutingEntities(c);
    if (!c.requireTag("Ticket"))
        return nullptr;
    return xmlParseElement(factory_.createTicket(), c);
}

LegTypeEnum* SWRoutingAcceptor_::parseLegTypeEnum(xmlBContext& c) const
{
    // The keyword roots share one template and differ only in the class, whose tag() names the
    // root to match.
    return parseKeywordRoot<LegTypeEnum>(c);
}

WaypointTypeEnum* SWRoutingAcceptor_::parseWaypointTypeEnum(xmlBContext& c) const
{
    return parseKeywordRoot<WaypointTypeEnum>(c);
}

CalculationStatusEnum* SWRoutingAcceptor_::parseCalculationStatusEnum(xmlBContext& c) const
{
    return parseKeywordRoot<CalculationStatusEnum>(c);
}

OptimizerAccuracyEnum* SWRoutingAcceptor_::parseOptimizerAccuracyEnum(xmlBContext& c) const
{
    return parseKeywordRoot<OptimizerAccuracyEnum>(c);
}

OptimizerGeographicSpreadEnum* SWRoutingAcceptor_::parseOptimizerGeographicSpreadEnum(xmlBContext& c) const
{
    return parseKeywordRoot<OptimizerGeographicSpreadEnum>(c);
}

OptimizerPriorityEnum* SWRoutingAcceptor_::parseOptimizerPriorityEnum(xmlBContext& c) const
{
    return parseKeywordRoot<OptimizerPriorityEnum>(c);
}

RequestTypeEnum* SWRoutingAcceptor_::parseRequestTypeEnum(xmlBContext& c) const
{
    return parseKeywordRoot<RequestTypeEnum>(c);
}

xmlBBase* SWRoutingAcceptor_::parseAnyRoot(xmlBContext& c) const
{
    // The root is told by its letters, each consumed as it decides; the rest of a name that does not
    // follow is an error and the element parser then gives nothing.
    useRoutingEntities(c);
    c.skipMisc();
    if (c.hasError())
        return nullptr;
    // The offset of the opening bracket, kept because the letters are consumed one by one;
    // readStartTagRest needs it once the name is complete.
    const int start = c.getPos();
    const auto take = [&c] {
        c.advance();
        c.eofCheck();
    };
    const auto fail = [&c](const char* message) {
        c.setError(message);
        return nullptr;
    };
    // A mismatch only sets the error. Control still goes on to the next step, which has to test
    // for it.
    const auto rest = [&c](const char* text) {
        if (!c.matchText(text))
            c.setError(std::string("String expected: ") + text + "\n");
    };
    // Takes ownership of the element. The argument is created before this runs, even when the name
    // did not match, so the error path must delete it.
    const auto root = [&c, start](auto* element) -> xmlBBase* {
        if (c.hasError()) {
            delete element;
            return nullptr;
        }
        c.readStartTagRest(start);
        return xmlParseElement(element, c);
    };
    if (c.current() != '<')
        return fail("Other character expected (197)");
    take();
    switch (c.current()) {
    case 'C':
        take();
        rest("alculationStatusEnum");
        return root(factory_.createCalculationStatusEnum());
    case 'L':
        take();
        rest("egTypeEnum");
        return root(factory_.createLegTypeEnum());
    // Three roots share this beginning. OptimizerGeographicSpreadEnum goes through O, then
    // ptimizer, then G, then eographicSpreadEnum.
    case 'O':
        take();
        rest("ptimizer");
        // After a failed match the switch gets 0 and lands in the default case, which returns null
        // and keeps the first error instead of replacing it.
        switch (c.hasError() ? 0 : c.current()) {
        case 'A':
            take();
            rest("ccuracyEnum");
            return root(factory_.createOptimizerAccuracyEnum());
        case 'G':
            take();
            rest("eographicSpreadEnum");
            return root(factory_.createOptimizerGeographicSpreadEnum());
        case 'P':
            take();
            rest("riorityEnum");
            return root(factory_.createOptimizerPriorityEnum());
        default:
            return c.hasError() ? nullptr : fail("Other character expected (193)");
        }
    // Request, RequestTypeEnum and Response part only after Re: q leads to the first two, s to the
    // last.
    case 'R':
        take();
        if (c.current() != 'e') {
            c.setError("Char expected: e\n");
            return nullptr;
        }
        take();
        if (c.current() == 'q') {
            take();
            rest("uest");
            // Request is the beginning of RequestTypeEnum, so the character after it decides: T
            // means the enumeration, anything else is left to readStartTagRest as part of a
            // request's start tag.
            if (!c.hasError() && c.current() == 'T') {
                take();
                rest("ypeEnum");
                return root(factory_.createRequestTypeEnum());
            }
            if (c.hasError())
                return nullptr;
            c.readStartTagRest(start);
            // Does not go through root(), so that the text before the request is kept as its
            // header, just as in parseRequest.
            return parseRequestAfterTag(c);
        }
        if (c.current() == 's') {
            take();
            rest("ponse");
            return root(factory_.createResponse());
        }
        return fail("Other character expected (188)");
    case 'T':
        take();
        rest("icket");
        return root(factory_.createTicket());
    case 'W':
        take();
        rest("aypointTypeEnum");
        return root(factory_.createWaypointTypeEnum());
    // A route document ends up here as well, because its root name begins with a small r;
    // parseRoute is the entry for it.
    default:
        return fail("Other character expected (196)");
    }
}

Route* SWRoutingAcceptor_::parseRoute(xmlBContext& c) const
{
    useRoutingEntities(c);
    // The document root is the lower-case route, the same name the Route class passes to its base.
    if (!c.requireTag("route"))
        return nullptr;
    return parseRouteElement(c);
}

} // namespace SWRouting
