/*
 * Loads symbol sets described by small XML files and turns command texts into numeric identifiers
 * for their drawings. RegisterSymbolSet reads the description, parses the three tables it names,
 * gives each drawing an identifier and a "<set>.<name>" key, and copies the set's colours into the
 * palettes. ParseCommand then finds a text by that key, and Reference leads from the identifier
 * back to the drawing, so a set has to be registered before its commands parse. The mutex belongs
 * to PaletteManager and covers the colour tables alone; the catalogue's own lists are used without
 * a lock.
 */
#include "aio/SymbolSetCatalog.h"

#include "aio/SdlSymbolizer.h"

#include <QFile>
#include <QXmlStreamReader>

#include <array>

namespace sdl {

namespace {

// Palettes and the colour tables of the sets that fill them.
constexpr std::array<std::pair<const char*, std::int32_t>, 3> kPaletteSchemes = {
    {{kPaletteDay, 0}, {kPaletteDusk, 3}, {kPaletteNight, 4}}};

// A table named by a PSC file: a plain file name, so that it cannot leave the set's folder.
bool PlainFileName(const QString& name)
{
    // Both separators are refused on every platform. A leading ':' is refused because Qt takes a
    // path that starts with it as a compiled-in resource.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != ".." &&
           !name.startsWith(':');
}

struct PscFile {
    QString id;
    QString lookups, colours, symbols;
};

bool ParsePsc(const QByteArray& bytes, PscFile* psc)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("symbol_set"))
        return false;
    psc->id = xml.attributes().value("id").toString().trimmed();
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // An element with child elements makes readElementText raise a reader error, which ends
        // the loop and is caught by the hasError check. Unknown elements with plain text are
        // skipped, and a repeated element keeps its last text.
        const QString text = xml.readElementText().trimmed();
        if (name == "lookups")
            psc->lookups = text;
        else if (name == "colours")
            psc->colours = text;
        else if (name == "symbols")
            psc->symbols = text;
    }
    // The loop stops both at the root's end tag and at an error, so only this check tells a
    // complete description from a broken one.
    if (xml.hasError())
        return false;
    // These characters divide a command text, so an identifier must not hold them. With '.'
    // allowed, set "a.b" with drawing "c" and set "a" with drawing "b.c" would share the key
    // "a.b.c".
    const bool idOk = !psc->id.isEmpty() && !psc->id.contains('.') && !psc->id.contains(',') &&
                      !psc->id.contains('(') && !psc->id.contains(')');
    return idOk && PlainFileName(psc->lookups) && PlainFileName(psc->colours) && PlainFileName(psc->symbols);
}

} // namespace

// An empty file still counts as read and gives empty bytes; when opening fails, `bytes` is left as
// it was.
bool ReadSymbolSetFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

void PaletteManager::AddSet(const std::string& setId, const present::PortrayalLibrary& library)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& [palette, scheme] : kPaletteSchemes)
        tables_[{palette, setId}] = present::SchemeColours(library, scheme);
}

SDKResult PaletteManager::SetColor(const std::string& palette, const std::string& setId,
                                   const std::string& token, std::uint32_t argb)
{
    const std::int32_t t = present::ColourTokenFromName(token);
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto it = tables_.find({palette, setId});
    // The token's index is tested for being negative before the cast below, which would turn a
    // negative value into a huge index.
    if (it == tables_.end() || t < 0)
        return sdkr::kWrongArgument;
    it->second[static_cast<std::size_t>(t)] = static_cast<QRgb>(argb);
    return sdkr::kOk;
}

bool PaletteManager::Color(const std::string& palette, const std::string& setId, const std::string& token,
                           QRgb* out) const
{
    const std::int32_t t = present::ColourTokenFromName(token);
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto it = tables_.find({palette, setId});
    if (it == tables_.end() || t < 0)
        return false;
    *out = it->second[static_cast<std::size_t>(t)];
    return true;
}

bool PaletteManager::Colors(const std::string& palette, const std::string& setId,
                            present::ColourTable* out) const
{
    // The whole table is copied under one lock, so the caller gets a consistent set of colours
    // even if SetColor runs meanwhile. Separate calls of Color could see a change halfway.
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto it = tables_.find({palette, setId});
    if (it == tables_.end())
        return false;
    *out = it->second;
    return true;
}

bool PaletteManager::HasPalette(const std::string& palette) const
{
    const std::lock_guard<std::mutex> guard(mutex_);
    // The keys are (palette, set) pairs, so this is false for every name until a first set has
    // been added.
    for (const auto& entry : tables_)
        if (entry.first.first == palette)
            return true;
    return false;
}

SymbolSetCatalog::SymbolSetCatalog() = default;
SymbolSetCatalog::~SymbolSetCatalog() = default;

// Nothing is stored in the catalogue until all three tables have been read and parsed, so a failed
// registration leaves it as it was.
SDKResult SymbolSetCatalog::RegisterSymbolSet(const QString& folder, const QByteArray& psc,
                                              std::string* setId)
{
    if (setId)
        setId->clear();
    PscFile file;
    if (!ParsePsc(psc, &file))
        return sdkr::kWrongFormat;
    const std::string id = file.id.toStdString();
    // The identifier is reported before the remaining checks, so the caller also has it with
    // kExistsAlready and when a table is missing or damaged.
    if (setId)
        *setId = id;
    if (Library(id))
        return sdkr::kExistsAlready;
    QByteArray lookups, colours, symbols;
    if (!ReadSymbolSetFile(folder + file.lookups, &lookups) ||
        !ReadSymbolSetFile(folder + file.colours, &colours) ||
        !ReadSymbolSetFile(folder + file.symbols, &symbols))
        return sdkr::kNotFound;
    std::unique_ptr<present::PortrayalLibrary> library =
        present::PortrayalLibrary::Parse(lookups, colours, symbols);
    if (!library)
        return sdkr::kWrongFormat;

    // An identifier is the position in references_ plus one, which keeps 0 free for "no command".
    // The limit lets the last identifier be 65535; one more would wrap to 0 in 16 bits. For a name
    // used twice the first drawing stays.
    auto add = [&](const std::string& name, SymbolReference reference) {
        if (references_.size() >= 0xFFFF || byName_.count(id + "." + name))
            return;
        references_.push_back(std::move(reference));
        byName_.emplace(id + "." + name, static_cast<std::uint16_t>(references_.size()));
    };
    // Added before the drawings, so a symbol that happens to be named "LS" cannot take the plain
    // line's key.
    add("LS", {SymbolReference::Kind::SimpleLine, id, -1});
    const auto& drawings = library->Symbols();
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const present::LibrarySymbol& s = drawings[i];
        const auto index = library->FindSymbol(s.kind, s.name);
        if (index != static_cast<std::int32_t>(i))
            continue; // the other representation of a drawing held both ways
        switch (s.kind) {
        case present::LibrarySymbol::Kind::Pattern:
            add("AP_" + s.name, {SymbolReference::Kind::AreaPattern, id, index});
            break;
        case present::LibrarySymbol::Kind::LineStyle:
            add("LC_" + s.name, {SymbolReference::Kind::ComplexLine, id, index});
            break;
        case present::LibrarySymbol::Kind::Symbol:
            add(s.name, {SymbolReference::Kind::PointSymbol, id, index});
            break;
        }
    }
    // The colours have to be taken before the next statement moves the library away and leaves
    // `library` null.
    palettes_.AddSet(id, *library);
    sets_.push_back({id, std::move(library)});
    return sdkr::kOk;
}

SDKResult SymbolSetCatalog::ParseCommand(std::uint32_t, std::string_view command, std::uint16_t* id,
                                         std::vector<std::string>* parameters) const
{
    if (!id || !parameters)
        return sdkr::kNullPointer;
    *id = 0;
    parameters->clear();
    constexpr std::string_view kOpen = "SDL(";
    // The shortest text let through has six characters, such as "SDL(x)", so there is at least one
    // character between the brackets.
    if (command.size() <= kOpen.size() + 1 || command.substr(0, kOpen.size()) != kOpen ||
        command.back() != ')')
        return sdkr::kWrongArgument;
    std::string_view inner = command.substr(kOpen.size(), command.size() - kOpen.size() - 1);
    std::vector<std::string> parts;
    // Splits at each comma without trimming spaces: "SDL(S.LS,2,CHBLK)" gives "S.LS", "2" and
    // "CHBLK", and the last two become the parameters. A comma at the end adds an empty parameter.
    // At least one part is made, so parts.front() is valid below.
    while (true) {
        const std::size_t comma = inner.find(',');
        parts.emplace_back(inner.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        inner.remove_prefix(comma + 1);
    }
    const auto it = byName_.find(parts.front());
    if (it == byName_.end())
        return sdkr::kWrongArgument;
    *id = it->second;
    parameters->assign(parts.begin() + 1, parts.end());
    return sdkr::kOk;
}

const SymbolReference* SymbolSetCatalog::Reference(std::uint16_t id) const
{
    if (id == 0 || id > references_.size())
        return nullptr;
    // Points into a vector that a later registration may reallocate, so the pointer must not be
    // kept across RegisterSymbolSet.
    return &references_[id - 1u];
}

const present::PortrayalLibrary* SymbolSetCatalog::Library(const std::string& setId) const
{
    for (const Set& s : sets_)
        if (s.id == setId)
            return s.library.get();
    return nullptr;
}

std::vector<std::string> SymbolSetCatalog::SetIds() const
{
    std::vector<std::string> ids;
    for (const Set& s : sets_)
        ids.push_back(s.id);
    return ids;
}

SDKResult SymbolSetCatalog::CreateSymbolizer(const std::shared_ptr<const SymbolSetCatalog>& self,
                                             std::shared_ptr<Symbolizer>* out) const
{
    if (!out)
        return sdkr::kNullPointer;
    out->reset();
    // `self` must own this very object, because the symbolizer gets its share in the catalogue
    // from it. A null `self` fails here too.
    if (self.get() != this)
        return sdkr::kWrongArgument;
    *out = std::make_shared<Symbolizer>(self);
    return sdkr::kOk;
}

} // namespace sdl
