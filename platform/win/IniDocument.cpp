// The text of a Windows ini file as sections of lines.
#include "platform/win/IniDocument.h"

#include "platform/win/AtomicFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

namespace {

// Changes ASCII letters only and ignores the locale, so bytes from 0x80 up must match exactly:
// \xC9 and \xE9 stay different names.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The raw text is always kept, for writing back; a key is set only for an entry. "  Boat_Width =
// 18  " gives the key "Boat_Width" and the value " 18  ", whose blanks are left to the reader of
// the value.
IniDocument::Line ParseLine(std::string_view raw)
{
    IniDocument::Line line;
    line.raw = std::string(raw);
    const std::string_view t = TrimBlanks(raw);
    if (t.empty() || t[0] == ';')
        return line;
    // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const std::size_t eq = raw.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.key = std::string(TrimBlanks(raw.substr(0, eq)));
    line.value = std::string(raw.substr(eq + 1));
    return line;
}

std::string MakeRaw(std::string_view key, std::string_view value)
{
    std::string raw(key);
    raw += '=';
    raw += value;
    return raw;
}

// Serialises whole edits. It is separate from the cache mutex because EditIniFile holds it while
// loading, and loading locks the cache; std::mutex cannot be locked twice by one thread. The order
// is this one first, then the cache's.
std::mutex& EditMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

IniDocument::Line IniDocument::MakeEntry(std::string_view key, std::string_view value)
{
    Line line;
    line.key = std::string(TrimBlanks(key));
    line.value = std::string(value);
    line.raw = MakeRaw(line.key, value);
    return line;
}

IniDocument IniDocument::Parse(std::string_view bytes)
{
    IniDocument doc;
    // A byte order mark would hide the '[' of a header on the first line. It is remembered so that
    // Serialize can put it back.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        doc.bom_ = true;
        bytes.remove_prefix(3);
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        // The last line may lack its line end and is still taken.
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(pos, end - pos);
        // Only one '\r' is dropped, so CRLF and LF files parse alike.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = next;

        const std::string_view t = TrimBlanks(raw);
        // The last ']' closes the name: "[a]b] x" is section "a]b", and the rest survives in
        // headerRaw. As t[0] is '[', `close` is at least 1, so "[]" gives an empty name and the
        // subtraction below cannot wrap.
        const std::size_t close = t.rfind(']');
        if (!t.empty() && t[0] == '[' && close != std::string_view::npos) {
            Section s;
            s.name = std::string(TrimBlanks(t.substr(1, close - 1)));
            s.headerRaw = std::string(raw);
            doc.sections_.push_back(std::move(s));
            continue;
        }
        Line line = ParseLine(raw);
        if (doc.sections_.empty()) {
            // Without a key the line is never found as a setting, but its raw text is still
            // written back.
            line.key.clear(); // entries before any section belong to none
            doc.preamble_.push_back(std::move(line));
        } else {
            doc.sections_.back().lines.push_back(std::move(line));
        }
    }
    return doc;
}

// Writes from the raw texts alone, so a change to a value must update `raw` too or it is lost.
// Untouched lines keep their spacing; each line ends in CRLF, even one that had LF or no line end
// before.
std::string IniDocument::Serialize() const
{
    std::string out;
    if (bom_)
        out += "\xEF\xBB\xBF";
    for (const Line& l : preamble_) {
        out += l.raw;
        out += "\r\n";
    }
    for (const Section& s : sections_) {
        out += s.headerRaw;
        out += "\r\n";
        for (const Line& l : s.lines) {
            out += l.raw;
            out += "\r\n";
        }
    }
    return out;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_) {
        bool seen = false;
        for (const std::string& n : names)
            seen = seen || EqualsNoCase(n, s.name);
        if (!seen)
            names.push_back(s.name);
    }
    return names;
}

// Returns the first section of the name, which makes it the one that reads, SetValue and DeleteKey
// work on; later sections of that name are only carried along.
const IniDocument::Section* IniDocument::FindSection(std::string_view name) const
{
    name = TrimBlanks(name);
    for (const Section& s : sections_) {
        if (EqualsNoCase(s.name, name))
            return &s;
    }
    return nullptr;
}

IniDocument::Section* IniDocument::FindSection(std::string_view name)
{
    // Casting const away is allowed here because this overload runs only on a non-const document.
    return const_cast<Section*>(static_cast<const IniDocument*>(this)->FindSection(name));
}

// Returns pointers into the section's lines, valid only until the document is changed or
// destroyed. Of a repeated key only the first line is given, matching FindValue.
std::vector<const IniDocument::Line*> IniDocument::Entries(std::string_view section) const
{
    std::vector<const Line*> out;
    const Section* s = FindSection(section);
    if (!s)
        return out;
    for (const Line& l : s->lines) {
        if (!l.IsEntry())
            continue;
        bool seen = false;
        for (const Line* o : out)
            seen = seen || EqualsNoCase(o->key, l.key);
        if (!seen)
            out.push_back(&l);
    }
    return out;
}

// Null means there is no such entry, while "empty=" gives a pointer to an empty string; callers
// need the difference to decide on a default. The pointer ends with the next change of the
// document.
const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    key = TrimBlanks(key);
    for (const Line& l : s->lines) {
        if (l.IsEntry() && EqualsNoCase(l.key, key))
            return &l.value;
    }
    return nullptr;
}

// Adding to the vector may move all sections, so pointers and references to sections obtained
// earlier must not be used afterwards.
IniDocument::Section& IniDocument::AddSection(std::string_view name)
{
    Section s;
    s.name = std::string(TrimBlanks(name));
    s.headerRaw = "[" + s.name + "]";
    sections_.push_back(std::move(s));
    return sections_.back();
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    key = TrimBlanks(key);
    Section* s = FindSection(section);
    if (!s)
        s = &AddSection(section);
    // Ends up just past the last entry. With entries at 0, 1 and 2 and a blank line at 3, the new
    // line goes in at 3, ahead of the blank; with no entries it goes in at 0.
    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < s->lines.size(); ++i) {
        Line& l = s->lines[i];
        if (!l.IsEntry())
            continue;
        // Only the first line of a repeated key is changed, as that is the one reads find. Its
        // spelling is kept from the file.
        if (EqualsNoCase(l.key, key)) {
            l.value = std::string(value);
            l.raw = MakeRaw(l.key, value);
            return;
        }
        insertAt = i + 1;
    }
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(insertAt), MakeEntry(key, value));
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    Section* s = FindSection(section);
    if (!s)
        return false;
    key = TrimBlanks(key);
    const auto before = s->lines.size();
    // Removes every line of the key, so a later duplicate cannot take over as the value. The
    // return value tells whether anything went.
    std::erase_if(s->lines, [&](const Line& l) { return l.IsEntry() && EqualsNoCase(l.key, key); });
    return s->lines.size() != before;
}

bool IniDocument::EraseSection(std::string_view name)
{
    name = TrimBlanks(name);
    const auto before = sections_.size();
    // Takes all sections of the name, unlike DeleteKey; leaving a second one would turn it into
    // the section that reads find.
    std::erase_if(sections_, [&](const Section& s) { return EqualsNoCase(s.name, name); });
    return sections_.size() != before;
}

namespace {

// What identifies one state of a file on disk.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

std::int64_t Nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::optional<FileStamp> StampOf(const QString& path)
{
    struct stat st {};
    // Any failure of stat gives no stamp, not just a missing file; the caller then finds out more
    // by trying to read.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// A file written this close to its reading may be written again within its time stamp's granularity without
// a new stamp; such a file is compared byte for byte until it is older. Any later write sets the modification
// time to its own, so a file whose modification time is older changes its stamp with every write.
constexpr std::int64_t kRacyNanoseconds = 2'000'000'000;

bool IsRacy(const FileStamp& stamp)
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // A file modified half a second ago is racy, one modified three seconds ago is not. A time in
    // the future gives a negative difference and so stays racy until the clock has passed it by
    // two seconds.
    return now - stamp.modified < kRacyNanoseconds;
}

// The result of one reading, refusals included, so an unchanged bad file is neither parsed nor
// reported again. The stamp decides whether it still holds; while racy, the bytes decide as well.
struct CachedFile {
    FileStamp stamp;
    IniLoad status = IniLoad::Ok;
    std::shared_ptr<const IniDocument> doc;
    std::string refusal;
    bool racy = false;
    std::string bytes; // kept while racy
};

// On reaching this number the whole cache is emptied. Documents already handed out live on through
// their shared pointers.
constexpr std::size_t kMaxCachedFiles = 64;

// Guards the cache, the required sections and the refusal reporter. Helpers that touch these
// expect the caller to hold it.
std::mutex& CacheMutex()
{
    static std::mutex m;
    return m;
}

std::map<QString, CachedFile>& Cache()
{
    static std::map<QString, CachedFile> cache;
    return cache;
}

// Stands in for a missing or refused file, so callers get a document and never a null pointer.
const std::shared_ptr<const IniDocument>& EmptyDocument()
{
    static const auto empty = std::make_shared<const IniDocument>();
    return empty;
}

std::string SizeRefusal(std::uint64_t size)
{
    return "the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxIniFileBytes) +
           " an ini file may have";
}

std::map<QString, std::vector<std::string>>& RequiredSections()
{
    static std::map<QString, std::vector<std::string>> required;
    return required;
}

IniRefusalReporter& RefusalReporter()
{
    static IniRefusalReporter reporter;
    return reporter;
}

// The first section the file's program always writes that the document lacks, or empty.
std::string MissingSection(const QString& path, const IniDocument& doc)
{
    // Looked up by file name in lower case without the folder, so one rule covers that name in
    // every folder.
    const auto found = RequiredSections().find(QFileInfo(path).fileName().toLower());
    if (found == RequiredSections().end())
        return {};
    for (const std::string& section : found->second)
        if (!doc.FindSection(section))
            return section;
    return {};
}

// Why a file of a name with required sections looks cut short, or empty. Every writer ends each line, so a
// whole file ends with a line end; a file only ending inside a line could be an operator's edit, and is taken
// when its sections are all there.
std::string CutShort(const QString& path, std::string_view bytes, const IniDocument& doc)
{
    if (RequiredSections().find(QFileInfo(path).fileName().toLower()) == RequiredSections().end())
        return {};
    if (bytes.empty())
        return "it is empty: it was cut short";
    if (bytes.back() == '\n')
        return {};
    const std::string section = MissingSection(path, doc);
    return section.empty() ? std::string()
                           : "it ends inside a line and has no section [" + section + "]: it was cut short";
}

// Why the bytes are not read as an ini file, or empty.
std::string RefusalOf(std::string_view bytes)
{
    if (bytes.size() > kMaxIniFileBytes)
        return SizeRefusal(bytes.size());
    std::size_t line = 1;
    for (std::size_t pos = 0; pos < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        // The length leaves out the '\n' but includes a '\r' before it.
        if (end - pos > kMaxIniLineBytes)
            return "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxIniLineBytes) +
                   " bytes";
        // Text has no control characters but tabs, line ends and an old end-of-file mark: anything else is
        // damage (or no ini file at all), whose lines would be taken as empty settings without a word.
        for (std::size_t i = pos; i < end; ++i) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // every accented letter would count as a control character.
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x20 && c != '\t' && c != '\r' && c != 0x1a) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", c);
                return "line " + std::to_string(line) + " holds the control character " + code +
                       ": it is not a text file";
            }
        }
        pos = end + 1;
    }
    return {};
}

// Runs with the cache mutex held, so the reporter must not call back into functions that lock it,
// such as IniRefusal, or the thread would wait for itself.
void Refuse(CachedFile& entry, const QString& path, std::string refusal)
{
    entry.status = IniLoad::Failed;
    entry.doc = EmptyDocument();
    entry.refusal = std::move(refusal);
    qWarning().noquote() << "<Ini>" << QDir::toNativeSeparators(path)
                         << "is not read:" << QString::fromStdString(entry.refusal);
    if (RefusalReporter())
        RefusalReporter()(path, entry.refusal);
}

// The caller must have set `entry.stamp` already, since whether the bytes are kept depends on it.
// The parsed document owns its strings, so `bytes` can be moved away afterwards.
void Fill(CachedFile& entry, const QString& path, std::string bytes)
{
    std::string refusal = RefusalOf(bytes);
    if (refusal.empty()) {
        auto doc = std::make_shared<const IniDocument>(IniDocument::Parse(bytes));
        if (std::string cut = CutShort(path, bytes, *doc); !cut.empty())
            refusal = std::move(cut);
        else {
            entry.status = IniLoad::Ok;
            entry.doc = std::move(doc);
            entry.refusal.clear();
        }
    }
    if (!refusal.empty())
        Refuse(entry, path, std::move(refusal));
    entry.racy = IsRacy(entry.stamp);
    entry.bytes = entry.racy ? std::move(bytes) : std::string();
}

// A file over the bound is refused by its size, without reading it.
void FillOversized(CachedFile& entry, const QString& path)
{
    Refuse(entry, path, SizeRefusal(static_cast<std::uint64_t>(entry.stamp.size)));
    entry.racy = false;
    entry.bytes.clear();
}

} // namespace

// Tries the cheapest way first: an old enough entry with an equal stamp is returned without
// opening the file. Otherwise the file is refused by size or read, and parsed only if its stamp or
// bytes differ from the cached ones. The cache stays locked throughout, so two threads do not load
// one file twice.
std::shared_ptr<const IniDocument> SharedIniDocument(const QString& path, IniLoad* status)
{
    std::lock_guard lock(CacheMutex());
    auto& cache = Cache();
    const std::optional<FileStamp> stamp = StampOf(path);
    auto found = cache.find(path);
    if (found != cache.end() && stamp && found->second.stamp == *stamp && !found->second.racy) {
        if (status)
            *status = found->second.status;
        return found->second.doc;
    }
    if (stamp && static_cast<std::uint64_t>(stamp->size) > kMaxIniFileBytes) {
        if (found == cache.end()) {
            if (cache.size() >= kMaxCachedFiles)
                cache.clear();
            found = cache.emplace(path, CachedFile{}).first;
        }
        found->second.stamp = *stamp;
        FillOversized(found->second, path);
        if (status)
            *status = IniLoad::Failed;
        return found->second.doc;
    }
    std::string bytes;
    // Bounded, so a file grown since its stamp is refused without being read whole.
    const FileReadStatus read = ReadFileBytes(path, bytes, kMaxIniFileBytes + 1);
    // Taken after the read. A write in between carries a fresh modification time, so the entry
    // becomes racy and the next call compares the bytes instead of relying on the stamp.
    const std::optional<FileStamp> after = StampOf(path);
    if (read != FileReadStatus::Ok || !after) {
        // Drops the old entry, so content of a file that is gone or unreadable is not served
        // later.
        if (found != cache.end())
            cache.erase(found);
        if (status)
            *status = read == FileReadStatus::Missing ? IniLoad::Missing : IniLoad::Failed;
        return EmptyDocument();
    }
    if (found != cache.end() && found->second.racy && found->second.stamp == *after &&
        found->second.bytes == bytes) {
        // Unchanged: checked once more, and trusted by its stamp once it is old enough.
        found->second.racy = IsRacy(*after);
        if (!found->second.racy)
            found->second.bytes.clear();
    } else {
        if (found == cache.end()) {
            if (cache.size() >= kMaxCachedFiles)
                cache.clear();
            found = cache.emplace(path, CachedFile{}).first;
        }
        // Must come before Fill, which judges from the stamp whether the entry is racy.
        found->second.stamp = *after;
        Fill(found->second, path, std::move(bytes));
    }
    if (status)
        *status = found->second.status;
    return found->second.doc;
}

IniDocument LoadIniDocument(const QString& path, IniLoad* status)
{
    // Copies the document, so the caller can change it without touching the cached one that others
    // share.
    return *SharedIniDocument(path, status);
}

std::string IniRefusal(const QString& path)
{
    // Brings the cache entry up to date first. It takes the lock itself and so has to finish
    // before the next line. A missing file has no entry and gives an empty text.
    SharedIniDocument(path);
    std::lock_guard lock(CacheMutex());
    const auto found = Cache().find(path);
    return found == Cache().end() ? std::string() : found->second.refusal;
}

void RequireIniSections(const QString& fileName, std::vector<std::string> sections)
{
    std::lock_guard lock(CacheMutex());
    RequiredSections()[fileName.toLower()] = std::move(sections);
    // Documents already accepted were judged without the new rule, so all are read again.
    Cache().clear();
}

void SetIniRefusalReporter(IniRefusalReporter reporter)
{
    std::lock_guard lock(CacheMutex());
    RefusalReporter() = std::move(reporter);
}

// The edit mutex covers load, change and write together; otherwise two threads could start from
// the same text and the later write would undo the earlier. `edit` must not call this function
// itself, as the mutex is already held.
bool EditIniFile(const QString& path, const std::function<bool(IniDocument&)>& edit)
{
    std::lock_guard lock(EditMutex());
    IniLoad status = IniLoad::Ok;
    // A missing file arrives as an empty document, so an edit that sets something creates the
    // file.
    IniDocument doc = LoadIniDocument(path, &status);
    if (status == IniLoad::Failed)
        return false; // never replace a file we could not read
    // False from `edit` means nothing to save; the file is left untouched and the call counts as a
    // success.
    if (!edit(doc))
        return true;
    const bool written = WriteFileAtomically(path, doc.Serialize());
    std::lock_guard cacheLock(CacheMutex());
    // Forgets the entry whether or not the write succeeded, so the next read takes what is really
    // on disk.
    Cache().erase(path);
    return written;
}
