#include "xmlbinding/XmlBindingRuntime.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

// ---- xmlBBase

xmlBBase* xmlBBase::deepClone(xmlBBase* target) const
{
    if (!target) {
        // Every concrete class overrides this; reaching it is a programming error.
        std::fputs("Error in Deep clone for abstract xmlBBase\n", stdout);
        std::exit(-1);
    }
    target->clearLinks();
    return target;
}

void xmlBBase::parseContent(xmlBContext&) {}

void xmlBBase::writeContent(xmlBBuffer&) const {}

void xmlBBase::addChild(xmlBBase* child)
{
    if (!child || child->chain_)
        return;
    if (xmlBBase* old = child->parent_) {
        xmlBBase** link = &old->child_;
        while (*link && *link != child)
            link = &(*link)->sibling_;
        if (*link)
            *link = child->sibling_;
    }
    child->parent_ = this;
    child->sibling_ = child_;
    child_ = child;
}

// ---- xmlBStringBuffer

xmlBStringBuffer::~xmlBStringBuffer()
{
    clear();
}

void xmlBStringBuffer::clear()
{
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

void xmlBStringBuffer::grow(int needed)
{
    if (needed < capacity_ && data_)
        return;
    int capacity = capacity_;
    while (capacity < needed || capacity == 0)
        capacity = capacity < 2048 ? capacity + 2048 : capacity * 2;
    void* block = std::realloc(data_, static_cast<std::size_t>(capacity) + 1);
    if (!block)
        throw std::bad_alloc();
    data_ = static_cast<char*>(block);
    if (capacity_ == 0)
        data_[0] = '\0';
    capacity_ = capacity;
}

void xmlBStringBuffer::putChar(char c)
{
    grow(length_ + 1);
    data_[length_++] = c;
    data_[length_] = '\0';
}

void xmlBStringBuffer::putText(const char* text)
{
    const int n = static_cast<int>(std::strlen(text));
    grow(length_ + n);
    std::memcpy(data_ + length_, text, static_cast<std::size_t>(n));
    length_ += n;
    data_[length_] = '\0';
}

// ---- xmlBContext

void xmlBContext::reset()
{
    reader_.reset();
    readerText_.clear();
    pending_ = false;
    attributes_.clear();
    tagStart_ = 0;
    position_ = 0;
    depth_ = 0;
    errorPosition_ = -1;
    errorFlag_ = false;
    errorText_.clear();
}

int xmlBContext::loadFile(const std::string& path)
{
    reset();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    char piece[1025];
    std::size_t n;
    while ((n = std::fread(piece, 1, 1024, f)) > 0) {
        piece[n] = '\0';
        appendText(piece);
    }
    std::fclose(f);
    return 1;
}

void xmlBContext::setError(const std::string& message)
{
    if (errorFlag_)
        return;
    errorText_ = message.substr(0, 256);
    errorPosition_ = getPos();
    errorFlag_ = true;
    const int length = textLength();
    const int msgLen = static_cast<int>(errorText_.size());
    const int start = std::max(0, errorPosition_ - 40);
    int end = std::min(errorPosition_ + 40, length);
    if (msgLen + (end - start) > 256)
        end = start + 256 - msgLen;
    const char* text = textData();
    for (int i = start; i < end; ++i) {
        if (i == errorPosition_)
            errorText_ += '^';
        if (text[i] != '\0')
            errorText_ += text[i];
    }
}

int xmlBContext::skipBlanks(int from) const
{
    const char* text = textData();
    const int length = textLength();
    while (from < length && static_cast<unsigned char>(text[from]) <= ' ')
        ++from;
    return std::min(from, length);
}

void xmlBContext::failFromReader()
{
    position_ = std::min(static_cast<int>(reader_->characterOffset()), textLength());
    if (reader_->error() == QXmlStreamReader::PrematureEndOfDocumentError)
        setError("Unexpected end of file");
    else
        setError("Not well-formed: " + reader_->errorString().toStdString() + "\n");
}

namespace {

// The text as the reader is to see it: an '&' or '<' inside an attribute value becomes '_'. Attribute
// values are taken from the text unchanged, so the reader must neither refuse nor expand what they hold;
// every other character, and every position, stays as it was.
std::string ReaderText(const char* text, int length)
{
    std::string seen(text, static_cast<std::size_t>(length));
    const auto skipPast = [&](std::size_t from, const char* end) {
        const std::size_t at = seen.find(end, from);
        return at == std::string::npos ? seen.size() : at + std::strlen(end);
    };
    std::size_t i = 0;
    while ((i = seen.find('<', i)) != std::string::npos) {
        if (seen.compare(i, 4, "<!--") == 0) {
            i = skipPast(i + 4, "-->");
        } else if (seen.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (seen.compare(i, 2, "<?") == 0) {
            i = skipPast(i + 2, "?>");
        } else if (seen.compare(i, 2, "<!") == 0) {
            // A declaration, with an internal subset: brackets counted outside quotes.
            int depth = 0;
            char quote = 0;
            for (; i < seen.size(); ++i) {
                const char c = seen[i];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '<')
                    ++depth;
                else if (c == '>' && --depth == 0)
                    break;
            }
        } else {
            char quote = 0;
            for (++i; i < seen.size(); ++i) {
                char& c = seen[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    else if (c == '&' || c == '<')
                        c = '_';
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
        }
    }
    return seen;
}

} // namespace

void xmlBContext::ensureReader()
{
    if (reader_)
        return;
    // Latin-1 keeps one character per byte, so reader offsets are text positions.
    readerText_ = ReaderText(textData(), textLength());
    reader_ = std::make_unique<QXmlStreamReader>(
        QString::fromLatin1(readerText_.data(), static_cast<qsizetype>(readerText_.size())));
    reader_->setNamespaceProcessing(false);
    pending_ = false;
}

bool xmlBContext::peek()
{
    if (errorFlag_)
        return false;
    ensureReader();
    while (!pending_) {
        // Text starts where the last token ended, behind any white space.
        position_ = skipBlanks(static_cast<int>(reader_->characterOffset()));
        switch (reader_->readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::DTD:
            // A document type may stand in the prolog, but entities are never declared for us to expand.
            if (!reader_->entityDeclarations().isEmpty() || !reader_->notationDeclarations().isEmpty()) {
                setError("Entity declarations are not accepted\n");
                return false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (!reader_->isWhitespace())
                pending_ = true;
            break;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            position_ = markupStart();
            pending_ = true;
            break;
        case QXmlStreamReader::EndDocument:
            position_ = textLength();
            setError("Unexpected end of file");
            return false;
        case QXmlStreamReader::EntityReference:
            setError("Entity references are not accepted\n");
            return false;
        default:
            failFromReader();
            return false;
        }
    }
    return true;
}

int xmlBContext::markupStart() const
{
    // The reader has read past the tag (and sometimes the '<' after text); no '<' stands inside a tag as
    // the reader sees the text.
    const char* text = readerText_.data();
    int start = std::min(static_cast<int>(reader_->characterOffset()), textLength()) - 1;
    while (start > 0 && text[start] != '<')
        --start;
    return std::max(start, 0);
}

int xmlBContext::readRawAttributes()
{
    // The reader has checked the tag, so names, '=' and quoted values follow one another without surprises.
    attributes_.clear();
    const char* text = textData();
    const int length = textLength();
    int i = tagStart_ + 1;
    while (i<length&& static_cast<unsigned char>(text[i])> ' ' && text[i] != '/' && text[i] != '>')
        ++i;
    for (;;) {
        i = skipBlanks(i);
        if (i >= length || text[i] == '/' || text[i] == '>')
            return i;
        const int name = i;
        while (i < length && text[i] != '=' && static_cast<unsigned char>(text[i]) > ' ')
            ++i;
        RawAttribute a;
        a.name.assign(text + name, static_cast<std::size_t>(i - name));
        i = skipBlanks(i);
        // Where this scan and the reader part ways (bytes the reader let pass between a name and its value),
        // the document is refused rather than read as another one.
        if (i >= length || text[i] != '=') {
            setError("Not well-formed: attribute " + a.name + " without '='\n");
            return std::min(i, length);
        }
        i = skipBlanks(i + 1);
        if (i >= length || (text[i] != '"' && text[i] != '\'')) {
            setError("Not well-formed: attribute " + a.name + " without a quoted value\n");
            return std::min(i, length);
        }
        const char quote = text[i];
        a.valueStart = ++i;
        while (i < length && text[i] != quote)
            ++i;
        a.value.assign(text + a.valueStart, static_cast<std::size_t>(i - a.valueStart));
        attributes_.push_back(std::move(a));
        ++i;
    }
}

bool xmlBContext::enterElement()
{
    // Nested groups recurse; a hostile document may not run the stack out.
    if (++depth_ > 200) {
        setError("Elements nested too deeply\n");
        return false;
    }
    return true;
}

bool xmlBContext::matchTag(const char* tag)
{
    if (!peek() || reader_->tokenType() != QXmlStreamReader::StartElement ||
        reader_->qualifiedName() != QLatin1StringView(tag))
        return false;
    tagStart_ = position_;
    // What follows is read from where the attributes end, as far as errors are concerned.
    position_ = readRawAttributes();
    pending_ = false;
    return true;
}

std::string xmlBContext::nextStartName()
{
    if (!peek() || reader_->tokenType() != QXmlStreamReader::StartElement)
        return {};
    return reader_->qualifiedName().toLatin1().toStdString();
}

bool xmlBContext::requireTag(const char* tag)
{
    if (matchTag(tag))
        return true;
    setError(std::string("String expected: <") + tag + "\n");
    return false;
}

void xmlBContext::requireEnd(const char* tag)
{
    if (!peek())
        return;
    if (reader_->tokenType() == QXmlStreamReader::EndElement &&
        reader_->qualifiedName() == QLatin1StringView(tag)) {
        pending_ = false;
        position_ = std::min(static_cast<int>(reader_->characterOffset()), textLength());
        return;
    }
    setError(std::string("String expected: </") + tag + ">\n");
}

std::optional<std::string> xmlBContext::readCharData()
{
    if (errorFlag_)
        return std::nullopt;
    ensureReader();
    if (!pending_) {
        position_ = static_cast<int>(reader_->characterOffset());
        reader_->readNext();
        pending_ = true;
    }
    std::string out;
    while (!errorFlag_) {
        const auto token = reader_->tokenType();
        if (token == QXmlStreamReader::Invalid) {
            failFromReader();
            break;
        }
        if (token == QXmlStreamReader::Characters)
            out += reader_->text().toLatin1().toStdString();
        else if (token != QXmlStreamReader::Comment && token != QXmlStreamReader::ProcessingInstruction)
            break; // the markup after the text stays for the caller
        position_ = static_cast<int>(reader_->characterOffset());
        switch (reader_->readNext()) {
        case QXmlStreamReader::Invalid:
            failFromReader();
            break;
        case QXmlStreamReader::EndDocument:
            position_ = textLength();
            setError("Unexpected end of file");
            break;
        case QXmlStreamReader::EntityReference:
            setError("Entity references are not accepted\n");
            break;
        default:
            break;
        }
    }
    pending_ = true;
    if (errorFlag_ || out.empty())
        return std::nullopt;
    return out;
}

// ---- xmlBStringContext

void xmlBStringContext::reset()
{
    xmlBContext::reset();
    text_.clear();
}

int xmlBStringContext::appendText(const char* text)
{
    text_.putText(text);
    return 1;
}

// ---- numbers

int xmlReadInt(const std::string& text, std::size_t& consumed)
{
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::int64_t value = 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Out of range is a bad number: stop before the digit that overflows.
        if (value > std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0)) {
            value /= 10;
            break;
        }
        ++i;
    }
    consumed = i == digits ? 0 : i;
    return static_cast<int>(negative ? -value : value);
}

double xmlReadDouble(const std::string& text, std::size_t& consumed)
{
    consumed = 0;
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t begin = i;
    auto digits = [&] {
        std::size_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++n;
        return n;
    };
    std::size_t n = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        n += digits();
    }
    if (n == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        const std::size_t expBegin = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j;
        if (j > expBegin)
            i = j;
    }
    double value = 0.0;
    // from_chars takes no leading '+' and is independent of the process locale.
    const auto [end, ec] = std::from_chars(text.data() + begin, text.data() + i, value);
    if (ec == std::errc::result_out_of_range)
        return 0.0; // consumed stays 0: a value a double cannot hold is a bad number
    if (ec != std::errc() || end != text.data() + i)
        return 0.0;
    consumed = i;
    return negative ? -value : value;
}

std::string formatXmlDouble(double value)
{
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 20);
    std::string out = ec == std::errc() ? std::string(text, end) : std::string("0.0");
    const std::size_t point = out.find('.');
    if (point != std::string::npos)
        while (out.size() > point + 2 && out.back() == '0')
            out.pop_back();
    return out;
}

void writeXmlDouble(xmlBBuffer& buffer, double value)
{
    buffer.putText(formatXmlDouble(value));
}

void writeXmlElementChain(const xmlBBase* element, xmlBBuffer& buffer, const char* startTag,
                          const char* endTag, int level)
{
    for (; element; element = element->chainLink())
        element->write(buffer, startTag, endTag, level);
}

std::string xmlReplaceOutsideValues(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    bool inTag = false;
    char quote = 0;
    const char* skipTo = nullptr; // the end of a comment or CDATA section being passed
    std::size_t i = 0;
    // The state once text[k] is read.
    const auto step = [&](std::size_t k) {
        const char c = text[k];
        if (skipTo) {
            const std::size_t n = std::strlen(skipTo);
            if (k + 1 >= n && text.compare(k + 1 - n, n, skipTo) == 0)
                skipTo = nullptr;
        } else if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (inTag && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == '<') {
            if (text.compare(k, 4, "<!--") == 0)
                skipTo = "-->";
            else if (text.compare(k, 9, "<![CDATA[") == 0)
                skipTo = "]]>";
            else
                inTag = true;
        } else if (c == '>') {
            inTag = false;
        }
    };
    while (i < text.size()) {
        step(i);
        if (!quote && !skipTo && !from.empty() && text.compare(i, from.size(), from) == 0) {
            out += to;
            for (std::size_t k = i + 1; k < i + from.size(); ++k)
                step(k);
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string xmlBreakLinesAfterTags(const std::string& written)
{
    return xmlReplaceOutsideValues(written, ">", ">\r\n");
}

void writeXmlEscaped(xmlBBuffer& buffer, const std::string& text)
{
    // Tabs and line breaks too: a reader turns raw ones in attribute values into blanks.
    static const std::pair<char, const char*> references[] = {
        {'&', "&amp;"},   {'<', "&lt;"},  {'>', "&gt;"},   {'"', "&quot;"},
        {'\'', "&apos;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"}};
    for (char c : text) {
        const auto* r = std::find_if(std::begin(references), std::end(references),
                                     [c](const auto& reference) { return reference.first == c; });
        if (r != std::end(references))
            buffer.putText(r->second);
        else
            buffer.putChar(c);
    }
}

// ---- attributes

const xmlBContext::RawAttribute* xmlBAttributeReader::find(const char* name, bool required)
{
    for (const xmlBContext::RawAttribute& a : context_.attributes())
        if (a.name == name)
            return &a;
    if (required && missing_.empty())
        missing_ = name;
    return nullptr;
}

void xmlBAttributeReader::failInValue(const xmlBContext::RawAttribute& a, std::size_t consumed,
                                      const std::string& message)
{
    const int end = context_.getPos();
    context_.setPos(a.valueStart + static_cast<int>(consumed));
    context_.setError(message);
    context_.setPos(end);
}

void xmlBAttributeReader::text(const char* name, std::optional<std::string>& value, bool required,
                               int* present)
{
    const xmlBContext::RawAttribute* a = find(name, required);
    if (!a)
        return;
    value = a->value;
    if (present)
        *present = 1;
}

void xmlBAttributeReader::integer(const char* name, int& value, bool required, int* present)
{
    const xmlBContext::RawAttribute* a = find(name, required);
    if (!a || context_.hasError())
        return;
    std::size_t consumed;
    value = xmlReadInt(a->value, consumed);
    if (consumed != a->value.size())
        failInValue(*a, consumed, "Char expected: \"\n");
    else if (present)
        *present = 1;
}

void xmlBAttributeReader::real(const char* name, double& value, bool required, int* present)
{
    const xmlBContext::RawAttribute* a = find(name, required);
    if (!a || context_.hasError())
        return;
    std::size_t consumed;
    value = xmlReadDouble(a->value, consumed);
    if (consumed != a->value.size())
        failInValue(*a, consumed, "Char expected: \"\n");
    else if (present)
        *present = 1;
}

void xmlBAttributeReader::fixed(const char* name, char value)
{
    const xmlBContext::RawAttribute* a = find(name, true);
    if (a && !context_.hasError() && a->value != std::string(1, value))
        failInValue(*a, 0, std::string("Char expected: ") + value + "\n");
}

bool xmlBAttributeReader::finish()
{
    if (!context_.hasError() && !missing_.empty())
        context_.setError("Mandatory attribute missing: " + missing_ + " in " + schema_);
    return !context_.hasError();
}

// ---- attribute writers

void writeXmlAttribute(xmlBBuffer& buffer, const char* name, const std::string& value)
{
    // The value as stored, in double quotes; one that holds a double quote but no apostrophe goes in
    // apostrophes, so that it too comes back unchanged.
    const bool apostrophes = value.find('"') != std::string::npos && value.find('\'') == std::string::npos;
    const char quote = apostrophes ? '\'' : '"';
    buffer.putChar(' ');
    buffer.putText(name);
    buffer.putChar('=');
    buffer.putChar(quote);
    for (char c : value) {
        if (c == quote)
            buffer.putText("&quot;"); // both quotes in one value: the document must still hold together
        else
            buffer.putChar(c);
    }
    buffer.putChar(quote);
}

void writeXmlAttribute(xmlBBuffer& buffer, const char* name, int value)
{
    writeXmlAttribute(buffer, name, std::to_string(value));
}

void writeXmlAttribute(xmlBBuffer& buffer, const char* name, double value)
{
    writeXmlAttribute(buffer, name, formatXmlDouble(value));
}

void writeXmlAttribute(xmlBBuffer& buffer, const char* name, const std::optional<std::string>& value)
{
    // An absent required text is written empty so the document stays readable.
    writeXmlAttribute(buffer, name, value.value_or(std::string()));
}

void xmlRequireRepetition(xmlBContext& context, int count)
{
    if (!context.hasError() && count == 0)
        context.setError("At least one element expected in repetition");
}

std::optional<std::string> xmlReadCharData(xmlBContext& context, int maximumLength, int whiteSpaceMode)
{
    std::optional<std::string> text = context.readCharData();
    if (!text)
        return text;
    if (whiteSpaceMode >= 1) {
        std::string out;
        for (char ch : *text) {
            if (ch == '\t' || ch == '\n' || ch == '\r')
                ch = ' ';
            if (whiteSpaceMode == 2 && ch == ' ' && (out.empty() || out.back() == ' '))
                continue;
            out += ch;
        }
        if (whiteSpaceMode == 2 && !out.empty() && out.back() == ' ')
            out.pop_back();
        if (out.empty())
            return std::nullopt;
        text = std::move(out);
    }
    if (maximumLength > 0 && static_cast<int>(text->size()) > maximumLength) {
        context.setError("Maximum length exceeded");
        return std::nullopt;
    }
    return text;
}

// ---- simple child elements

namespace {

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void xmlFailAtEnd(xmlBContext& c, const char* tag)
{
    c.setError(std::string("String expected: </") + tag + ">\n");
}

std::optional<std::string> xmlReadTrimmedValue(xmlBContext& c, const char* tag)
{
    const std::optional<std::string> text = c.readCharData();
    if (c.hasError() || !text)
        return c.requireEnd(tag), std::nullopt;
    return trimmed(*text);
}

void xmlReadTextValue(xmlBContext& c, const char* tag, std::optional<std::string>& value)
{
    // Text keeps its blanks.
    if (std::optional<std::string> text = c.readCharData())
        value = std::move(text);
    c.requireEnd(tag);
}

bool xmlReadNumberValue(xmlBContext& c, const char* tag, double& value)
{
    const std::optional<std::string> text = xmlReadTrimmedValue(c, tag);
    if (!text)
        return false;
    std::size_t consumed;
    const double v = xmlReadDouble(*text, consumed);
    if (text->empty() || consumed != text->size()) {
        xmlFailAtEnd(c, tag);
        return false;
    }
    value = v;
    c.requireEnd(tag);
    return !c.hasError();
}

void xmlReadIntValue(xmlBContext& c, const char* tag, int& value)
{
    const std::optional<std::string> text = xmlReadTrimmedValue(c, tag);
    if (!text)
        return;
    std::size_t consumed;
    const int v = xmlReadInt(*text, consumed);
    if (text->empty() || consumed != text->size())
        return xmlFailAtEnd(c, tag);
    value = v;
    c.requireEnd(tag);
}

void xmlWriteValue(xmlBBuffer& b, const char* tag, const char* text)
{
    b.putChar('<');
    b.putText(tag);
    b.putChar('>');
    b.putText(text);
    b.putText("</");
    b.putText(tag);
    b.putChar('>');
}

void xmlWriteTextValue(xmlBBuffer& b, const char* tag, const std::optional<std::string>& value)
{
    b.putChar('<');
    b.putText(tag);
    b.putChar('>');
    if (value)
        writeXmlEscaped(b, *value);
    b.putText("</");
    b.putText(tag);
    b.putChar('>');
}

void xmlWriteNumberValue(xmlBBuffer& b, const char* tag, double value)
{
    xmlWriteValue(b, tag, formatXmlDouble(value).c_str());
}

void xmlWriteIntValue(xmlBBuffer& b, const char* tag, int value)
{
    xmlWriteValue(b, tag, std::to_string(value).c_str());
}

bool xmlMatchChild(xmlBContext& c, const char* tag, xmlBOccurs occurs)
{
    return occurs == xmlBOccurs::Required ? c.requireTag(tag) : c.matchTag(tag);
}

void xmlReadRequiredText(xmlBContext& c, const char* tag, std::optional<std::string>& value)
{
    if (c.requireTag(tag))
        xmlReadTextValue(c, tag, value);
}

void xmlReadRequiredNumber(xmlBContext& c, const char* tag, double& value)
{
    if (c.requireTag(tag))
        xmlReadNumberValue(c, tag, value);
}

void xmlReadOptionalNumber(xmlBContext& c, const char* tag, double& value, int& present)
{
    if (c.matchTag(tag) && xmlReadNumberValue(c, tag, value))
        present = 1;
}

void xmlWriteOptionalNumber(xmlBBuffer& b, const char* tag, double value, int present)
{
    if (present)
        xmlWriteNumberValue(b, tag, value);
}

void xmlReadOptionalText(xmlBContext& c, const char* tag, std::optional<std::string>& value)
{
    if (c.matchTag(tag))
        xmlReadTextValue(c, tag, value);
}

void xmlWriteOptionalText(xmlBBuffer& b, const char* tag, const std::optional<std::string>& value)
{
    if (value)
        xmlWriteTextValue(b, tag, value);
}
