// Shared body of the XML root parser fuzz targets: arbitrary text must give a root or an error, never a
// crash; a root written back must parse again to the same text.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

template <typename Parse> int fuzzXmlRoot(const std::uint8_t* data, std::size_t size, Parse parse)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    xmlBStringContext context;
    context.reset();
    context.appendText(text.c_str());
    std::unique_ptr<xmlBBase> root(parse(context));
    if (!root) {
        if (!context.hasError() || context.errorText().empty())
            std::abort();
        return 0;
    }
    xmlBStringBuffer out;
    root->write(out, nullptr, nullptr, 0);
    const std::string once = out.data();
    xmlBStringContext again;
    again.reset();
    again.appendText(once.c_str());
    std::unique_ptr<xmlBBase> back(parse(again));
    if (!back)
        std::abort();
    xmlBStringBuffer twice;
    back->write(twice, nullptr, nullptr, 0);
    if (once != twice.data())
        std::abort();
    std::unique_ptr<xmlBBase> clone(root->deepClone(nullptr));
    xmlBStringBuffer cloned;
    clone->write(cloned, nullptr, nullptr, 0);
    if (once != cloned.data())
        std::abort();
    return 0;
}
