// cText: growable 8-bit text, its tokenizer, the case-folding table and the path helpers.
#include "common/cText.h"

#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {
// The UTF-16 character of every Windows-1252 byte, from the platform's conversion.
const std::array<char16_t, 256>& WideOfBytes()
{
    // A static local is built once, on first use, and C++ makes that initialization thread-safe.
    static const std::array<char16_t, 256> table = [] {
        // Converting the 256 byte values in order puts the character of byte b at index b. This
        // relies on the conversion giving one UTF-16 unit per byte, the zero byte included.
        std::string all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[static_cast<size_t>(b)] = static_cast<char>(b);
        const QString wide = FromCp1252(all);
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<size_t>(b)] = wide[b].unicode();
        return t;
    }();
    return table;
}

int AnsiOfWide(char16_t c)
{
    const auto& table = WideOfBytes();
    // Most characters below 256 have their own code as their byte, so they need no scan: U+00E9 is
    // byte 0xE9.
    if (c < 256 && table[c] == c)
        return c;
    // The scan can start at 0x80 because the bytes below it are ASCII and were settled above. The
    // euro sign U+20AC is found at byte 0x80; a character without a byte gives -1.
    for (int b = 0x80; b < 256; ++b)
        if (table[static_cast<size_t>(b)] == c)
            return b;
    return -1;
}

// Allocates with malloc because the owners release the copy with free. The source must not be
// null; the result is null when memory runs out.
char* DupString(const char* s)
{
    const size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p)
        std::memcpy(p, s, n);
    return p;
}

bool InSet(const char* set, char c)
{
    // strchr also finds the terminator of the set, so '\0' is ruled out first. A null set contains
    // nothing, which is how a text without quote characters works.
    return set && c != '\0' && std::strchr(set, c) != nullptr;
}

int Folded(char c)
{
    // Without the cast, bytes from 0x80 up would index below the table where char is signed.
    return cCaseFold[static_cast<unsigned char>(c)];
}

// Output length the formatter reserves for, walking the format and its arguments.
long long EstimateFormat(const char* f, va_list args)
{
    // Arguments must be taken in the same order and with the same sizes as the formatter takes
    // them, or later ones are misread. "%s=%d" with "ab" gives 2 + 1 + 32 = 35.
    long long total = 0;
    while (*f) {
        if (*f != '%') {
            ++total;
            ++f;
            continue;
        }
        ++f;
        if (*f == '%') {
            ++total;
            ++f;
            continue;
        }
        long long extra = 0;
        for (;; ++f) {
            // Leaves room for a prefix such as 0x.
            if (*f == '#')
                extra += 2;
            else if (*f != '-' && *f != '+' && *f != ' ' && *f != '0')
                break;
        }
        long long width = 0;
        if (*f == '*') {
            width = va_arg(args, int);
            // A negative width given through * means left alignment with the same width.
            if (width < 0)
                width = -width;
            ++f;
        } else {
            while (*f >= '0' && *f <= '9')
                width = width * 10 + (*f++ - '0');
        }
        // -1 stands for no precision, which differs from a bare dot: "%.s" has precision 0 and
        // prints nothing.
        long long precision = -1;
        if (*f == '.') {
            ++f;
            precision = 0;
            if (*f == '*') {
                precision = va_arg(args, int);
                ++f;
            } else {
                while (*f >= '0' && *f <= '9')
                    precision = precision * 10 + (*f++ - '0');
            }
        }
        bool shortSize = false, longSize = false, longDouble = false, wideSize = false;
        for (;; ++f) {
            // Letters may repeat, so "ll" sets longSize twice and "hh" sets shortSize twice.
            if (*f == 'h')
                shortSize = true;
            else if (*f == 'l')
                longSize = true;
            else if (*f == 'L')
                longDouble = true;
            else if (*f == 'z' || *f == 'j' || *f == 't' || *f == 'q')
                wideSize = true;
            else if (*f != 'F' && *f != 'N')
                break;
        }
        const long long wp = std::max<long long>(width + std::max<long long>(precision, 0), 0);
        const char conv = *f;
        // After a lone % at the end, f stays on the terminator so that the outer loop stops there.
        if (conv)
            ++f;
        switch (conv) {
        case 'c':
        case 'C':
            (void)va_arg(args, int);
            total += 2;
            break;
        case 's':
        case 'S': {
            long long len = 0;
            if (conv == 'S' || (longSize && !shortSize)) {
                if (const wchar_t* s = va_arg(args, const wchar_t*))
                    len = static_cast<long long>(std::wcslen(s));
            } else if (const char* s = va_arg(args, const char*)) {
                // With a precision the argument need not be terminated, so strnlen reads no
                // further than the precision allows.
                len = static_cast<long long>(precision >= 0 ? strnlen(s, static_cast<size_t>(precision))
                                                            : std::strlen(s));
            }
            len = std::max(len, width);
            if (precision >= 0)
                len = std::min(len, precision);
            total += len;
            break;
        }
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            // shortSize is not asked for here because char and short arguments arrive promoted to
            // int.
            if (longSize || wideSize)
                (void)va_arg(args, long long);
            else
                (void)va_arg(args, int);
            // A 64-bit value takes at most 22 octal digits, so 32 leaves room for a sign or
            // prefix; a larger width or precision raises the figure.
            total += std::max(32LL, wp);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (longDouble)
                (void)va_arg(args, long double);
            else
                (void)va_arg(args, double);
            // This is a guess, not a bound: 1e300 under "%f" needs 308 characters. Format notices
            // and makes a second pass.
            total += std::max(128LL, wp);
            break;
        case 'p':
            (void)va_arg(args, void*);
            total += std::max(32LL, wp);
            break;
        // Writes no output, but its pointer has to be consumed to keep the following arguments in
        // step.
        case 'n':
            (void)va_arg(args, void*);
            break;
        default:
            break;
        }
        total += extra;
    }
    return total;
}
} // namespace

// ---- construction and assignment ----

cText::cText(const char* text)
{
    Assign(text);
}

cText::cText(int value)
{
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    Assign(buf);
}

// Copies the text alone. Delimiters, quotes and scan position are not taken over, so a copy needs
// its own SetDelimiters before it is split.
cText::cText(const cText& other) : cObject()
{
    if (other.text_)
        Assign(other.text_, other.length_);
}

// Takes over the array and leaves the source empty but usable. The source keeps its delimiters,
// and the new text starts without them.
cText::cText(cText&& other) noexcept
    : cObject(), text_(other.text_), length_(other.length_), capacity_(other.capacity_)
{
    other.text_ = nullptr;
    other.length_ = 0;
    other.capacity_ = 0;
    other.scanPos_ = 0;
}

cText::cText(const char16_t* wide)
{
    if (!wide) {
        Assign(nullptr);
        return;
    }
    const std::string ansi = AnsiOf(std::u16string_view(wide));
    Assign(ansi.c_str(), static_cast<int>(ansi.size()));
}

// The buffers come from malloc and realloc, hence free rather than delete.
cText::~cText()
{
    std::free(text_);
    std::free(delimiters_);
    std::free(quotes_);
}

cText& cText::operator=(const cText& other)
{
    if (this != &other)
        Assign(other.text_, other.length_);
    return *this;
}

// Like the copy assignment, this replaces the text and keeps the delimiters and quotes of the left
// side.
cText& cText::operator=(cText&& other) noexcept
{
    if (this != &other) {
        std::free(text_);
        text_ = other.text_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        scanPos_ = 0;
        other.text_ = nullptr;
        other.length_ = 0;
        other.capacity_ = 0;
        other.scanPos_ = 0;
    }
    return *this;
}

cText& cText::operator=(const char* text)
{
    Assign(text);
    return *this;
}

// A negative n takes the whole string; otherwise at most n characters are taken, stopping early at
// a terminator. Null counts as an empty string. The scan position returns to 0, since it belonged
// to the old text.
void cText::Assign(const char* p, int n)
{
    if (!p)
        p = "";
    const size_t len = n < 0 ? std::strlen(p) : strnlen(p, static_cast<size_t>(n));
    // Length and terminator have to fit an int; a longer source leaves the old text in place.
    if (len >= static_cast<size_t>(INT_MAX))
        return;
    // The source may lie inside our own array, which growing would move.
    if (text_ && p >= text_ && p < text_ + capacity_) {
        const std::string copy(p, len);
        Assign(copy.c_str(), static_cast<int>(len));
        return;
    }
    if (!Reserve(static_cast<int>(len) + 1))
        return;
    std::memcpy(text_, p, len);
    text_[len] = '\0';
    length_ = static_cast<int>(len);
    scanPos_ = 0;
}

// Unlike Assign, adding to existing text leaves the scan position alone, so tokenizing can go on
// into the new part.
void cText::Append(const char* text)
{
    if (!text)
        return;
    if (!text_ || length_ == 0) {
        Assign(text);
        return;
    }
    const size_t add = std::strlen(text);
    if (add == 0)
        return;
    // The sum is formed in 64 bits, because in int it could overflow before the comparison.
    if (static_cast<long long>(add) + length_ + 1 > INT_MAX)
        return;
    if (text >= text_ && text < text_ + capacity_) {
        const std::string copy(text, add);
        Append(copy.c_str());
        return;
    }
    if (!Reserve(length_ + static_cast<int>(add) + 1))
        return;
    // The extra byte brings the terminator along.
    std::memcpy(text_ + length_, text, add + 1);
    length_ += static_cast<int>(add);
}

cText& cText::operator+=(const cText& other)
{
    if (other.text_) {
        if (this == &other) {
            const std::string copy = other.Str();
            Append(copy.c_str());
        } else {
            Append(other.text_);
        }
    }
    return *this;
}

void cText::AppendChar(char c)
{
    // A zero character would end the text early, so it is ignored.
    if (c == '\0' || length_ == INT_MAX - 1)
        return;
    if (!Reserve(length_ + 2))
        return;
    text_[length_++] = c;
    text_[length_] = '\0';
}

cText cText::Concat(const cText& a, const cText& b)
{
    cText out(a);
    out += b;
    return out;
}

cText cText::ConcatText(const cText& a, const char* b)
{
    cText out(a);
    out.Append(b);
    return out;
}

// Estimates the output length, formats into a separate buffer and then copies the result in. A
// null format or a formatting error leaves the text unchanged and returns its present length.
int cText::Format(const char* format, ...)
{
    if (!format)
        return length_;
    va_list args;
    va_start(args, format);
    va_list walk;
    // Reading arguments uses a va_list up, so the estimate and each formatting pass work on their
    // own copy while args stays at the first argument.
    va_copy(walk, args);
    const long long estimate = EstimateFormat(format, walk);
    va_end(walk);
    // Formatted aside first: the arguments may point into this text.
    std::vector<char> out(static_cast<size_t>(std::min<long long>(estimate, INT_MAX - 1)) + 1);
    va_list pass;
    va_copy(pass, args);
    int written = std::vsnprintf(out.data(), out.size(), format, pass);
    va_end(pass);
    // vsnprintf returns the length the full output needs even when it cut it short, so a result
    // that does not fit also tells the size for the second pass.
    if (written >= 0 && static_cast<size_t>(written) >= out.size()) {
        // The estimate fell short (a long floating-point value, a multibyte wide text): format again.
        out.assign(static_cast<size_t>(written) + 1, '\0');
        va_copy(pass, args);
        written = std::vsnprintf(out.data(), out.size(), format, pass);
        va_end(pass);
    }
    va_end(args);
    if (written < 0)
        return length_;
    const int need = static_cast<int>(std::max<size_t>(out.size(), static_cast<size_t>(written) + 1));
    if (!Reserve(need))
        return length_;
    std::memcpy(text_, out.data(), static_cast<size_t>(written) + 1);
    length_ = written;
    ClampScan();
    return length_;
}

// ---- buffer access ----

bool cText::ReserveExact(int n)
{
    if (n < 1)
        n = 1;
    // The array does not shrink here, and it grows to exactly the size asked for. Repeated
    // AppendChar calls therefore reallocate each time unless enough capacity was reserved
    // beforehand.
    if (text_ && capacity_ >= n)
        return true;
    // A failed realloc leaves the old block valid, so text_ is replaced only after the check.
    char* grown = static_cast<char*>(std::realloc(text_, static_cast<size_t>(n)));
    if (!grown)
        return false;
    // New bytes are zero (from the old length on, the old terminator included).
    const int from = text_ ? length_ : 0;
    std::memset(grown + from, 0, static_cast<size_t>(n - from));
    text_ = grown;
    capacity_ = n;
    return true;
}

bool cText::Reserve(int n)
{
    ReserveExact(n);
    return text_ != nullptr;
}

// The old content is overwritten with n spaces and the length is n at once. The caller writes into
// the array and then calls ReleaseBuffer to set the real length. INT_MAX is refused because n + 1
// would overflow.
char* cText::GetBuffer(int n)
{
    if (n < 0 || n == INT_MAX || !ReserveExact(n + 1))
        return nullptr;
    std::memset(text_, ' ', static_cast<size_t>(n));
    text_[n] = '\0';
    length_ = n;
    ClampScan();
    return text_;
}

// Takes the length from the first terminator. After GetBuffer(10), writing "abc" with its
// terminator gives 3; writing the three letters without one gives 10, as the spaces still follow.
int cText::ReleaseBuffer()
{
    if (!text_)
        return 0;
    // An outside writer may have filled the whole array: keep the last byte a terminator.
    length_ = static_cast<int>(strnlen(text_, static_cast<size_t>(capacity_ - 1)));
    text_[length_] = '\0';
    ClampScan();
    return length_;
}

void cText::ClampScan()
{
    // Keeps the scan position within the text after it became shorter; the tokenizer counts on
    // that.
    if (scanPos_ > length_)
        scanPos_ = length_;
}

// ---- queries and edits ----

int cText::Find(char c) const
{
    if (!text_ || length_ == 0 || c == '\0')
        return -1;
    const void* hit = std::memchr(text_, c, static_cast<size_t>(length_));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text_) : -1;
}

int cText::ReverseFind(char c) const
{
    if (!text_ || length_ == 0 || c == '\0')
        return -1;
    for (int i = length_ - 1; i >= 0; --i)
        if (text_[i] == c)
            return i;
    return -1;
}

void cText::Truncate(int position)
{
    if (!text_ || position < 0 || position > length_)
        return;
    text_[position] = '\0';
    length_ = position;
    ClampScan();
}

unsigned char cText::CharAt(int position) const
{
    if (!text_ || position < 0 || position >= length_)
        return 0;
    // Goes through unsigned char so that bytes from 0x80 up come back as 128 to 255, distinct from
    // the 0 for a bad position only by value.
    return static_cast<unsigned char>(text_[position]);
}

bool cText::EqualsNoCase(const char* other) const
{
    // A text without an array equals nothing, not even an empty string.
    return text_ && other && CompareNoCase(text_, other) == 0;
}

// Accepts digits and dots in whatever arrangement, but no sign or space; an empty text is not a
// number.
bool cText::IsNumber() const
{
    if (!text_ || length_ == 0)
        return false;
    for (int i = 0; i < length_; ++i)
        if (!((text_[i] >= '0' && text_[i] <= '9') || text_[i] == '.'))
            return false;
    return true;
}

int cText::ToInt() const
{
    if (!IsNumber())
        return 0;
    errno = 0;
    // Conversion stops at the first dot, so "2.5" gives 2. Signs were refused above, so only the
    // upper end needs a limit.
    const long v = std::strtol(text_, nullptr, 10);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

cText& cText::TrimLeft(char c)
{
    if (!text_ || c == '\0')
        return *this;
    int skip = 0;
    while (skip < length_ && text_[skip] == c)
        ++skip;
    if (skip > 0) {
        // The ranges overlap, which memmove allows; the added byte moves the terminator too.
        std::memmove(text_, text_ + skip, static_cast<size_t>(length_ - skip) + 1);
        length_ -= skip;
        ClampScan();
    }
    return *this;
}

cText& cText::TrimRight(char c)
{
    if (!text_ || c == '\0')
        return *this;
    while (length_ > 0 && text_[length_ - 1] == c)
        text_[--length_] = '\0';
    ClampScan();
    return *this;
}

// ---- tokenizer ----

void cText::SetDelimiters(const char* delimiters, const char* quotes)
{
    // An empty set leaves the old delimiters, quotes and scan position in force.
    if (!delimiters || !*delimiters)
        return;
    // The copy is made before the old set is freed, so the old one survives a failed allocation.
    char* d = DupString(delimiters);
    if (!d)
        return;
    std::free(delimiters_);
    delimiters_ = d;
    // Quotes change only when new ones are given; omitting them keeps those set earlier.
    if (quotes && *quotes) {
        if (char* q = DupString(quotes)) {
            std::free(quotes_);
            quotes_ = q;
        }
    }
    scanPos_ = 0;
}

// Returns the end of the next token and sets start; start equal to the end means none was found.
// Leading delimiters are skipped as a run, so empty fields yield no token.
int cText::NextToken(int position, int& start) const
{
    int pos = std::clamp(position, 0, length_);
    start = pos;
    if (!text_)
        return pos;
    while (pos < length_ && InSet(delimiters_, text_[pos]))
        ++pos;
    if (pos >= length_) {
        start = length_;
        return length_;
    }
    start = pos;
    bool inQuote = false;
    while (pos < length_) {
        const char c = text_[pos];
        // A quote character switches splitting off until the next one, and both stay in the token.
        // With comma and double quote set, a,"b,c",d splits into a, "b,c" and d. An unclosed quote
        // runs to the end.
        if (InSet(quotes_, c))
            inQuote = !inQuote;
        else if (!inQuote && InSet(delimiters_, c))
            break;
        ++pos;
    }
    return pos;
}

// Counts from the start of the text whatever the scan position is, and does not move it, so it can
// be called between GetToken calls.
int cText::CountTokens() const
{
    if (!text_ || length_ == 0 || !delimiters_ || !*delimiters_)
        return 0;
    int count = 0;
    int pos = 0;
    while (pos < length_) {
        int start;
        const int end = NextToken(pos, start);
        if (end > start)
            ++count;
        if (end <= pos)
            break;
        pos = end;
    }
    return count;
}

// Returns the nth token after the scan position and moves past it. For "a,b,c" split at commas,
// GetToken(1) gives a, then GetToken(2) gives c, and a further call gives an empty text. Zero
// returns the text before the scan position without moving it.
cText cText::GetToken(int n)
{
    if (n == 0) {
        cText before;
        before.Assign(Text(), scanPos_);
        return before;
    }
    cText token;
    if (n < 0 || !text_)
        return token;
    int start = scanPos_;
    int end = scanPos_;
    for (int i = 0; i < n; ++i) {
        end = NextToken(end, start);
        // With fewer than n tokens left the result is empty, not the last token found, and the
        // scan position ends up at the end.
        if (start == end)
            break;
    }
    if (end > start)
        token.Assign(text_ + start, end - start);
    scanPos_ = end;
    return token;
}

// ---- code page ----

std::u16string cText::ToWide() const
{
    return WideOf(std::string_view(Text(), static_cast<size_t>(length_)));
}

std::u16string cText::WideOf(std::string_view ansi)
{
    const QString wide = FromCp1252(ansi);
    // The cast changes only the pointer type of the 16-bit units; they are copied before the
    // QString goes away.
    return std::u16string(reinterpret_cast<const char16_t*>(wide.utf16()), static_cast<size_t>(wide.size()));
}

int cText::AnsiCharOf(char16_t c)
{
    return AnsiOfWide(c);
}

std::string cText::AnsiOf(std::u16string_view wide)
{
    // A cText ends at its first zero character, so whatever follows one in the source is cut
    // before conversion.
    const size_t end = wide.find(u'\0');
    if (end != std::u16string_view::npos)
        wide = wide.substr(0, end);
    return ToCp1252(QStringView(wide.data(), static_cast<qsizetype>(wide.size())));
}

// ---- free functions ----

int CompareNoCase(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (;; ++a, ++b) {
        const int fa = Folded(*a);
        const int fb = Folded(*b);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        // Testing for the end after the comparison is enough: equal folded characters with a at
        // its terminator mean b has ended too, provided no other character folds to the same
        // value.
        if (*a == '\0')
            return 0;
    }
}

// A result of 0 for a positive n means that both texts have at least n characters and these match;
// CompareWordNoCase relies on it when it reads b[n].
int CompareNoCaseN(const char* a, const char* b, int n)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (int i = 0; i < n; ++i) {
        if (a[i] == '\0')
            return -1;
        if (b[i] == '\0')
            return 1;
        const int fa = Folded(a[i]);
        const int fb = Folded(b[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return 0;
}

// Matches n characters of a against a whole word at the start of b. With "red" and n = 3, "Red
// apple" gives 0 and "redder" gives 1, because a d follows. With '\0' as term the end of b also
// closes the word.
int CompareWordNoCase(const char* a, const char* b, int n, char term)
{
    if (n == 0)
        return 0;
    const int r = CompareNoCaseN(a, b, n);
    if (r != 0)
        return r;
    const char next = b[n]; // b has at least n characters: they all matched
    return next == ' ' || next == term ? 0 : 1;
}

// An empty string counts as digits; SearchText turns it away before asking.
bool IsDigits(const char* s)
{
    if (!s)
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

cText FolderOf(const char* path, const char* name)
{
    cText out;
    if (!path)
        return out;
    const char* back = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    // Both pointers lie in the same string, so the greater one is the later separator when a path
    // mixes the two kinds.
    const char* sep = back && slash ? std::max(back, slash) : (back ? back : slash);
    if (!sep)
        return out;
    // The separator is kept, so "dir/sub/a.txt" with "b.txt" gives "dir/sub/b.txt". A null name
    // leaves the folder alone, as Append ignores it.
    out.Assign(path, static_cast<int>(sep - path) + 1);
    out.Append(name);
    return out;
}

cText ModuleFilePath(void* module, const char* name)
{
    // The files that lie beside the program on the original platform live in the program folder here.
    (void)module;
    const QString folder = ProgramFolderPath();
    // Without a known folder the bare name is returned.
    if (folder.isEmpty())
        return cText(name);
    // FolderOf cuts after the last separator, so the slash keeps the whole folder: "/opt/app"
    // gives "/opt/app/x.ini" and would give "/opt/x.ini" without it.
    const std::string path = ToCp1252(folder) + "/";
    return FolderOf(path.c_str(), name);
}
