/*
 * Maps the transport configuration document onto the members of WeatherDLConfig, driven by tables
 * of field IDs and member pointers. WalkDocument goes over the parsed tree and hands the fields
 * the tables name, each with its row, to a visitor. LoadConfiguration parses the text, keeps the
 * tree in the config and copies field values into members; SaveConfiguration walks that kept tree,
 * writes the members back into it and turns it into text. A save therefore needs a tree from an
 * earlier parse, and what no row names stays in the tree as it was read.
 */
#include "weatherdl/WeatherConfigForm.h"

#include "weather/WeatherXmlParse.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <charconv>
#include <limits>

namespace {

using W = WeatherDLConfig;
using R = WeatherConfigRow;
using G = WeatherConfigGroup;

// The row builders set the kind and the one member pointer that goes with it, leaving the other
// two null. The visitors pick the pointer by the kind alone, so a row whose kind and pointer
// disagree would dereference a null member pointer.
constexpr R TextRow(const char* id, std::string W::*m)
{
    return {id, R::Text, m, nullptr, nullptr};
}
constexpr R FlagRow(const char* id, bool W::*m)
{
    return {id, R::Flag, nullptr, m, nullptr};
}
constexpr R CountRow(const char* id, int W::*m)
{
    return {id, R::Count, nullptr, nullptr, m};
}
constexpr R PositiveRow(const char* id, int W::*m)
{
    return {id, R::Positive, nullptr, nullptr, m};
}

// Shared by both forms.
const R kProxyRows[] = {TextRow("HTTPProxyServer", &W::HTTPProxyServer),
                        CountRow("HTTPProxyPort", &W::HTTPProxyPort),
                        PositiveRow("HTTPProxyAuthType", &W::HTTPProxyAuthType)};
const R kCredentialRows[] = {TextRow("HTTPProxyUser", &W::HTTPProxyUser),
                             TextRow("HTTPProxyPassword", &W::HTTPProxyPassword)};
const R kSmtpRows[] = {TextRow("ReplyToAddress", &W::ReplyToAddress),
                       TextRow("SMTPServerName", &W::SMTPServerName),
                       CountRow("SMTPServerPort", &W::SMTPServerPort),
                       TextRow("SMTPUserName", &W::SMTPUserName), TextRow("SMTPPassword", &W::SMTPPassword)};
const R kPop3Rows[] = {TextRow("POP3ServerName", &W::POP3ServerName),
                       CountRow("POP3ServerPort", &W::POP3ServerPort),
                       TextRow("POP3UserName", &W::POP3UserName), TextRow("POP3Password", &W::POP3Password)};

// Flat form (chart kits below 405).
const R kFlatTop[] = {PositiveRow("ProtocolType", &W::ProtocolType), PositiveRow("Host", &W::Host),
                      CountRow("Timeout", &W::Timeout), CountRow("AttachmentSize", &W::AttachmentSize)};
const R kFlatHttp[] = {FlagRow("HttpAutoSendReceive", &W::HttpAutoSendReceive),
                       FlagRow("EnableBreakRecovery", &W::EnableBreakRecovery),
                       CountRow("HTTPProxyType", &W::HTTPProxyType)};
const R kFlatMail[] = {FlagRow("SmtpAutoSendReceive", &W::SmtpAutoSendReceive),
                       CountRow("POP3CheckReplyInterval", &W::POP3CheckReplyInterval)};
const R kFlatFolder[] = {TextRow("SendPath", &W::SendPath), TextRow("ReceivePath", &W::ReceivePath),
                         FlagRow("FldRmAftDwnld", &W::FldRmAftDwnld)};
const R kFlatFile[] = {FlagRow("FileRmAftDwnld", &W::FileRmAftDwnld)};
// A group is found by its exact ID and walked by its shape. A new field needs just a row in the
// right table; a new nesting needs a shape and a case in WalkGroup.
const G kFlatGroups[] = {{"HTTPGroup", G::Http, kFlatHttp},
                         {"MAIL", G::Mail, kFlatMail},
                         {"Folder", G::Plain, kFlatFolder},
                         {"File", G::FirstFieldOnly, kFlatFile}};

// Grouped form (from 405).
const R kGroupedTop[] = {PositiveRow("ProtocolType", &W::ProtocolType)};
// HttpTimeout fills Timeout, the member the flat form reads from its top-level field of that name;
// the mail timeout has a member of its own here.
const R kGroupedHttp[] = {TextRow("HttpHost", &W::HttpHost),
                          CountRow("HttpTimeout", &W::Timeout),
                          FlagRow("HttpAutoSendReceive", &W::HttpAutoSendReceive),
                          FlagRow("EnableBreakRecovery", &W::EnableBreakRecovery),
                          CountRow("HttpCheckReplyInterval", &W::HttpCheckReplyInterval),
                          CountRow("HTTPProxyType", &W::HTTPProxyType)};
const R kGroupedMail[] = {TextRow("SmtpMailAddress", &W::SmtpMailAddress),
                          CountRow("SmtpTimeout", &W::SmtpTimeout),
                          FlagRow("SmtpAutoSendReceive", &W::SmtpAutoSendReceive),
                          CountRow("POP3CheckReplyInterval", &W::POP3CheckReplyInterval),
                          CountRow("SmtpAttachmentSize", &W::SmtpAttachmentSize)};
const R kGroupedMapi[] = {TextRow("MapiMailAddress", &W::MapiMailAddress),
                          CountRow("MapiAttachmentSize", &W::MapiAttachmentSize),
                          CountRow("MapiCheckReplyInterval", &W::MapiCheckReplyInterval)};
const R kGroupedFolder[] = {TextRow("SendPath", &W::SendPath), TextRow("ReceivePath", &W::ReceivePath),
                            CountRow("FolderAttachmentSize", &W::FolderAttachmentSize)};
const R kGroupedFile[] = {CountRow("FileAttachmentSize", &W::FileAttachmentSize)};
const G kGroupedGroups[] = {{"HTTPGroup", G::Http, kGroupedHttp},
                            {"SMTPPOP3Group", G::Mail, kGroupedMail},
                            {"MAPIGroup", G::Plain, kGroupedMapi},
                            {"FOLDERGroup", G::Plain, kGroupedFolder},
                            {"FILEGroup", G::FirstFieldOnly, kGroupedFile}};

// The form holds spans over the tables above, not copies, so the tables must live as long as the
// form does.
const WeatherConfigForm kFlatWeatherConfigForm{
    kFlatTop, kFlatGroups, "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"};
const WeatherConfigForm kGrouped{kGroupedTop, kGroupedGroups, ""};

// The comparison is exact and case-sensitive; a node without an ID matches nothing.
bool Is(const std::optional<std::string>& id, const char* want)
{
    return id && *id == want;
}

// Every field of the list whose ID a row names; a failure skips to the next field.
template <typename Node, typename Visit>
void WalkFields(const Node& node, std::span<const R> rows, Visit& visit)
{
    // The try sits inside the loop so that one bad field costs only itself. Repeated IDs are all
    // visited: on loading the last acceptable value stays, on saving each of them gets the
    // member's value.
    for (int i = 0; i < node.getFieldCount(); ++i) {
        try {
            // The pointer is not const although the node is, which lets the saver change fields
            // through the same walk the loader uses.
            Weather_Cfg_Field* field = node.getFieldAt(i);
            for (const R& row : rows)
                if (field && Is(field->ID, row.id))
                    visit(*field, row);
        } catch (...) {
        }
    }
}

// The first nested group when its ID is the one wanted.
const Weather_Cfg_Group* FirstNested(const Weather_Cfg_Group& group, const char* id)
{
    // Only the group at index 0 is looked at; a wanted group in second place is not found. The
    // count is tested first so that index 0 is not asked for in an empty group.
    if (group.getGroupCount() == 0)
        return nullptr;
    const Weather_Cfg_Group* first = group.getGroupAt(0);
    return first && Is(first->ID, id) ? first : nullptr;
}

template <typename Visit> void WalkGroup(const Weather_Cfg_Group& group, const G& rule, Visit& visit)
{
    switch (rule.shape) {
    case G::Plain:
        WalkFields(group, rule.rows, visit);
        break;
    case G::Http:
        WalkFields(group, rule.rows, visit);
        // Credentials are looked for only inside a proxy group that was found. Without one, these
        // rows are not visited: a load leaves the defaults, a save writes nothing for them.
        if (const Weather_Cfg_Group* proxy = FirstNested(group, "HTTPProxy")) {
            WalkFields(*proxy, kProxyRows, visit);
            if (const Weather_Cfg_Group* credentials = FirstNested(*proxy, "HTTPProxyCredentials"))
                WalkFields(*credentials, kCredentialRows, visit);
        }
        break;
    case G::Mail:
        WalkFields(group, rule.rows, visit);
        // SMTP and POP3 may come in either order and among other groups, so all nested groups are
        // tried. The inner try keeps a failure in one from costing the other.
        for (int i = 0; i < group.getGroupCount(); ++i) {
            try {
                const Weather_Cfg_Group* nested = group.getGroupAt(i);
                if (!nested)
                    continue;
                if (Is(nested->ID, "SMTP"))
                    WalkFields(*nested, kSmtpRows, visit);
                else if (Is(nested->ID, "POP3"))
                    WalkFields(*nested, kPop3Rows, visit);
            } catch (...) {
            }
        }
        break;
    case G::FirstFieldOnly:
        // The field at index 0 must itself carry a known ID; a known field further back is not
        // looked for. A failure here is caught in WalkDocument, which goes on to the next group.
        if (group.getFieldCount() > 0)
            if (Weather_Cfg_Field* field = group.getFieldAt(0))
                for (const R& row : rule.rows)
                    if (Is(field->ID, row.id))
                        visit(*field, row);
        break;
    }
}

// The fields the form knows, in document order, each handed to visit with its row.
template <typename Visit>
void WalkDocument(const Weather_Cfg_Main& doc, const WeatherConfigForm& form, Visit visit)
{
    // The visitor is taken by value here but passed on by reference, so the whole walk works with
    // one object.
    WalkFields(doc, form.top, visit);
    for (int i = 0; i < doc.getGroupCount(); ++i) {
        try {
            const Weather_Cfg_Group* group = doc.getGroupAt(i);
            if (!group)
                continue;
            // Groups with an ID no rule names are passed over and stay untouched in the tree.
            for (const G& rule : form.groups)
                if (Is(group->ID, rule.id))
                    WalkGroup(*group, rule, visit);
        } catch (...) {
        }
    }
}

} // namespace

const WeatherConfigForm& FlatConfigForm()
{
    return kFlatWeatherConfigForm;
}

const WeatherConfigForm& GroupedConfigForm()
{
    return kGrouped;
}

int ConfigInteger(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus, so one leading plus is stepped over: "+25"
    // gives 25. In "+-5" the plus stays, which makes the conversion fail instead of yielding -5.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be the number: "12a" stops before the end, " 5" does not start, and
    // "3000000000" overflows an int, so each gives -1. Negative numbers do convert, "-5" to -5, so
    // a result below zero is no sure sign of bad text.
    if (first == last || error != std::errc() || end != last)
        return -1;
    return value;
}

std::unique_ptr<Weather_Cfg_Main> ParseConfigurationText(const std::string& text)
{
    return ParseWeatherXml(text, &WeatherxmlAcceptor_::parseWeather_Cfg_Main);
}

bool LoadConfiguration(WeatherDLConfig& config, const std::string& text, const WeatherConfigForm& form)
{
    // Empty text is turned away before anything is cleared, so the settings and the kept document
    // survive it.
    if (text.empty())
        return false;
    try {
        // The old state goes before the parse. If the text cannot be parsed, the config is left
        // with defaults, no document and ConfigLoaded false, never with a mix of old and new
        // values.
        config.ConfigLoaded = false;
        config.ConfigDocument.reset();
        config.SetDefaults();
        config.ConfigDocument = ParseConfigurationText(text);
        if (!config.ConfigDocument)
            return false;
        WalkDocument(*config.ConfigDocument, form, [&config](const Weather_Cfg_Field& field, const R& row) {
            // A field without a value leaves the member at the default set above.
            if (!field.value)
                return;
            const std::string& value = *field.value;
            switch (row.kind) {
            case R::Text:
                config.*row.text = value;
                break;
            case R::Flag:
                // Only the exact text "true" switches a flag on; "TRUE" or "1" switches it off,
                // even where the default is on.
                config.*row.flag = value == "true";
                break;
            case R::Count:
            case R::Positive: {
                const int n = ConfigInteger(value);
                // A number outside the row's range leaves the default. "0" is taken for
                // HTTPProxyPort, a Count, but for ProtocolType, a Positive, it is refused and the
                // default 1 stays. The -1 for unreadable text fails both tests.
                if (row.kind == R::Count ? n >= 0 : n > 0)
                    config.*row.number = n;
                break;
            }
            }
        });
        // Set once the walk is over, even if no field was recognised: it says that a document was
        // parsed, not that it held settings.
        config.ConfigLoaded = true;
        return true;
    } catch (...) {
        return false;
    }
}

bool SaveConfiguration(WeatherDLConfig& config, std::string& text, const WeatherConfigForm& form)
{
    if (!config.ConfigDocument)
        return false;
    Weather_Cfg_Main& doc = *config.ConfigDocument;
    try {
        doc.setXmlHeader(std::string(form.prolog));
    } catch (...) {
        return false;
    }
    // Only fields already in the tree are written, and none is added: a member whose field the
    // document lacks is not saved. Numbers go out as they stand, without the loader's range tests.
    WalkDocument(doc, form, [&config](Weather_Cfg_Field& field, const R& row) {
        switch (row.kind) {
        case R::Text:
            field.setValue(config.*row.text);
            break;
        case R::Flag:
            field.setValue(std::string(config.*row.flag ? "true" : "false"));
            break;
        case R::Count:
        case R::Positive:
            field.setValue(std::to_string(config.*row.number));
            break;
        }
    });
    try {
        std::string out;
        {
            // The text is copied out by its length while the buffer still exists; the block ends
            // the buffer's life before the text is reworked.
            xmlBStringBuffer buffer;
            doc.write(buffer, nullptr, nullptr, 0);
            out.assign(buffer.data(), static_cast<std::size_t>(buffer.length()));
        }
        // Attribute values keep their own line breaks and markup characters.
        text = out;
        // The order of the three steps matters. Once CR LF pairs are gone, a field's opening and
        // closing tags stand side by side, so the next step can shorten value="1"></field> to
        // value="1"/>. Line breaks are put in last, on the joined text. After each step text takes
        // the result, so a later failure returns false with the last finished step in it.
        out = xmlReplaceOutsideValues(out, "\r\n", "");
        text = out;
        out = xmlReplaceOutsideValues(out, "\"></field>", "\"/>");
        text = out;
        out = xmlBreakLinesAfterTags(out);
        text = out;
        return true;
    } catch (...) {
        return false;
    }
}
