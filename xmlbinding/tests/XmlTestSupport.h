// Parsing a text through a document parser and writing an element back, for the binding tests.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The root, or null with the context's error in *error; the context reports an error exactly when no
// root came back.
template <typename Parse>
auto parseDocument(const std::string& text, Parse parse, std::string* error = nullptr)
{
    xmlBStringContext c;
    c.reset();
    c.appendText(text.c_str());
    std::unique_ptr<std::remove_pointer_t<decltype(parse(c))>> root(parse(c));
    EXPECT_EQ(root == nullptr, c.hasError());
    if (error)
        *error = c.errorText();
    return root;
}

inline std::string written(const xmlBBase& e)
{
    xmlBStringBuffer b;
    e.write(b, nullptr, nullptr, 0);
    return b.data();
}
