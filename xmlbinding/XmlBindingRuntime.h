// The runtime under the generated XML element classes: the element base, the output buffer, the parse
// context with its character scanner and first-error record, and the number readers and writer both
// bindings share.
//
// The reader is the bindings' own: it works on 8-bit text one character at a time, knows the five markup
// entities and "&nbsp;" and nothing else (no numeric references, no declared entities: a document type
// declaration is skipped unread, so nothing can expand), and takes attribute values as they stand. An
// encoding named in the XML declaration is not acted on: callers convert files to 8-bit text first.
// White space is every byte up to 32 and every byte from 0x80; names are made of ASCII letters and digits.
#pragma once

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class xmlBBuffer;
class xmlBContext;

// Base of every element class. Children are owned by typed members of the concrete class; the parent,
// sibling and child links only describe the tree.
class xmlBBase {
public:
    explicit xmlBBase(int typeId) : typeId_(typeId) {}
    xmlBBase(const xmlBBase&) = delete;
    xmlBBase& operator=(const xmlBBase&) = delete;
    virtual ~xmlBBase() = default;

    // The tag texts and level let a parent choose a child's tag; the weather classes ignore them.
    virtual void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const = 0;
    // Copies into target (or a new element when target is null) and returns it.
    virtual xmlBBase* deepClone(xmlBBase* target) const;
    // Everything after the start-tag name: attributes, content, end tag.
    virtual void parseBody(xmlBContext& context) = 0;
    virtual void parseContent(xmlBContext& context);
    virtual void writeContent(xmlBBuffer& buffer) const;

    // Makes child a child of this element (head of the child list), unlinking it from a former parent.
    void addChild(xmlBBase* child);

    int typeId() const { return typeId_; }
    xmlBBase* chainLink() const { return chain_; }
    void setChainLink(xmlBBase* next) { chain_ = next; }
    xmlBBase* parent() const { return parent_; }
    xmlBBase* nextSibling() const { return sibling_; }
    xmlBBase* firstChild() const { return child_; }

protected:
    void clearLinks() { chain_ = parent_ = sibling_ = child_ = nullptr; }

private:
    xmlBBase* chain_ = nullptr;
    xmlBBase* parent_ = nullptr;
    xmlBBase* sibling_ = nullptr;
    xmlBBase* child_ = nullptr;
    int typeId_;
};

class xmlBBuffer {
public:
    virtual ~xmlBBuffer() = default;
    virtual void newline() { putChar('\n'); }
    virtual void putChar(char c) = 0;
    virtual void putText(const char* text) = 0;
    void putText(const std::string& text) { putText(text.c_str()); }
};

// Output buffer on one growing block: 2048 characters while small, doubling from there.
class xmlBStringBuffer : public xmlBBuffer {
public:
    xmlBStringBuffer() = default;
    xmlBStringBuffer(const xmlBStringBuffer&) = delete;
    xmlBStringBuffer& operator=(const xmlBStringBuffer&) = delete;
    ~xmlBStringBuffer() override;

    void putChar(char c) override;
    void putText(const char* text) override;
    using xmlBBuffer::putText;
    void grow(int needed);
    void clear();

    const char* data() const { return data_ ? data_ : ""; }
    int length() const { return length_; }
    int capacity() const { return capacity_; }

private:
    char* data_ = nullptr;
    int capacity_ = 0;
    int length_ = 0;
};

// Parse context: the text, the reading position and the first error with the text around it.
class xmlBContext {
public:
    virtual ~xmlBContext() = default;

    virtual void reset();
    virtual int appendText(const char* text) = 0;
    virtual int loadFile(const std::string& path);
    virtual const char* textData() const = 0;
    virtual int textLength() const = 0;

    // Records the first error only: its message, the position and up to 40 characters either side.
    void setError(const std::string& message);
    bool hasError() const { return errorFlag_; }
    int errorPosition() const { return errorPosition_; }
    const std::string& errorText() const { return errorText_; }
    int getPos() const { return position_; }
    void setPos(int position) { position_ = position; }

    // ---- Character scanning. current() is 0 at and behind the end of the text.
    int charAt(int index) const;
    int current() const { return charAt(position_); }
    bool posValid(int position) const { return position <= textLength(); }
    void advance() { ++position_; }
    void back(int count) { position_ -= count; }
    // "Unexpected end of file" once the position has passed the end; false then.
    bool eofCheck();
    // To the next c, or behind the end with the error recorded.
    void skipTo(char c);
    bool match2(char a, char b);
    bool match3(char a, char b, char c);
    // Consumes text when it follows in full; otherwise the position stays.
    bool matchText(const char* text);
    // Skips white space, comments, processing instructions and declarations.
    void skipMisc();
    // Moves behind the next terminator; with wantText the characters before it (none: nothing).
    std::optional<std::string> readUntil(const char* terminator, bool wantText);
    // The characters up to the quote, which is not consumed; longer than a positive maximum is an error.
    std::string readAttributeValue(int maximumLength, char quote);

    // ---- Element-level scanning.
    // Consumes "<tag" and its attributes when such a start tag comes next.
    bool matchTag(const char* tag);
    // As matchTag, but its absence is the error "String expected: <tag", and a name character after the
    // tag is "White space expected after TAG".
    bool requireTag(const char* tag);
    // After a start-tag name consumed by the caller (from start, its '<'): its attributes.
    void readStartTagRest(int start);
    // Ends the start tag read last: '>' or "/>". False when the element is empty or the tag failed.
    bool openContent();
    // The element's end tag must follow ("String expected: </tag>" otherwise); an empty element has none.
    void requireEnd(const char* tag);
    // The name of the element whose start tag comes next, not consumed; empty when other markup comes.
    std::string nextStartName();
    // Character data up to the next markup, entities and CDATA sections resolved; null when there is none.
    std::optional<std::string> readCharData();
    // One attribute of the start tag just read, as written in the text: its name up to '=', its value
    // unchanged, and where they start. A value after blanks or a comment behind '=' has gap set.
    struct RawAttribute {
        std::string name, value;
        int namePos = 0;
        int equalsPos = 0;
        int valueStart = 0;
        char quote = '"';
        bool gap = false;
    };
    // The attributes of the start tag just read, in their order, and that tag's start in the text.
    const std::vector<RawAttribute>& attributes() const { return attributes_; }
    int tagStart() const { return tagStart_; }
    // A malformed attribute ended the start tag; its error waits so that an earlier fault of a declared
    // attribute can be reported first. Taking it hands it to the caller.
    struct PendingError {
        std::string message;
        int position = -1;
    };
    std::optional<PendingError> takeTagError();
    // Nesting guard for the element parsers: false (with the error recorded) when too deep.
    bool enterElement();
    void leaveElement() { --depth_; }

    // The two messages of a bad entity reference: after "&a", and for any other name. Each binding's
    // acceptor sets its own.
    void setEntityMessages(const char* afterA, const char* other) { entityMessages_ = {afterA, other}; }
    std::pair<const char*, const char*> entityMessages() const { return entityMessages_; }

private:
    void scanAttributes();

    std::vector<RawAttribute> attributes_;
    std::optional<PendingError> tagError_;
    int tagStart_ = 0;
    int slashPos_ = 0;
    bool openTag_ = false;      // a start tag's attributes are read, its end not yet
    bool emptyElement_ = false; // that start tag was "/>": the element has no content and no end tag
    int position_ = 0;
    int depth_ = 0;
    int errorPosition_ = -1;
    bool errorFlag_ = false;
    std::string errorText_;
    std::pair<const char*, const char*> entityMessages_{"Other character expected (145)",
                                                        "Other character expected (146)"};
};

class xmlBStringContext : public xmlBContext {
public:
    void reset() override;
    int appendText(const char* text) override;
    const char* textData() const override { return text_.data(); }
    int textLength() const override { return text_.length(); }

private:
    xmlBStringBuffer text_;
};

// Numbers in attribute values. The whole value must be a number; the readers take what they can and
// report in consumed how far they got.
int xmlReadInt(const std::string& text, std::size_t& consumed);
double xmlReadDouble(const std::string& text, std::size_t& consumed);
// "%20.20f" with trailing zeros trimmed to one decimal.
std::string formatXmlDouble(double value);
void writeXmlDouble(xmlBBuffer& buffer, double value);
void writeXmlElementChain(const xmlBBase* element, xmlBBuffer& buffer, const char* startTag,
                          const char* endTag, int level);
// The text with every occurrence of from that does not lie inside an attribute value (or a comment or CDATA
// section) replaced: attribute values are stored as they are, markup characters and line breaks included.
std::string xmlReplaceOutsideValues(const std::string& text, const std::string& from, const std::string& to);
// A written document with a line break after every tag, as the weather files are stored.
std::string xmlBreakLinesAfterTags(const std::string& written);
bool xmlIsWhiteSpace(int c);
bool xmlIsNameChar(int c);
// Behind '&': the character an entity reference stands for, 0 with the error recorded when it is none.
char xmlReadEntity(xmlBContext& context);
// Element text with the five markup characters as entity references.
void writeXmlEscaped(xmlBBuffer& buffer, const std::string& text);

// Reads the declared attributes of the start tag just consumed, in declaration order. A declared name
// given twice, a number that is not all digits, a fixed value that differs or a malformed attribute is an
// error, the first in the text reported by finish(); else the first absent required attribute in
// declaration order.
class xmlBAttributeReader {
public:
    xmlBAttributeReader(xmlBContext& context, const char* schemaName) : context_(context), schema_(schemaName)
    {
    }
    void text(const char* name, std::optional<std::string>& value, bool required, int* present = nullptr);
    void integer(const char* name, int& value, bool required, int* present = nullptr);
    void real(const char* name, double& value, bool required, int* present = nullptr);
    void fixed(const char* name, char value);
    // False when the start tag failed.
    bool finish();

private:
    const xmlBContext::RawAttribute* find(const char* name, bool required);
    // The closing quote was expected at the character of the value where a number ended.
    void failInValue(const xmlBContext::RawAttribute& a, std::size_t consumed);
    void offer(int position, const std::string& message);

    xmlBContext& context_;
    const char* schema_;
    std::string missing_;
    std::optional<xmlBContext::PendingError> fault_;
};

// Small writers for the generated classes. Attribute values are read unchanged, so they are written as
// stored, without references.
void writeXmlAttribute(xmlBBuffer& buffer, const char* name, const std::string& value);
void writeXmlAttribute(xmlBBuffer& buffer, const char* name, int value);
void writeXmlAttribute(xmlBBuffer& buffer, const char* name, double value);
void writeXmlAttribute(xmlBBuffer& buffer, const char* name, const std::optional<std::string>& value);

// ---- Simple child elements: <tag>value</tag>, attributes ignored. Each reader runs after the start tag
// was consumed and reads the end tag too. An empty element leaves the value as it was; a value that is
// not all number fails at the end tag ("String expected: </tag>").
void xmlReadTextValue(xmlBContext& context, const char* tag, std::optional<std::string>& value);
// True when a number was read (not an empty element).
bool xmlReadNumberValue(xmlBContext& context, const char* tag, double& value);
void xmlReadIntValue(xmlBContext& context, const char* tag, int& value);
// The element's text without the blanks around it, or nothing for an empty element; a value reader
// that finds the text no value of its kind calls xmlFailAtEnd, else the end tag is still to read.
std::optional<std::string> xmlReadTrimmedValue(xmlBContext& context, const char* tag);
void xmlFailAtEnd(xmlBContext& context, const char* tag);
// <tag>text</tag>, the text written as it stands.
void xmlWriteValue(xmlBBuffer& buffer, const char* tag, const char* text);
void xmlWriteTextValue(xmlBBuffer& buffer, const char* tag, const std::optional<std::string>& value);
void xmlWriteNumberValue(xmlBBuffer& buffer, const char* tag, double value);
void xmlWriteIntValue(xmlBBuffer& buffer, const char* tag, int value);

enum class xmlBOccurs { Required, Optional };

// Consumes a child's start tag when it comes next; a required child's absence is the error
// "String expected: <tag".
bool xmlMatchChild(xmlBContext& context, const char* tag, xmlBOccurs occurs);

// Required simple values: the start tag must come next ("String expected: <tag" otherwise); an empty
// element leaves the value as it was.
void xmlReadRequiredText(xmlBContext& context, const char* tag, std::optional<std::string>& value);
void xmlReadRequiredNumber(xmlBContext& context, const char* tag, double& value);

// Optional simple values. A number's presence flag is set when a value was read, and the element is
// written only while the flag is set; a text is written only when there is one.
void xmlReadOptionalNumber(xmlBContext& context, const char* tag, double& value, int& present);
void xmlWriteOptionalNumber(xmlBBuffer& buffer, const char* tag, double value, int present);
void xmlReadOptionalText(xmlBContext& context, const char* tag, std::optional<std::string>& value);
void xmlWriteOptionalText(xmlBBuffer& buffer, const char* tag, const std::optional<std::string>& value);

template <typename T> T* xmlCloneChild(const T* child)
{
    return child ? static_cast<T*>(child->deepClone(nullptr)) : nullptr;
}

// Runs an element's parse body on a start tag just consumed; on an error the element is deleted.
template <typename T> T* xmlParseElement(T* element, xmlBContext& context)
{
    if (!element) {
        context.setError("Cannot allocate an element\n");
        return nullptr;
    }
    if (context.enterElement())
        element->parseBody(context);
    context.leaveElement();
    if (context.hasError()) {
        delete element;
        return nullptr;
    }
    return element;
}

// One owned child element, absent (null) or present.
template <typename T> class xmlBChild {
public:
    T* get() const { return item_.get(); }
    explicit operator bool() const { return item_ != nullptr; }
    // Setter semantics: replaces (and deletes) the child without linking the new one.
    void reset(T* element) { item_.reset(element); }
    // Parses the child when its start tag comes next (a required one must come) from a new element
    // made by create(), keeps it and links it under owner. False when the tag did not come.
    template <typename Create>
    bool read(xmlBBase* owner, xmlBContext& context, const char* tag, xmlBOccurs occurs, Create create)
    {
        if (!xmlMatchChild(context, tag, occurs))
            return false;
        parse(owner, context, create);
        return true;
    }
    // As read, once the child's start tag was consumed.
    template <typename Create> void parse(xmlBBase* owner, xmlBContext& context, Create create)
    {
        item_.reset(xmlParseElement(create(), context));
        owner->addChild(item_.get());
    }
    // The child, when present, under the tags given (its own when none are).
    void write(xmlBBuffer& buffer, const char* startTag = nullptr, const char* endTag = nullptr) const
    {
        if (item_)
            item_->write(buffer, startTag, endTag, 0);
    }
    // Hands a deep copy of a present child to the target's setter.
    template <typename Set> void cloneTo(Set set) const
    {
        if (item_)
            set(xmlCloneChild(item_.get()));
    }
    void cloneTo(xmlBChild<T>& target) const
    {
        if (item_)
            target.reset(xmlCloneChild(item_.get()));
    }

private:
    std::unique_ptr<T> item_;
};

// Owned list of children, absent (count 0) until the first element is appended.
template <typename T> class xmlBList {
public:
    void add(xmlBBase* owner, T* element)
    {
        if (!element)
            return;
        items_.emplace_back(element);
        owner->addChild(element);
    }
    // Parses every element named tag that comes next, each a new one made by create().
    template <typename Create>
    void readEach(xmlBBase* owner, xmlBContext& context, const char* tag, Create create)
    {
        while (context.matchTag(tag))
            add(owner, xmlParseElement(create(), context));
    }
    // Appends deep copies of every item, in order, to a target list.
    void cloneTo(xmlBBase* owner, xmlBList<T>& target) const
    {
        for (const auto& item : items_)
            target.add(owner, xmlCloneChild(item.get()));
    }
    int count() const { return static_cast<int>(items_.size()); }
    T* at(int index) const
    {
        return items_.empty() ? nullptr : items_[static_cast<std::size_t>(index)].get();
    }
    void writeAll(xmlBBuffer& buffer) const
    {
        for (const auto& item : items_)
            writeXmlElementChain(item.get(), buffer, nullptr, nullptr, 0);
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// Character data of an element up to the next markup (or the delimiter, when not 0), as both acceptors
// read it: white-space mode 0 keeps the text, 1 turns tabs and line breaks into blanks, 2 also collapses
// runs of blanks and trims both ends; a blank from an entity always stays. A text longer than a positive
// maximum is the error "Maximum length exceeded". Null when there is no text.
std::optional<std::string> xmlReadCharData(xmlBContext& context, int maximumLength, int whiteSpaceMode,
                                           char delimiter = 0);

// A list that needs one or more elements.
void xmlRequireRepetition(xmlBContext& context, int count);

// The target of a deep clone: the given one, or a new element; links cleared.
template <typename T> T* xmlCloneTarget(xmlBBase* target, const char* className)
{
    T* t = target ? static_cast<T*>(target) : new (std::nothrow) T;
    if (!t) {
        std::fputs("Warning!!! Cannot allocate an instance of ", stdout);
        std::fputs(className, stdout);
        std::fputs("\n", stdout);
        return nullptr;
    }
    t->xmlBBase::deepClone(t);
    return t;
}
