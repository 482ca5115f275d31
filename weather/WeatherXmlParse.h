// Reads a weather document's text with one of the weather binding's root readers.
#pragma once

#include "xmlbinding/WeatherxmlAcceptor.h"

#include <memory>
#include <string>

// The root `parse` reads from `text`; null when the text does not hold one.
template <typename Root>
std::unique_ptr<Root> ParseWeatherXml(const std::string& text,
                                      Root* (WeatherxmlAcceptor_::*parse)(xmlBContext&) const)
{
    xmlBStringContext context;
    context.reset();
    context.appendText(text.c_str());
    return std::unique_ptr<Root>((WeatherxmlAcceptor_::instance().*parse)(context));
}
