// Reading and composing the tag lines of an object's note.
#include "userdb/ObjectNoteTags.h"

#include <array>

namespace {

// The value after `tag`, up to the next line end; npos for `end` when the tag is absent.
std::string TagValue(const std::string& note, const char* tag, std::size_t& end)
{
    const std::size_t at = note.find(tag);
    if (at == std::string::npos) {
        end = std::string::npos;
        return {};
    }
    // Tags are four characters long. In "{FR}Oslo\r\nHello" the value runs from 4 to 8 and the
    // free text starts at 10.
    const std::size_t start = at + 4;
    std::size_t stop = note.find_first_of("\r\n", start);
    if (stop == std::string::npos)
        stop = note.size();
    // The free text starts after the CR LF (or the lone line-end character) of the tag's line.
    end = stop;
    // At most one CR and one LF are skipped, so a blank line at the start of the free text
    // survives.
    if (end < note.size() && note[end] == '\r')
        ++end;
    if (end < note.size() && note[end] == '\n')
        ++end;
    return note.substr(start, stop - start);
}

} // namespace

ObjectNoteParts ParseObjectNote(const std::string& note, bool routeTags)
{
    ObjectNoteParts parts;
    std::size_t textStart = 0;
    bool found = false;
    auto take = [&](const char* tag, std::string& into) {
        std::size_t end = 0;
        into = TagValue(note, tag, end);
        // Keeps the furthest line end seen, so the tags may stand in any order in the note.
        if (end != std::string::npos && (!found || end > textStart)) {
            textStart = end;
            found = true;
        }
    };
    if (routeTags) {
        const std::array<std::pair<const char*, std::string*>, 5> tags = {{{"{FR}", &parts.from},
                                                                           {"{TO}", &parts.to},
                                                                           {"{OW}", &parts.owner},
                                                                           {"{TG}", &parts.tag},
                                                                           {"{SW}", &parts.sw}}};
        for (const auto& [tag, into] : tags)
            take(tag, *into);
    }
    take("{IM}", parts.picture);
    // A note without tags is free text from its first character.
    parts.text = found ? note.substr(textStart) : note;
    return parts;
}

std::string ComposeObjectNote(const ObjectNoteParts& parts, bool routeTags)
{
    std::string note;
    // An empty value writes no line, and ParseObjectNote reads an absent tag as empty, so the two
    // agree. A value must not contain a line break: the part after it would be read back outside
    // the tag.
    auto line = [&note](const char* tag, const std::string& value) {
        if (!value.empty())
            note += tag + value + "\r\n";
    };
    if (routeTags) {
        line("{FR}", parts.from);
        line("{TO}", parts.to);
        line("{OW}", parts.owner);
        line("{TG}", parts.tag);
        line("{SW}", parts.sw);
    }
    line("{IM}", parts.picture);
    return note + parts.text;
}

bool TakeBracketedPicture(ObjectNoteParts& parts)
{
    if (!parts.picture.empty() || parts.text.empty() || parts.text[0] != '<')
        return false;
    const std::size_t close = parts.text.find('>');
    // At least two characters must stand between the brackets: "<ab>" has its ">" at 3 and is
    // taken, "<a>" has it at 2 and is refused.
    if (close == std::string::npos || close < 3)
        return false;
    parts.picture = parts.text.substr(1, close - 1);
    // Only the bracket goes. A line end after it stays in the text.
    parts.text.erase(0, close + 1);
    return true;
}
