// CStrTok: a re-entrant, in-place tokenizer of mutable zero-terminated 8-bit texts.
#pragma once

// Splits the caller's text in place, like strtok but with its own state and options. The text
// stays owned by the caller and must remain alive and writable while tokens are taken; every token
// points into it. Between calls exactly one character of the text (the one after the last token)
// is replaced by a terminator; NextToken, SetText, SetPosition and Reset put it back. Destroying
// the tokenizer does not: call Reset first when the text must be whole again.
class CStrTok {
public:
    // A delimiter is returned as a token of its own.
    bool returnDelims = false;
    // Empty fields between two delimiters (and at either end) are returned as empty tokens.
    bool keepEmpty = false;
    // The delimiter argument is one whole string instead of a set of characters.
    bool stringDelim = false;

    CStrTok() = default;
    virtual ~CStrTok() = default;

    // Restores the previous text, takes `text` and returns its first token (null for a null text).
    char* SetText(char* text, const char* delims);

    // The next token, or null when the text is exhausted. Delimiters may change between calls;
    // a null delimiter argument counts as none. With stringDelim, an empty delimiter string makes
    // the rest of the text one token.
    char* NextToken(const char* delims);

    // Restores the cut character and continues scanning at pos (null ends the scan).
    void SetPosition(char* pos);

    // Restores the text; no further token comes until SetText or SetPosition.
    void Reset() { SetPosition(nullptr); }

    bool AtEnd() const { return position == nullptr; }

private:
    void RestoreCut();

    char* position = nullptr; // where the next scan starts; null when exhausted
    char cutChar = 0;         // the character replaced by a terminator at position; 0 when none
};
