// Registry calls over the ini file "registry.ini" in the program folder.
#include "platform/win/Registry.h"
#include "platform/sys/Hex.h"

#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// Answers the Win32 registry calls from one ini document, in which a key is a section named by its
// full path and a value is an entry line. An open key is just a path with access rights in a
// handle table. The calls take the lock, turn the handle into a path and then work on the
// document: reads through the shared parsed copy, changes through EditRegistry, which writes the
// file before success is returned. Value names and data are encoded as one line of text when set
// and decoded again when read.
constexpr std::size_t kMaxKeyName = 255;
// Both limits count bytes without the NUL. The key limit holds for one path component, not for the
// whole path.
constexpr std::size_t kMaxValueName = 16383;

// Holds a path rather than a pointer to a section, so a handle survives reloads of the document.
// Whether the key still exists is tested when the handle is used.
struct OpenKey {
    std::string path;
    REGSAM access = 0;
};

// Guards the handle table and makes every call one step against the file.
std::mutex& RegistryMutex()
{
    // The mutex is not recursive: callbacks that run under it must not call the Reg functions that
    // lock it again.
    static std::mutex m;
    return m;
}

// To be touched only with RegistryMutex held.
std::map<std::uint32_t, OpenKey>& Handles()
{
    static std::map<std::uint32_t, OpenKey> handles;
    return handles;
}

// Keeps the low 32 bits, so a root constant that was sign-extended to 0xFFFFFFFF80000001 still
// equals 0x80000001.
std::uint32_t HandleId(HKEY key)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
}

// The names returned are the first component of the section names. Null means that the id has to
// be looked up in the handle table.
const char* RootName(std::uint32_t id)
{
    switch (id) {
    case 0x80000000u:
        return "HKEY_CLASSES_ROOT";
    case 0x80000001u:
        return "HKEY_CURRENT_USER";
    case 0x80000002u:
        return "HKEY_LOCAL_MACHINE";
    case 0x80000003u:
        return "HKEY_USERS";
    default:
        return nullptr;
    }
}

// Roots need no table entry and carry full access. `out` is a copy, so later changes to the table
// do not affect it; it stays untouched when the handle is unknown.
bool Resolve(HKEY key, OpenKey& out)
{
    const std::uint32_t id = HandleId(key);
    if (const char* root = RootName(id)) {
        out.path = root;
        out.access = KEY_ALL_ACCESS;
        return true;
    }
    const auto it = Handles().find(id);
    if (it == Handles().end())
        return false;
    out = it->second;
    return true;
}

// Ids run from 1 to 0x7FFFFFFF, so a handle is neither null nor one of the root constants.
HKEY NewHandle(std::string path, REGSAM access)
{
    static std::uint32_t next = 1;
    auto& handles = Handles();
    // After 0x7FFFFFFF the count starts again at 1 and steps over ids still open. Until then a
    // closed id is not given out again, so a stale handle is not mistaken for a newer key.
    while (next == 0 || next >= 0x80000000u || handles.count(next))
        next = (next == 0 || next >= 0x80000000u) ? 1 : next + 1;
    const std::uint32_t id = next++;
    handles[id] = OpenKey{std::move(path), access};
    return reinterpret_cast<HKEY>(std::uintptr_t{id});
}

// A path without a backslash is a bare root name. Roots exist without a section and cannot be
// deleted.
bool IsRootPath(std::string_view path)
{
    return path.find('\\') == std::string_view::npos;
}

// `base` followed by the components of `sub`; false for a malformed sub-key path.
bool JoinPath(const std::string& base, const char* sub, std::string& out)
{
    out = base;
    std::string_view rest = sub ? sub : "";
    // "Software\" means the same as "Software". A null `sub`, or one of backslashes only, names
    // `base` itself.
    while (!rest.empty() && rest.back() == '\\')
        rest.remove_suffix(1);
    if (rest.empty())
        return true;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = std::min(rest.find('\\', pos), rest.size());
        const std::string_view part = rest.substr(pos, end - pos);
        // A leading or doubled backslash gives an empty part and is refused. Blanks at either end
        // of a part are refused too, since section names are trimmed when the file is parsed and
        // the key might not be found again.
        if (part.empty() || part.size() > kMaxKeyName || TrimBlanks(part).size() != part.size())
            return false;
        // A control character such as a line break would split the section header. The unsigned
        // type keeps bytes from 0x80 up from comparing as negative, so they are allowed.
        for (unsigned char c : part) {
            if (c < 0x20 || c == 0x7F)
                return false;
        }
        out += '\\';
        out += part;
        if (end == rest.size())
            return true;
        pos = end + 1;
    }
}

// The section names below `path` start with `path` and a backslash.
bool IsBelow(std::string_view name, std::string_view path)
{
    // The backslash test keeps siblings apart: "HKEY_USERS\App\X" is below "HKEY_USERS\App", but
    // "HKEY_USERS\Apple" is not. The size test comes first so that the index stays within the
    // name.
    return name.size() > path.size() && name[path.size()] == '\\' &&
           EqualsNoCase(name.substr(0, path.size()), path);
}

// A key needs no section of its own: a lone section "HKEY_USERS\A\B" makes "HKEY_USERS\A" exist as
// well. Code that finds a key here must therefore still expect FindSection to give null.
bool KeyExists(const IniDocument& doc, std::string_view path)
{
    if (IsRootPath(path))
        return true;
    for (const auto& s : doc.Sections()) {
        if (EqualsNoCase(s.name, path) || IsBelow(s.name, path))
            return true;
    }
    return false;
}

// Changes ASCII letters only, whatever the locale, to agree with EqualsNoCase.
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return u;
}

// Gives the direct children only, each once, in the spelling met first. For the path
// "HKEY_USERS\A", the sections "HKEY_USERS\A\x\y" and "HKEY_USERS\A\X" give the single child "x".
std::vector<std::string> SubKeys(const IniDocument& doc, std::string_view path)
{
    std::vector<std::string> names;
    for (const auto& s : doc.Sections()) {
        if (!IsBelow(s.name, path))
            continue;
        std::string_view child = std::string_view(s.name).substr(path.size() + 1);
        child = child.substr(0, child.find('\\'));
        // A doubled backslash in a section name of the file leaves no child name.
        if (child.empty())
            continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return EqualsNoCase(n, child); });
        if (!seen)
            names.emplace_back(child);
    }
    // RegEnumKeyExA indexes into this order, so it depends on the names and not on where the
    // sections stand in the file.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    return names;
}

// ---- value names ----

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Writes a value name so that it survives as the key of an ini line and DecodeName gives it back.
// The empty name, the key's default value, becomes "@"; names that could be misread are put in
// quotes, for example a=b as "a\x3Db".
std::string EncodeName(std::string_view name)
{
    if (name.empty())
        return "@";
    // At the front, '@' and '"' would be decoded as something else, ';' starts a comment and '[' a
    // section header. Blanks at the ends would be lost because keys are trimmed.
    bool plain = name.front() != '@' && name.front() != '"' && name.front() != ';' && name.front() != '[' &&
                 TrimBlanks(name).size() == name.size();
    for (unsigned char c : name)
        plain = plain && c != '=' && !IsControl(c);
    if (plain)
        return std::string(name);
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '=' || IsControl(c)) {
            // '=' is escaped even inside the quotes, because the line is split at its first '='
            // without regard to quoting.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// Reverses EncodeName and takes unquoted keys as they stand. Nullopt marks a quoted key that is
// broken, and callers then pass over the line.
std::optional<std::string> DecodeName(std::string_view key)
{
    if (key == "@")
        return std::string();
    if (key.empty() || key.front() != '"')
        return std::string(key);
    if (key.size() < 2 || key.back() != '"')
        return std::nullopt;
    key = key.substr(1, key.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] != '\\') {
            out += key[i];
            continue;
        }
        // A lone backslash at the end of the body means that the closing quote was itself escaped,
        // so the name is not closed.
        if (i + 1 >= key.size())
            return std::nullopt;
        const char e = key[++i];
        if (e == '\\' || e == '"') {
            out += e;
        } else if (e == 'x' && i + 2 < key.size() && HexDigitValue(key[i + 1]) >= 0 &&
                   HexDigitValue(key[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(key[i + 1]) * 16 + HexDigitValue(key[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// ---- value data ----

struct Value {
    DWORD type = REG_NONE;
    std::string data; // the bytes a query returns; texts with their NUL
};

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Blank text is zero bytes, not an error, and blanks around a pair are allowed: "0a, ff" gives two
// bytes. Each part must be exactly two digits, so a trailing comma or a single digit fails the
// whole list.
std::optional<std::string> DecodeHexBytes(std::string_view text)
{
    std::string out;
    text = TrimBlanks(text);
    if (text.empty())
        return out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(',', pos), text.size());
        const std::string_view part = TrimBlanks(text.substr(pos, end - pos));
        if (part.size() != 2 || HexDigitValue(part[0]) < 0 || HexDigitValue(part[1]) < 0)
            return std::nullopt;
        out += static_cast<char>(HexDigitValue(part[0]) * 16 + HexDigitValue(part[1]));
        if (end == text.size())
            return out;
        pos = end + 1;
    }
}

// One to eight hexadecimal digits.
std::optional<DWORD> HexNumber(std::string_view digits)
{
    // More than eight digits would push the leading ones out of the 32-bit number unnoticed.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    DWORD n = 0;
    for (char c : digits) {
        if (HexDigitValue(c) < 0)
            return std::nullopt;
        n = n * 16 + static_cast<DWORD>(HexDigitValue(c));
    }
    return n;
}

// The prefix, in any letter case, chooses the type, and text without one is read as a string.
// Nullopt means malformed data, for which Values leaves the line out.
std::optional<Value> DecodeValue(std::string_view raw)
{
    std::string_view t = raw;
    // Only leading blanks go; blanks at the end belong to the text of the sz and expand_sz forms.
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    Value v;
    if (StartsWithNoCase(t, "sz:") || StartsWithNoCase(t, "expand_sz:")) {
        v.type = (t[0] == 's' || t[0] == 'S') ? REG_SZ : REG_EXPAND_SZ;
        // Cuts at the first colon, the one of the prefix, so "sz:C:\x" gives "C:\x".
        v.data = std::string(t.substr(t.find(':') + 1));
        // The NUL counts in the size a query reports: "sz:abc" has 4 bytes of data.
        v.data += '\0';
        return v;
    }
    if (StartsWithNoCase(t, "dword:")) {
        const std::optional<DWORD> n = HexNumber(TrimBlanks(t.substr(6)));
        if (!n)
            return std::nullopt;
        v.type = REG_DWORD;
        // Lowest byte first, as Windows lays out a DWORD: "dword:00000102" gives the bytes 02 01
        // 00 00.
        for (int i = 0; i < 4; ++i)
            v.data += static_cast<char>((*n >> (8 * i)) & 0xFF);
        return v;
    }
    if (StartsWithNoCase(t, "hex:")) {
        auto bytes = DecodeHexBytes(t.substr(4));
        if (!bytes)
            return std::nullopt;
        v.type = REG_BINARY;
        v.data = std::move(*bytes);
        return v;
    }
    if (StartsWithNoCase(t, "hex(")) {
        const std::size_t close = t.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        // The number in parentheses is the type in hexadecimal: "hex(7):61,00,00" is type 7 with
        // three bytes. This form can carry types that have no prefix of their own.
        const std::optional<DWORD> type = HexNumber(t.substr(4, close - 4));
        if (!type)
            return std::nullopt;
        auto bytes = DecodeHexBytes(t.substr(close + 2));
        if (!bytes)
            return std::nullopt;
        v.type = *type;
        v.data = std::move(*bytes);
        return v;
    }
    if (StartsWithNoCase(t, "hex")) // a malformed typed value
        return std::nullopt;
    // Hand-written text without a type.
    std::string_view text = TrimBlanks(t);
    // Only a matching pair of quotes is taken off, and blanks inside it are kept. The size test
    // leaves a text that is one lone quote as it is.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    v.type = REG_SZ;
    v.data = std::string(text);
    v.data += '\0';
    return v;
}

// No bytes give an empty string, which DecodeHexBytes reads back as no bytes.
std::string HexBytes(std::string_view bytes)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // As a signed char, a byte from 0x80 up would give a negative index into the digits.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i)
            out += ',';
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string HexType(DWORD type)
{
    static const char* hex = "0123456789abcdef";
    std::string digits;
    // The loop runs at least once, so type 0 gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), hex[type & 15]);
        type >>= 4;
    } while (type);
    return digits;
}

// Picks a readable form where the data fits it and hex otherwise, in the forms that DecodeValue
// reads.
std::string EncodeValue(DWORD type, const BYTE* data, DWORD size)
{
    // Null data counts as empty whatever `size` says.
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Strings end at their first NUL, or at `size` when there is none. Bytes after that NUL
        // are not stored, and reading adds one NUL back, so "ab" passed without its NUL returns as
        // 3 bytes.
        std::string_view text = bytes.substr(0, bytes.find('\0'));
        // A blank at the end or a control character sends the text to the hex form; a line break,
        // for one, would split the entry. As REG_SZ, "a " is stored as "hex(1):61,20,00".
        bool clean = text.empty() || (text.back() != ' ' && text.back() != '\t');
        for (unsigned char c : text)
            clean = clean && !IsControl(c);
        if (clean)
            return std::string(type == REG_SZ ? "sz:" : "expand_sz:") + std::string(text);
        std::string withNul(text);
        withNul += '\0';
        return "hex(" + HexType(type) + "):" + HexBytes(withNul);
    }
    // A REG_DWORD of any other size does not fit the dword form and falls through to the typed hex
    // form, which keeps its bytes as given.
    if (type == REG_DWORD && bytes.size() == 4) {
        DWORD n = 0;
        // Starts at the highest byte, which stands last: 02 01 00 00 becomes "dword:00000102".
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        return buf;
    }
    if (type == REG_BINARY)
        return "hex:" + HexBytes(bytes);
    return "hex(" + HexType(type) + "):" + HexBytes(bytes);
}

// The values of a key in file order, first line of each name; lines that do not decode are skipped.
struct NamedValue {
    std::string name;
    Value value;
};

// Works from the first section of the name. A key that exists only through sections below it has
// none, and so no values.
std::vector<NamedValue> Values(const IniDocument& doc, std::string_view path)
{
    std::vector<NamedValue> out;
    const IniDocument::Section* s = doc.FindSection(path);
    if (!s)
        return out;
    for (const auto& line : s->lines) {
        if (!line.IsEntry())
            continue;
        auto name = DecodeName(line.key);
        if (!name)
            continue;
        // Compares decoded names, so a quoted and a plain spelling of one name count as the same
        // value.
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const NamedValue& v) { return EqualsNoCase(v.name, *name); });
        if (seen)
            continue;
        // A line whose data does not decode is not added and does not claim its name, so a later
        // line of that name can still supply the value.
        auto value = DecodeValue(line.value);
        if (value)
            out.push_back({std::move(*name), std::move(*value)});
    }
    return out;
}

// A key that does not decode matches no name, so setting or deleting values leaves such lines
// alone.
bool LineHasName(const IniDocument::Line& line, std::string_view name)
{
    if (!line.IsEntry())
        return false;
    const auto decoded = DecodeName(line.key);
    return decoded && EqualsNoCase(*decoded, name);
}

// The registry for reading (read once until the file changes); null when the file exists but cannot be read.
std::shared_ptr<const IniDocument> LoadRegistry()
{
    // A missing file is not a failure: it gives an empty document, in which only the roots exist.
    IniLoad status = IniLoad::Ok;
    auto doc = SharedIniDocument(RegistryFilePath(), &status);
    return status == IniLoad::Failed ? nullptr : doc;
}

// Applies `edit` to the file; ERROR_ACCESS_DENIED when the file cannot be read or written.
LONG EditRegistry(const std::function<LONG(IniDocument&, bool& changed)>& edit)
{
    LONG result = ERROR_SUCCESS;
    // EditIniFile's callback can only say whether to write, so the call's own result is carried
    // out through `result`. An error, or an edit that changed nothing, leaves the file unwritten.
    const bool written = EditIniFile(RegistryFilePath(), [&](IniDocument& doc) {
        bool changed = false;
        result = edit(doc, changed);
        return result == ERROR_SUCCESS && changed;
    });
    // When the file could not be read or written, what `edit` reported does not count, since
    // nothing was saved.
    return written ? result : ERROR_ACCESS_DENIED;
}

// The open key behind `key`, when it was opened with `right`.
LONG ResolveFor(HKEY key, REGSAM right, OpenKey& k)
{
    if (!Resolve(key, k))
        return ERROR_INVALID_HANDLE;
    // One common bit is enough to pass, so `right` should be a single right. Roots pass with any
    // right of KEY_ALL_ACCESS.
    return k.access & right ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Under the lock, `step` given the open key behind `key` and the path of its `subKey`.
LONG WithSubKey(HKEY key, const char* subKey,
                const std::function<LONG(const OpenKey& parent, std::string& path)>& step)
{
    // The lock is held until `step` returns, so finding the key and making a handle for it cannot
    // be split by another call.
    std::lock_guard lock(RegistryMutex());
    OpenKey parent;
    if (!Resolve(key, parent))
        return ERROR_INVALID_HANDLE;
    std::string path;
    if (!JoinPath(parent.path, subKey, path))
        return ERROR_INVALID_PARAMETER;
    return step(parent, path);
}

// Under the lock, `read` applied to the file's key behind `key` when it was opened with `right`;
// ERROR_ACCESS_DENIED when the file cannot be read.
LONG ReadKey(HKEY key, REGSAM right,
             const std::function<LONG(const IniDocument&, const std::string& path)>& read)
{
    std::lock_guard lock(RegistryMutex());
    OpenKey k;
    if (const LONG rc = ResolveFor(key, right, k); rc != ERROR_SUCCESS)
        return rc;
    const auto loaded = LoadRegistry();
    if (!loaded)
        return ERROR_ACCESS_DENIED;
    // A handle can outlive its key, which another handle may have deleted; `read` runs only when
    // the key is still there.
    if (!KeyExists(*loaded, k.path))
        return ERROR_KEY_DELETED;
    return read(*loaded, k.path);
}

// Under the lock, `edit` applied to the values of the key behind `key`, which must allow setting them.
LONG EditValues(HKEY key,
                const std::function<LONG(IniDocument&, const std::string& path, bool& changed)>& edit)
{
    std::lock_guard lock(RegistryMutex());
    OpenKey k;
    if (const LONG rc = ResolveFor(key, KEY_SET_VALUE, k); rc != ERROR_SUCCESS)
        return rc;
    // The test for the key runs inside the edit, on the very document that is changed and written,
    // and not on a copy loaded before.
    return EditRegistry([&](IniDocument& doc, bool& changed) -> LONG {
        if (!KeyExists(doc, k.path))
            return ERROR_KEY_DELETED;
        return edit(doc, k.path, changed);
    });
}

// Copies `text` and its NUL into a character buffer of `*size` characters.
LONG PutName(const std::string& text, char* buffer, DWORD* size)
{
    if (text.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    *size = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

// The data protocol shared by query and enumeration.
LONG PutData(const Value& v, DWORD* type, BYTE* data, DWORD* size)
{
    if (type)
        *type = v.type;
    const auto needed = static_cast<DWORD>(v.data.size());
    // Without a buffer this is a query for the size: a caller asks once, allocates and calls
    // again.
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v.data.data(), v.data.size());
    *size = needed;
    return ERROR_SUCCESS;
}

} // namespace

QString RegistryFilePath()
{
    return ProgramFolderPath() + QStringLiteral("/registry.ini");
}

// The new handle carries the access asked for as it stands; the rights of the parent handle are
// not consulted. `*result` stays null on failure.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithSubKey(key, subKey, [&](const OpenKey& parent, std::string& path) -> LONG {
        const auto loaded = LoadRegistry();
        if (!loaded)
            return ERROR_ACCESS_DENIED;
        // An empty `subKey` leaves the parent's own path, so a missing key then means that the
        // handle's key was deleted rather than that a sub-key was not found.
        if (!KeyExists(*loaded, path))
            return path == parent.path ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
        *result = NewHandle(std::move(path), access);
        return ERROR_SUCCESS;
    });
}

// Opens the key when it exists and adds it otherwise. One section with the full path is enough,
// because KeyExists derives the keys in between from it.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access,
                     const LPSECURITY_ATTRIBUTES, PHKEY result, DWORD* disposition)
{
    if (!result || !subKey)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithSubKey(key, subKey, [&](const OpenKey& parent, std::string& path) -> LONG {
        bool created = false;
        const LONG rc = EditRegistry([&](IniDocument& doc, bool& changed) -> LONG {
            if (!KeyExists(doc, parent.path))
                return ERROR_KEY_DELETED;
            // `changed` stays false here, so opening an existing key does not rewrite the file.
            if (KeyExists(doc, path))
                return ERROR_SUCCESS;
            // The right to create is asked for only when a key is really missing; opening an
            // existing one works without it.
            if (!(parent.access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            doc.AddSection(path);
            changed = created = true;
            return ERROR_SUCCESS;
        });
        // The handle is made after the file was written, so a failed write leaves no entry in the
        // table.
        if (rc != ERROR_SUCCESS)
            return rc;
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *result = NewHandle(std::move(path), access);
        return ERROR_SUCCESS;
    });
}

// Closing a root does nothing and succeeds. Other handles leave the table, so closing one a second
// time gives ERROR_INVALID_HANDLE unless its id has been given out again.
LONG RegCloseKey(HKEY key)
{
    std::lock_guard lock(RegistryMutex());
    if (RootName(HandleId(key)))
        return ERROR_SUCCESS;
    return Handles().erase(HandleId(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// A null or empty `name` asks for the default value, stored under "@".
LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_QUERY_VALUE, [&](const IniDocument& doc, const std::string& path) -> LONG {
        const std::string_view wanted = name ? name : "";
        for (const NamedValue& v : Values(doc, path)) {
            if (EqualsNoCase(v.name, wanted))
                return PutData(v.value, type, data, size);
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    // Null data is allowed only with size 0, which stores an empty value.
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    const std::string valueName = name ? name : "";
    if (valueName.size() > kMaxValueName)
        return ERROR_INVALID_PARAMETER;
    const std::string encoded = EncodeValue(type, data, size);
    return EditValues(key, [&](IniDocument& doc, const std::string& path, bool& changed) -> LONG {
        IniDocument::Section* s = doc.FindSection(path);
        // The key may exist only through sections below it; its first value then needs a section
        // of its own.
        if (!s)
            s = &doc.AddSection(path);
        // Ends up just after the last entry, so a new value goes before trailing blank lines and
        // comments. For the lines entry, blank, entry, comment it is 3; without entries it stays
        // 0, right below the header.
        std::size_t insertAt = 0;
        for (std::size_t i = 0; i < s->lines.size(); ++i) {
            IniDocument::Line& line = s->lines[i];
            if (LineHasName(line, valueName)) {
                line = IniDocument::MakeEntry(line.key, encoded); // keeps its place and its spelling
                changed = true;
                return ERROR_SUCCESS;
            }
            if (line.IsEntry())
                insertAt = i + 1;
        }
        s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                        IniDocument::MakeEntry(EncodeName(valueName), encoded));
        changed = true;
        return ERROR_SUCCESS;
    });
}

// Removes each line of the name, not just the first; otherwise a later duplicate would come to
// light as the value.
LONG RegDeleteValueA(HKEY key, const char* name)
{
    const std::string valueName = name ? name : "";
    return EditValues(key, [&](IniDocument& doc, const std::string& path, bool& changed) -> LONG {
        IniDocument::Section* s = doc.FindSection(path);
        // The key exists, but only through sections below it, so it holds no values.
        if (!s)
            return ERROR_FILE_NOT_FOUND;
        const auto before = s->lines.size();
        std::erase_if(s->lines, [&](const IniDocument::Line& l) { return LineHasName(l, valueName); });
        changed = s->lines.size() != before;
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyA(HKEY key, const char* subKey)
{
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    return WithSubKey(key, subKey, [&](const OpenKey&, std::string& path) -> LONG {
        // Reached when `subKey` is empty and the handle is a root.
        if (IsRootPath(path))
            return ERROR_ACCESS_DENIED;
        return EditRegistry([&](IniDocument& doc, bool& changed) -> LONG {
            if (!KeyExists(doc, path))
                return ERROR_FILE_NOT_FOUND;
            // A key with sub-keys is refused, so a tree has to be deleted from its leaves upwards.
            if (!SubKeys(doc, path).empty())
                return ERROR_ACCESS_DENIED;
            changed = doc.EraseSection(path);
            return ERROR_SUCCESS;
        });
    });
}

// Callers count `index` up from 0 until ERROR_NO_MORE_ITEMS. The list is built anew on each call,
// so adding or deleting sub-keys between calls shifts the indexes.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD*, char* keyClass,
                   DWORD* classSize, FILETIME* lastWriteTime)
{
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const IniDocument& doc, const std::string& path) -> LONG {
        const std::vector<std::string> children = SubKeys(doc, path);
        if (index >= children.size())
            return ERROR_NO_MORE_ITEMS;
        const LONG rc = PutName(children[index], name, nameSize);
        if (rc != ERROR_SUCCESS)
            return rc;
        // The file holds no key classes or write times, so an empty class and a zero time are
        // given.
        if (keyClass && classSize && *classSize > 0) {
            keyClass[0] = '\0';
            *classSize = 0;
        }
        if (lastWriteTime)
            *lastWriteTime = FILETIME{};
        return ERROR_SUCCESS;
    });
}

// Enumerates in file order, unlike the sorted sub-keys, and skips the lines that Values skips, so
// the indexes run without gaps.
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data,
                   DWORD* size)
{
    if (!name || !nameSize || (data && !size))
        return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_QUERY_VALUE, [&](const IniDocument& doc, const std::string& path) -> LONG {
        const std::vector<NamedValue> values = Values(doc, path);
        if (index >= values.size())
            return ERROR_NO_MORE_ITEMS;
        const NamedValue& v = values[index];
        // Tested before the data is copied, so a short name buffer leaves the data outputs
        // untouched and PutName at the end cannot fail for size.
        if (v.name.size() + 1 > *nameSize)
            return ERROR_MORE_DATA;
        const LONG rc = PutData(v.value, type, data, size);
        if (rc != ERROR_SUCCESS)
            return rc;
        return PutName(v.name, name, nameSize);
    });
}
