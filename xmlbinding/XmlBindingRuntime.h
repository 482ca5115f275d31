// The runtime under the generated XML element classes: the element base, the output buffer, the parse
// context with its first-error record, and the number readers and writer both bindings share.
//
// Parsing runs on Qt's QXmlStreamReader, a maintained parser that checks well-formedness for us. It
// expands no external entities and caps internal entity expansion; on top of that the context refuses
// any document type declaration that declares entities, so no entity expansion attack gets past the
// prolog. The text is read as 8-bit (Latin-1) characters, so reader offsets are byte offsets and an
// encoding named in the XML declaration is not acted on: callers convert files to 8-bit text first.
// Attribute values are taken from the text itself, unchanged (no entity references decoded, no white
// space normalised), and an error is placed at the markup or text that caused it, so the text around the
// error points at the offending element.
#pragma once

#include <QXmlStreamReader>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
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

// Parse context: the text, the reader over it and the first error with the text around it.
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
    // The text position of the error an operation would record now: the start of the markup or text not
    // yet consumed, or where the reader stopped.
    int getPos() const { return position_; }
    void setPos(int position) { position_ = position; }

    // Element-level scanning over the reader. Comments, processing instructions and white space
    // between elements are skipped.
    // Consumes the start tag when the next item is an element named tag.
    bool matchTag(const char* tag);
    // As matchTag, but its absence is the error "String expected: <tag".
    bool requireTag(const char* tag);
    // The element's end tag must follow ("String expected: </tag>" otherwise).
    void requireEnd(const char* tag);
    // The name of the element whose start tag comes next, not consumed; empty when other markup comes.
    std::string nextStartName();
    // Character data up to the next markup (entities decoded); null when there is none.
    std::optional<std::string> readCharData();
    // One attribute of the start tag just consumed, as written in the text: its value unchanged and where
    // that value starts.
    struct RawAttribute {
        std::string name, value;
        int valueStart = 0;
    };
    // The attributes of the start tag just consumed, in their order, and that tag's start in the text.
    const std::vector<RawAttribute>& attributes() const { return attributes_; }
    int tagStart() const { return tagStart_; }
    // Nesting guard for the element parsers: false (with the error recorded) when too deep.
    bool enterElement();
    void leaveElement() { --depth_; }

private:
    void ensureReader();
    bool peek();
    void failFromReader();
    // The first character at or after from that is not white space.
    int skipBlanks(int from) const;
    // Where the tag the reader just took begins: its '<'.
    int markupStart() const;
    // Reads the attributes of the start tag at tagStart_ from the text; the position of its closing
    // '/' or '>'.
    int readRawAttributes();

    std::unique_ptr<QXmlStreamReader> reader_;
    std::string readerText_; // the text as the reader sees it
    bool pending_ = false;   // the reader's current token is not yet consumed
    std::vector<RawAttribute> attributes_;
    int tagStart_ = 0;
    int position_ = 0;
    int depth_ = 0;
    int errorPosition_ = -1;
    bool errorFlag_ = false;
    std::string errorText_;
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
// Element text with the five markup characters as entity references.
void writeXmlEscaped(xmlBBuffer& buffer, const std::string& text);

// Reads the declared attributes of the start tag just consumed, in declaration order; a number that is
// not all digits, or a fixed value that differs, is an error. Required attributes that are absent are
// reported, the first in declaration order, by finish().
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
    // Records the error at the character of the value where a number ended.
    void failInValue(const xmlBContext::RawAttribute& a, std::size_t consumed, const std::string& message);

    xmlBContext& context_;
    const char* schema_;
    std::string missing_;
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

// Character data of an element, as both acceptors read it: white-space mode 0 keeps the text, 1 turns
// tabs and line breaks into blanks, 2 also collapses runs of blanks and trims both ends. A text longer
// than a positive maximum is the error "Maximum length exceeded". Null when there is no text.
std::optional<std::string> xmlReadCharData(xmlBContext& context, int maximumLength, int whiteSpaceMode);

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
