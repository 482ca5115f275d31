// The tag lines at the head of an object's note ("{FR}", "{TO}", "{OW}", "{TG}", "{SW}", "{IM}") and the
// free text after them.
#pragma once

#include <string>

struct ObjectNoteParts {
    std::string from, to, owner, tag; // a route's own tags (its first waypoint's note)
    std::string sw;                   // kept and written back unchanged
    std::string picture;              // the linked picture file, empty when none
    std::string text;                 // the free text after the last tag line
};

// Splits a stored note. A route's first waypoint reads all six tags, any other note only {IM}. A tag's
// value runs to the next CR or LF; the free text starts after the line end of the last tag found.
ObjectNoteParts ParseObjectNote(const std::string& note, bool routeTags);

// The note to store: the route's tags that are not empty (routeTags only), {SW} when set, {IM} when a
// picture is linked, then the free text.
std::string ComposeObjectNote(const ObjectNoteParts& parts, bool routeTags);

// A free text that begins "<file>" (the ">" at position 3 or later) names a picture: the name is moved into
// parts.picture and the bracket cut from the text. False, nothing changed, when a picture is linked already
// or the text does not begin so.
bool TakeBracketedPicture(ObjectNoteParts& parts);
