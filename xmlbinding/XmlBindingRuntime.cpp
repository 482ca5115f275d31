/*
 * Reads and writes XML for element classes that parse themselves, on a context that holds the
 * text, a position and the first error. A start tag is taken in steps: matchTag or requireTag
 * scans its raw attributes, an xmlBAttributeReader picks them by name, and its finish settles
 * which fault is reported. After that openContent consumes the end of the tag once, whichever
 * reader asks first, and requireEnd closes the element. The reading loops stop on an error, so a
 * caller can make several calls and test hasError afterwards. The writers append to a buffer
 * passed in by the caller.
 */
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

// Puts the child at the front, so children run from newest to oldest: after adding A and then B,
// the first child is B and its sibling is A. A null child, or one whose chain_ is set, is left
// alone.
void xmlBBase::addChild(xmlBBase* child)
{
    if (!child || child->chain_)
        return;
    if (xmlBBase* old = child->parent_) {
        // Walks the links themselves rather than the elements, so unhooking the first child needs
        // no case of its own. This must happen before sibling_ is overwritten below, or the old
        // parent would lose the rest of its list.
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

// Makes room for the given number of characters; the block is one byte longer than capacity_ for
// the closing zero. Capacity starts at 2048 and then doubles, so 5000 characters asked of an empty
// buffer lead over 2048 and 4096 to 8192.
void xmlBStringBuffer::grow(int needed)
{
    if (needed < capacity_ && data_)
        return;
    int capacity = capacity_;
    while (capacity < needed || capacity == 0)
        capacity = capacity < 2048 ? capacity + 2048 : capacity * 2;
    void* block = std::realloc(data_, static_cast<std::size_t>(capacity) + 1);
    // When realloc fails the old block stays valid and is still held in data_, so the text
    // gathered so far survives the exception.
    if (!block)
        throw std::bad_alloc();
    data_ = static_cast<char*>(block);
    // A first block comes uninitialised; it is made an empty string before anything is appended.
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

// The text must end in a zero and must not lie inside this buffer, because grow may move the block
// before the copy is made.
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
    // The open-tag flag has to go along with the rest: were it still set, the first openContent on
    // a new document would look for the end of a tag before any root was read.
    attributes_.clear();
    tagError_.reset();
    tagStart_ = 0;
    slashPos_ = 0;
    openTag_ = false;
    emptyElement_ = false;
    position_ = 0;
    depth_ = 0;
    errorPosition_ = -1;
    errorFlag_ = false;
    errorText_.clear();
}

// Returns 0 when the file cannot be opened; the context has been emptied by then, so the former
// text and error are gone in that case too.
int xmlBContext::loadFile(const std::string& path)
{
    reset();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    char piece[1025];
    std::size_t n;
    while ((n = std::fread(piece, 1, 1024, f)) > 0) {
        // appendText takes a zero-terminated string, hence the 1025th byte of a piece that reads
        // 1024 at most.
        piece[n] = '\0';
        appendText(piece);
    }
    std::fclose(f);
    return 1;
}

// Only the first error is kept, so later ones caused by it do not hide it. The message is followed
// by up to 40 characters on either side of the position, with '^' before the one at fault. At
// position 100 of a long text the excerpt covers 60 to 139; a message of 200 characters shortens
// it to 60 to 115, since both together may take 256 characters beside the '^'. An error at the
// very end of the text shows no '^'.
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

// A zero counts as white space as well, and charAt returns zero beyond the text. A loop that skips
// blanks therefore has to check for the end of the text itself.
bool xmlIsWhiteSpace(int c)
{
    return static_cast<signed char>(c) <= 32;
}

// scanAttributes tests only the first character of an attribute name with this; the remainder runs
// up to '=', so a name with a colon such as "xmlns:xsi" comes through whole.
bool xmlIsNameChar(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Returns the byte as 0 to 255, which is why characters are cast to unsigned char before they are
// compared with it. Outside the text it returns 0, so looking ahead needs no bounds check.
int xmlBContext::charAt(int index) const
{
    return index >= 0 && index < textLength() ? static_cast<unsigned char>(textData()[index]) : 0;
}

bool xmlBContext::eofCheck()
{
    if (posValid(position_))
        return true;
    setError("Unexpected end of file");
    return false;
}

// Stops on the character, not behind it; the caller steps over it. When the character does not
// occur, the end of the text is reported as an error.
void xmlBContext::skipTo(char c)
{
    while (current() != static_cast<unsigned char>(c) && !errorFlag_) {
        advance();
        if (!eofCheck())
            return;
    }
    eofCheck();
}

bool xmlBContext::match2(char a, char b)
{
    if (current() != static_cast<unsigned char>(a) || charAt(position_ + 1) != static_cast<unsigned char>(b))
        return false;
    position_ += 2;
    return true;
}

bool xmlBContext::match3(char a, char b, char c)
{
    if (current() != static_cast<unsigned char>(a) ||
        charAt(position_ + 1) != static_cast<unsigned char>(b) ||
        charAt(position_ + 2) != static_cast<unsigned char>(c))
        return false;
    position_ += 3;
    return true;
}

// All or nothing: on a mismatch the position goes back to where it was, so callers can try one
// text after another.
bool xmlBContext::matchText(const char* text)
{
    const int start = position_;
    for (; *text; ++text, ++position_) {
        if (current() != static_cast<unsigned char>(*text)) {
            position_ = start;
            return false;
        }
    }
    return true;
}

void xmlBContext::skipMisc()
{
    while (!errorFlag_) {
        while (xmlIsWhiteSpace(current())) {
            advance();
            if (!eofCheck())
                return;
        }
        // Has to be tested before the general "<!" case, because a comment begins the same way but
        // may hold brackets that do not pair up.
        if (matchText("<!--")) {
            readUntil("-->", false);
            if (!eofCheck())
                return;
        } else if (match2('<', '?') || match2('<', '!')) {
            // Declarations, a document type with its internal subset too, are passed by counting brackets.
            for (int depth = 1; depth > 0 && !errorFlag_;) {
                // For a document type with one declaration inside, depth runs 1, 2, 1, 0, so the
                // '>' of the inner declaration does not end the outer one.
                if (current() == '<')
                    ++depth;
                else if (current() == '>')
                    --depth;
                advance();
                eofCheck();
            }
        } else {
            return;
        }
    }
}

// Returns the text before the terminator and leaves the position behind it; an empty stretch gives
// nothing, just as when no text is wanted. After a false start it moves on by one character only,
// so overlapping beginnings are found: with "]]>" sought in "a]]]>", the try at offset 1 fails,
// the one at 2 succeeds, and the result is "a]".
std::optional<std::string> xmlBContext::readUntil(const char* terminator, bool wantText)
{
    const int start = position_;
    int end = position_;
    while (!errorFlag_) {
        skipTo(terminator[0]);
        end = position_;
        if (errorFlag_ || matchText(terminator))
            break;
        advance();
    }
    if (!wantText || end <= start)
        return std::nullopt;
    return std::string(textData() + start, static_cast<std::size_t>(std::min(end, textLength()) - start));
}

// Leaves the position on the closing quote. The value is taken as it stands, references included,
// and writeXmlAttribute in turn writes it without resolving or escaping '&'. A maximum of 0 or
// less means no limit.
std::string xmlBContext::readAttributeValue(int maximumLength, char quote)
{
    const int start = position_;
    while (current() != static_cast<unsigned char>(quote) && !errorFlag_) {
        advance();
        eofCheck();
    }
    const int count = std::min(position_, textLength()) - start;
    if (maximumLength > 0 && count > maximumLength) {
        char message[80];
        std::snprintf(message, sizeof message, "Maximum attribute length exceeded:  %d > %d\n", count,
                      maximumLength);
        setError(message);
    }
    return std::string(textData() + start, static_cast<std::size_t>(std::max(count, 0)));
}

// Collects the attributes as raw text with their positions, without judging names or values; that
// is left to the attribute reader. It stops at the first character that cannot begin a name, which
// is '/' or '>' in a well-formed tag, and leaves it for openContent.
void xmlBContext::scanAttributes()
{
    attributes_.clear();
    tagError_.reset();
    openTag_ = true;
    emptyElement_ = false;
    for (;;) {
        skipMisc();
        if (errorFlag_ || !xmlIsNameChar(current()))
            return;
        RawAttribute a;
        a.namePos = position_;
        skipTo('=');
        if (errorFlag_)
            return;
        a.name.assign(textData() + a.namePos, static_cast<std::size_t>(position_ - a.namePos));
        a.equalsPos = position_;
        advance();
        if (!eofCheck())
            return;
        const int afterEquals = position_;
        skipMisc();
        if (errorFlag_)
            return;
        if (current() != '"' && current() != '\'') {
            // Kept aside instead of raised, because the attribute reader may still find a fault
            // further to the left, and that one is to be reported.
            tagError_ = PendingError{"Quote expected", position_};
            return;
        }
        // Only noted here. The reader refuses a value that does not open right behind '=', and
        // does so just for attributes the element asks for.
        a.gap = position_ != afterEquals;
        a.quote = static_cast<char>(current());
        advance();
        a.valueStart = position_;
        a.value = readAttributeValue(-1, a.quote);
        if (errorFlag_)
            return;
        advance(); // the closing quote
        attributes_.push_back(std::move(a));
    }
}

void xmlBContext::readStartTagRest(int start)
{
    tagStart_ = start;
    scanAttributes();
}

std::optional<xmlBContext::PendingError> xmlBContext::takeTagError()
{
    // Moving out of an optional leaves it engaged, so the reset is needed to hand the error out
    // only once.
    std::optional<PendingError> e = std::move(tagError_);
    tagError_.reset();
    return e;
}

// Consumes the end of the open start tag on the first call; later calls only repeat the answer.
// True means content may follow, false means an error or an empty-element tag. Matching a child,
// reading text and requiring the end tag all begin with this call, so a parser need not know which
// of them comes first.
bool xmlBContext::openContent()
{
    if (openTag_) {
        openTag_ = false;
        if (auto e = takeTagError()) {
            const int here = position_;
            // setError records the current position, so it is moved to the fault for the call and
            // put back afterwards.
            position_ = e->position;
            setError(e->message);
            position_ = here;
        }
        // Blanks are skipped only in front of the tag's end. Nothing is skipped behind '>', so
        // that text content keeps its leading blanks.
        skipMisc();
        if (errorFlag_)
            return false;
        if (current() == '/') {
            slashPos_ = position_;
            advance();
            if (current() != '>')
                return setError("Char expected: >\n"), false;
            advance();
            eofCheck();
            // Stays set until requireEnd clears it; in between each attempt to match a child or
            // read text finds no content.
            emptyElement_ = true;
        } else if (current() == '>') {
            advance();
        } else {
            setError("Char expected: >\n");
        }
    }
    return !errorFlag_ && !emptyElement_;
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

// Tries an optional child. When another tag stands there it returns false without an error, with
// the position back on '<' so the next candidate can be tried; blanks and comments before it stay
// consumed. The name must be followed by white space or a tag character, so "Weather" is not found
// in "Weather_File_Info".
bool xmlBContext::matchTag(const char* tag)
{
    if (!openContent())
        return false;
    skipMisc();
    const int start = position_;
    if (errorFlag_ || current() != '<')
        return false;
    advance();
    const int c = current();
    if (!matchText(tag) ||
        !(xmlIsWhiteSpace(current()) || c == 0 || current() == '/' || current() == '<' || current() == '>')) {
        position_ = start;
        return false;
    }
    readStartTagRest(start);
    return true;
}

// The strict counterpart of matchTag: false always comes with an error in the context. On success
// the attributes are scanned and the tag is still open.
bool xmlBContext::requireTag(const char* tag)
{
    if (!openContent()) {
        if (emptyElement_ && !errorFlag_) {
            // An empty-element tag where content with this child must follow.
            position_ = slashPos_;
            setError("Char expected: >\n");
        }
        return false;
    }
    skipMisc();
    const int start = position_;
    if (errorFlag_)
        return false;
    // The comma steps over '<' before the name is compared. On failure the position returns to
    // '<', so the message marks the tag that stood there instead.
    if (current() != '<' || (advance(), !matchText(tag))) {
        position_ = start;
        setError(std::string("String expected: <") + tag + "\n");
        return false;
    }
    if (xmlIsNameChar(current())) {
        setError("White space expected after TAG");
        return false;
    }
    readStartTagRest(start);
    return true;
}

// Looks ahead only: the position stays on '<', so matchTag or requireTag can read the same tag
// afterwards. In front of an end tag the name comes out empty, because '/' ends it at once.
std::string xmlBContext::nextStartName()
{
    if (!openContent())
        return {};
    skipMisc();
    if (errorFlag_ || current() != '<')
        return {};
    int end = position_ + 1;
    while (!xmlIsWhiteSpace(charAt(end)) && charAt(end) != '/' && charAt(end) != '>' && charAt(end) != '<')
        ++end;
    return std::string(textData() + position_ + 1, static_cast<std::size_t>(end - position_ - 1));
}

void xmlBContext::requireEnd(const char* tag)
{
    if (!openContent()) {
        // The flag belongs to the element just closed. If it stayed set, the parent would take
        // itself for empty and miss its remaining children.
        if (!errorFlag_)
            emptyElement_ = false; // "/>" closed it
        return;
    }
    skipMisc();
    if (errorFlag_)
        return;
    // The end tag has to match to the character; a blank between the name and '>' is refused.
    if (!matchText((std::string("</") + tag + ">").c_str()))
        setError(std::string("String expected: </") + tag + ">\n");
}

std::optional<std::string> xmlBContext::readCharData()
{
    // -1 sets no length limit and 0 keeps white space as it is.
    return xmlReadCharData(*this, -1, 0);
}

// Expects the position behind '&' and decides letter by letter: for "amp;" it takes 'a' and 'm',
// then matches "p;" and returns '&'. The first of the two messages is for an 'a' followed by
// neither 'm' nor 'p', the second for any other unknown beginning.
char xmlReadEntity(xmlBContext& c)
{
    const auto [afterA, other] = c.entityMessages();
    const auto take = [&c] {
        c.advance();
        c.eofCheck();
    };
    const auto rest2 = [&c](char a, char b, char result) {
        if (!c.match2(a, b))
            c.setError(std::string("String expected: ") + a + b + "\n");
        // The character is returned even when the match failed, so the caller has to test hasError
        // before using it.
        return result;
    };
    const auto restText = [&c](const char* rest, char result) {
        if (!c.matchText(rest))
            c.setError(std::string("String expected: ") + rest + "\n");
        return result;
    };
    switch (c.current()) {
    case 'a':
        take();
        if (c.current() == 'm') {
            take();
            return rest2('p', ';', '&');
        }
        if (c.current() == 'p') {
            take();
            if (!c.match3('o', 's', ';'))
                c.setError("String expected: os;\n");
            return '\'';
        }
        c.setError(afterA);
        return 0;
    case 'g':
        take();
        return rest2('t', ';', '>');
    case 'l':
        take();
        return rest2('t', ';', '<');
    case 'n':
        take();
        return restText("bsp;", ' ');
    case 'q':
        take();
        return restText("uot;", '"');
    default:
        // Numeric references are not read.
        c.setError(other);
        return 0;
    }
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
            // The limit is one higher for negative numbers, so -2147483648 passes. For 2147483648
            // the tenth digit is taken back, leaving 214748364 with 9 of 10 characters consumed,
            // which the caller sees as a bad number.
            value /= 10;
            break;
        }
        ++i;
    }
    consumed = i == digits ? 0 : i;
    return static_cast<int>(negative ? -value : value);
}

// Marks out the number by hand and lets from_chars convert exactly that stretch. At least one
// digit is needed before or after the point. An exponent without digits is not taken: "2e" gives 2
// with 1 character consumed, so a caller that compares lengths refuses it.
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

// Writes 20 decimals and then drops trailing zeros, keeping at least one digit behind the point: 3
// becomes "3.0" and 2.5 stays "2.5". There is no exponent, so a magnitude too small for 20
// decimals comes out as zero.
std::string formatXmlDouble(double value)
{
    // The largest double has 309 digits before the point; with sign, point and 20 decimals that
    // makes 331 characters.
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
    // Writes the element and those chained behind it, in chain order and with the same tags; a
    // null element writes nothing.
    for (; element; element = element->chainLink())
        element->write(buffer, startTag, endTag, level);
}

// Copies the text and replaces what stands outside quoted attribute values, comments and CDATA
// sections. Quotes count only inside a tag, so an apostrophe in element text does not open a
// value. An empty search text changes nothing.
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
            // Compares the characters that end at k, so the section is left only when the last
            // character of its terminator has been read.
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
        // The state is advanced before the comparison. A replacement thus cannot start on the '<'
        // that opens a comment, but it can on the '>' that closes one.
        step(i);
        if (!quote && !skipTo && !from.empty() && text.compare(i, from.size(), from) == 0) {
            out += to;
            // The rest of the replaced text is stepped through as well, since it may open or close
            // a tag or a value; its first character was handled above.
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
    // An element with one empty child inside has three '>' and so becomes three lines. A '>' in
    // element text is affected too, but writeXmlEscaped writes that as a reference.
    return xmlReplaceOutsideValues(written, ">", ">\r\n");
}

// Works on single characters, so an '&' is escaped even where the text already looks like a
// reference: "&lt;" becomes "&amp;lt;". xmlReadEntity turns the same five references back.
void writeXmlEscaped(xmlBBuffer& buffer, const std::string& text)
{
    static const std::pair<char, const char*> references[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};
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

void xmlBAttributeReader::offer(int position, const std::string& message)
{
    // The fault that comes first in the text is the one the tag is refused for.
    if (!fault_ || position < fault_->position)
        fault_ = xmlBContext::PendingError{message, position};
}

// Null means there is nothing to read, either because the attribute is absent or because its value
// does not open right behind '='. A duplicate is recorded as a fault, yet the first occurrence is
// still returned.
const xmlBContext::RawAttribute* xmlBAttributeReader::find(const char* name, bool required)
{
    const xmlBContext::RawAttribute* found = nullptr;
    for (const xmlBContext::RawAttribute& a : context_.attributes()) {
        if (a.name != name)
            continue;
        if (found) {
            offer(a.equalsPos + 1, std::string("Duplicate attribute: ") + name);
            break;
        }
        found = &a;
    }
    // Only the first missing name is kept, so with several missing the message names the one asked
    // for first.
    if (!found && required && missing_.empty())
        missing_ = name;
    if (found && found->gap) {
        // A declared value must open right behind '='.
        offer(found->equalsPos + 1, "Quote expected");
        return nullptr;
    }
    return found;
}

void xmlBAttributeReader::failInValue(const xmlBContext::RawAttribute& a, std::size_t consumed)
{
    // The closing quote was expected where the number stopped: for the value "12x" consumed is 2
    // and the fault is placed on the 'x'.
    offer(a.valueStart + static_cast<int>(consumed), std::string("Char expected: ") + a.quote + "\n");
}

// An absent attribute leaves both value and flag untouched, so what the element held before stays.
// An empty attribute stores an empty string and counts as present.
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
    // The member is overwritten even when the number turns out bad, but the recorded fault then
    // makes finish refuse the tag. An element whose start tag failed should therefore not be used.
    value = xmlReadInt(a->value, consumed);
    if (consumed != a->value.size())
        failInValue(*a, consumed);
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
        failInValue(*a, consumed);
    else if (present)
        *present = 1;
}

// The attribute must be there and hold exactly this character. An empty or different value is
// marked at its start, a longer one at its second character.
void xmlBAttributeReader::fixed(const char* name, char value)
{
    const xmlBContext::RawAttribute* a = find(name, true);
    if (!a || context_.hasError())
        return;
    if (a->value.empty() || a->value[0] != value)
        offer(a->valueStart, std::string("Char expected: ") + value + "\n");
    else if (a->value.size() > 1)
        failInValue(*a, 1);
}

// Settles the start tag and has to run before openContent, which would otherwise raise the pending
// tag error itself. That error competes with the recorded faults by position and the leftmost
// wins; a missing attribute is reported only when there is no such fault.
bool xmlBAttributeReader::finish()
{
    if (auto e = context_.takeTagError())
        offer(e->position, e->message);
    if (context_.hasError())
        return false;
    if (fault_) {
        const int here = context_.getPos();
        // The position visits the fault so that setError quotes the text around it, then returns
        // so that the reading position is unchanged.
        context_.setPos(fault_->position);
        context_.setError(fault_->message);
        context_.setPos(here);
    } else if (!missing_.empty()) {
        context_.setError("Mandatory attribute missing: " + missing_ + " in " + schema_);
    }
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

// Reads text up to the next tag or the delimiter and leaves either unconsumed. Mode 0 keeps white
// space, 1 turns tabs and line ends into blanks, 2 also joins runs of blanks and trims both ends:
// two blanks, "a", a blank, a line end, "b" and a blank become "a b". No characters and an error
// both give an empty result, so callers tell them apart with hasError.
std::optional<std::string> xmlReadCharData(xmlBContext& c, int maximumLength, int whiteSpaceMode,
                                           char delimiter)
{
    if (!c.openContent())
        return std::nullopt;
    std::string out;
    // Stands for a character that is not a blank. It is set again after references and CDATA
    // sections, so a blank that comes from "&nbsp;" is neither joined with a following one nor
    // trimmed at the end.
    char last = '.';
    while (!c.hasError()) {
        const int ch = c.current();
        if (ch == '<') {
            // Any other '<' ends the text, that of a comment too.
            if (!c.matchText("<![CDATA["))
                break;
            if (std::optional<std::string> section = c.readUntil("]]>", true))
                out += *section;
            last = '.';
            continue;
        }
        if ((delimiter != 0 && ch == static_cast<unsigned char>(delimiter)) ||
            (delimiter == 0 && c.getPos() >= c.textLength()))
            break;
        c.advance();
        if (!c.eofCheck())
            break;
        char kept = static_cast<char>(ch);
        if (ch == '&') {
            kept = xmlReadEntity(c);
            last = '.';
            if (kept != 0)
                out += kept;
            continue;
        }
        if (whiteSpaceMode >= 1 && (kept == '\t' || kept == '\n' || kept == '\r'))
            kept = ' ';
        if (whiteSpaceMode == 2 && kept == ' ' && (out.empty() || last == ' '))
            continue;
        if (kept != 0)
            out += kept;
        last = kept;
    }
    if (c.hasError())
        return std::nullopt;
    if (whiteSpaceMode == 2 && last == ' ' && !out.empty())
        out.pop_back();
    c.eofCheck();
    if (out.empty())
        return std::nullopt;
    // Counted in bytes, after references are resolved and white space is treated.
    if (maximumLength > 0 && static_cast<int>(out.size()) > maximumLength) {
        c.setError("Maximum length exceeded");
        return std::nullopt;
    }
    return out;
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

// With text, the end tag is left for the caller, who first checks the number. Without text, the
// end tag is consumed here, so the caller can simply return.
std::optional<std::string> xmlReadTrimmedValue(xmlBContext& c, const char* tag)
{
    const std::optional<std::string> text = c.readCharData();
    if (c.hasError() || !text)
        return c.requireEnd(tag), std::nullopt;
    return trimmed(*text);
}

// An element without text leaves the value as it was rather than clearing it.
void xmlReadTextValue(xmlBContext& c, const char* tag, std::optional<std::string>& value)
{
    // Text keeps its blanks.
    if (std::optional<std::string> text = c.readCharData())
        value = std::move(text);
    c.requireEnd(tag);
}

// True only when a number was read and the end tag followed. Blanks around the number are allowed;
// "2.5 m" is refused and leaves the value unchanged. An empty element gives false without an
// error.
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

// Follows the same rules as the reader for doubles but reports nothing back: a value that did not
// change may mean an empty element or an error in the context.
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

// The text goes out unescaped, which suits the numbers written below; free text has to go through
// xmlWriteTextValue.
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

// An unset value is written as an element without content, and reading that leaves an unset value
// unset.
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

// A false result means an error for a required child, while for an optional one it may simply mean
// that the child is not there.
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

// The flag is raised only after a complete number and is not lowered here, so it should be 0
// before the call.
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

// A child that is there but empty leaves an unset value unset, and xmlWriteOptionalText then
// leaves the element out.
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
