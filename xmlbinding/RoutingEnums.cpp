/*
 * Writes, reads and copies an element whose content is one keyword, held as its code.
 */
#include "xmlbinding/RoutingEnums.h"

#include "xmlbinding/RoutingValues.h"

namespace SWRouting {

void KeywordElement::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeKeywordValue(b, tag_, table_, value);
}

xmlBBase* KeywordElement::deepClone(xmlBBase* target) const
{
    // Without a target, createEmpty makes the concrete class; a given target is cast unchecked and
    // must be a KeywordElement.
    auto* t = static_cast<KeywordElement*>(target ? target : createEmpty());
    if (!t) {
        std::printf("Warning!!! Cannot allocate an instance of %s\n", tag_);
        return nullptr;
    }
    xmlBBase::deepClone(t);
    t->value = value;
    return t;
}

void KeywordElement::parseBody(xmlBContext& c)
{
    readKeywordValue(c, tag_, table_, value);
}

} // namespace SWRouting
