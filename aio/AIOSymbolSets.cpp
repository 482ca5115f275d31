/*
 * Builds and caches one symbol-set catalogue and one symbolizer, reading configuration, colours
 * and screen size through a replaceable host. A build finds the portrayal folder, follows each
 * set's PCT file to its PSC file, registers that, and then copies the view's colours into the S-52
 * set's palettes. A symbolizer request goes through the catalogue first, because a change of
 * presentation drops both. The methods call each other while holding the lock that guards the
 * cached state, which is why that lock is recursive.
 */
#include "aio/AIOSymbolSets.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/ISDKConfiguration.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"
#include "senc/SdkVersions.h"
#include "state/ChartViews.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <array>

namespace aio {

namespace {

// The kinds and their names in the configuration keys.
constexpr std::array<std::pair<int, const char*>, 2> kSymbolizationInfo = {
    {{SymbolizationS52, "s52"}, {SymbolizationAIO, "aio"}}};
// Palettes filled from the main view's colour schemes, and the S-52 colours copied into them.
constexpr std::array<std::pair<int, const char*>, 3> kPaletteNames = {
    {{0, sdl::kPaletteDay}, {3, sdl::kPaletteDusk}, {4, sdl::kPaletteNight}}};
// The number is the index asked of the main view, the text is the token the colour is stored under
// in the palette manager. A notice style naming a token outside this table would not get the
// view's colour.
constexpr std::array<std::pair<int, const char*>, 8> kColorTokens = {{{2, "CHBLK"},
                                                                      {3, "CHGRD"},
                                                                      {4, "CHGRF"},
                                                                      {5, "CHRED"},
                                                                      {6, "CHGRN"},
                                                                      {8, "CHMGD"},
                                                                      {28, "DEPDW"},
                                                                      {37, "RESBL"}}};

// The view counts only while the chart manager exists; callers test the result for null.
MapView* MainView()
{
    return g_MapManager ? g_map : nullptr;
}

// A configuration value counts only as a string with its text record set.
bool ReadConfig(const SymbolisationHost& host, const std::string& key, QString* out)
{
    sdk::SDKAnyHandler value;
    if (SDKFailed(host.ConfigValue(key, value.Get())))
        return false;
    const SDKAny* a = value.GetConst();
    if (a->type != kSDKAnyString || !a->value.str)
        return false;
    *out = QString::fromStdWString(sdk::SDKStringToWString(*a->value.str));
    return true;
}

// The text of the node a path of element names leads to from the document; false when a node is missing.
bool NodeText(const QByteArray& document, const std::vector<std::string>& path, QString* text)
{
    QXmlStreamReader xml(document);
    // The reader keeps its position between depths, so each step searches only the children of the
    // element just matched, and skipCurrentElement jumps over a sibling with its whole subtree.
    // The first match is final: if the first "symbol_set" has no "path", a second one is not
    // tried.
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
        bool found = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String(path[depth])) {
                found = true;
                break;
            }
            xml.skipCurrentElement();
        }
        if (!found)
            return false;
    }
    *text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    // Only errors met up to the end of this element count, as the rest of the document is not
    // read.
    return !xml.hasError();
}

QString FolderOf(const QString& path)
{
    return QFileInfo(path).path();
}

} // namespace

int SymbolisationHost::SdkVersion() const
{
    return sdkVersions.SdkVersionCode;
}

SDKResult SymbolisationHost::ConfigValue(const std::string& key, SDKAny* value) const
{
    sdk::SDKRefPtr<sdk::base::ISDKConfiguration> config;
    const SDKResult r = SDKGetConfig(0, nullptr, 0, 0, config.Address());
    // Whatever code the SDK gave, a missing configuration is reported as kNotFound.
    if (SDKFailed(r) || config.IsNull())
        return sdkr::kNotFound;
    sdk::SDKStringHandler name = sdk::SDKStringHandler::FromText(key);
    return config->GetValue(name.Get(), value);
}

bool SymbolisationHost::HasMainView() const
{
    return MainView() != nullptr;
}

std::string SymbolisationHost::PresentationName() const
{
    MapView* view = MainView();
    return view ? view->PresentationName() : std::string();
}

std::uint32_t SymbolisationHost::ColorEntry(int index, int scheme) const
{
    MapView* view = MainView();
    return view ? view->GetColorEntry(index, scheme) : 0;
}

std::optional<int> SymbolisationHost::ColorScheme() const
{
    // This depends on the chart manager alone, not on a main view. Without a scheme, GetSymbolizer
    // leaves the palette as it is.
    if (!g_MapManager)
        return std::nullopt;
    return g_MapManager->ColorScheme();
}

double SymbolisationHost::PixelsPerMm() const
{
    // The value is taken as pixels a metre: 4900 / 1000.0 gives 4.9 a millimetre. Zero or a
    // negative value falls back to 4.9 too.
    const int perMetre = g_MapManager ? g_MapManager->SymbolSize()[0] : 4900;
    return perMetre > 0 ? perMetre / 1000.0 : 4.9;
}

std::vector<std::string> PctNodePath(int sdkVersion)
{
    // Version 152 reads portrayal/symbol_sets_path, version 153 reads portrayal/symbol_set/path.
    if (sdkVersion < 153)
        return {"portrayal", "symbol_sets_path"};
    return {"portrayal", "symbol_set", "path"};
}

const char* PaletteOfScheme(int scheme)
{
    // Schemes 1 and 2 share the dusk palette, which the build fills from scheme 3, so they are
    // drawn with the colours of scheme 3.
    switch (scheme) {
    case 1:
    case 2:
    case 3:
        return sdl::kPaletteDusk;
    case 4:
        return sdl::kPaletteNight;
    default:
        return sdl::kPaletteDay;
    }
}

// A null host is replaced by the default one, so the methods can use host_ without a check.
AIOSymbolSets::AIOSymbolSets(std::shared_ptr<const SymbolisationHost> host)
    : host_(host ? std::move(host) : std::make_shared<SymbolisationHost>())
{
}

SDKResult AIOSymbolSets::GetSymbolSetCatalog(std::shared_ptr<sdl::SymbolSetCatalog>* out)
{
    // Stays kInternal if something throws, since the handler below swallows the exception and
    // falls through to the return.
    SDKResult result = sdkr::kInternal;
    try {
        if (!out)
            return sdkr::kNullPointer;
        // Cleared before any work, so a failed call leaves the caller with null instead of an
        // older catalogue.
        out->reset();
        const std::lock_guard<std::recursive_mutex> guard(lock_);
        if (symbolSetCatalog_ && host_->HasMainView()) {
            const bool s52 = host_->PresentationName() == "S52";
            // Only crossing into or out of "S52" matters; a change between two other presentations
            // keeps the catalogue. The symbolizer has to go as well, because it holds the
            // catalogue it was made from and would keep drawing with the old one. Callers that
            // still hold either object keep it alive.
            if (catalogForS52_ != s52) {
                symbolSetCatalog_.reset();
                symbolizer_.reset();
            }
        }
        if (!symbolSetCatalog_) {
            // Emptied first so that the check after the build can tell whether the build left a
            // text of its own; the general text is used only if it did not.
            lastError_.clear();
            std::shared_ptr<sdl::SymbolSetCatalog> made;
            if (SDKFailed(CreateSymbolSetCatalog(&made)) || !made) {
                if (lastError_.empty())
                    lastError_ = "Failed to create an instance of symbol set catalog";
                return sdkr::kInternal;
            }
        }
        *out = symbolSetCatalog_;
        result = sdkr::kOk;
    } catch (...) {
    }
    return result;
}

SDKResult AIOSymbolSets::GetSymbolizer(std::shared_ptr<sdl::Symbolizer>* out)
{
    SDKResult result = sdkr::kInternal;
    try {
        if (!out)
            return sdkr::kNullPointer;
        out->reset();
        const std::lock_guard<std::recursive_mutex> guard(lock_);
        // A presentation switch drops the symbolizer with the catalogue: ask for the catalogue first.
        std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
        if (SDKFailed(GetSymbolSetCatalog(&catalogue)) || !catalogue) {
            lastError_ = "Failed to obtain an instance of symbol set catalog";
            return result;
        }
        if (!symbolizer_) {
            // The catalogue is passed its own shared pointer so that the symbolizer can share
            // ownership of it.
            if (SDKFailed(catalogue->CreateSymbolizer(catalogue, &symbolizer_)) || !symbolizer_) {
                lastError_ = "Failed to create new SDL symbolizer instance";
                return result;
            }
        }
        // Set on every request, because the cached symbolizer outlives changes of the colour
        // scheme. It is one shared object, so earlier holders see the new palette as well.
        if (const std::optional<int> scheme = host_->ColorScheme()) {
            if (SDKFailed(symbolizer_->SetCurrentPalette(PaletteOfScheme(*scheme)))) {
                lastError_ = "Failed to set current palette for SDL symbolizer";
                return result;
            }
        }
        symbolizer_->SetPixelsPerMm(host_->PixelsPerMm());
        *out = symbolizer_;
        result = sdkr::kOk;
    } catch (...) {
    }
    return result;
}

SDKResult AIOSymbolSets::CreateSymbolSetCatalog(std::shared_ptr<sdl::SymbolSetCatalog>* out)
{
    // An exception before the catalogue object exists ends in kNotExist; after that point the
    // result is kInternal until the build succeeds.
    SDKResult result = sdkr::kNotExist;
    try {
        if (!out)
            return sdkr::kNullPointer;
        const std::lock_guard<std::recursive_mutex> guard(lock_);
        *out = symbolSetCatalog_;
        // A cached catalogue is returned as it is, so a rebuild needs the member reset first, as
        // GetSymbolSetCatalog does.
        if (*out)
            return sdkr::kOk;
        auto fail = [this](const char* text) {
            lastError_ = text;
            return sdkr::kInternal;
        };
        // The catalogue and the identifiers are filled as locals, so an early return leaves no
        // half-built catalogue in the cache.
        auto catalogue = std::make_shared<sdl::SymbolSetCatalog>();
        result = sdkr::kInternal;
        std::map<int, std::string> ids;

        QString root, portrayal;
        if (!ReadConfig(*host_, sdk::kConfigProgramRoot, &root))
            return fail("Failed to obtain SDK root path from config");
        if (!ReadConfig(*host_, sdk::kConfigPortrayalRoot, &portrayal))
            return fail("Failed to obtain SDK Portrayal root path from config");
        const QString portrayalRoot = root + "/" + portrayal + "/";
        const std::vector<std::string> nodePath = PctNodePath(host_->SdkVersion());

        for (const auto& [kind, configName] : kSymbolizationInfo) {
            QString pctName;
            if (!ReadConfig(*host_, std::string("portrayal/") + configName + "/path", &pctName))
                return fail("Failed to obtain SDK Portrayal catalog path from config");
            const QString pctPath = portrayalRoot + pctName;
            QByteArray pct;
            if (!sdl::ReadSymbolSetFile(pctPath, &pct))
                return fail("Failed to open PCT file resource");
            if (FolderOf(pctPath).isEmpty())
                return fail("Failed to get PCT file folder path");
            QString pscName;
            // An empty name would make the PSC path point at the folder itself.
            if (!NodeText(pct, nodePath, &pscName) || pscName.isEmpty())
                return fail("Invalid format of PCT file");
            // The PSC name is relative to the PCT file's folder: with PCT "a/b.pct" and PSC name
            // "c/d.psc" the file read is "a/c/d.psc" under the portrayal root, and the set is
            // registered with the folder "a/c/".
            const QString pscPath = FolderOf(pctPath) + "/" + pscName;
            QByteArray psc;
            if (!sdl::ReadSymbolSetFile(pscPath, &psc))
                return fail("Failed to open PSC file resource");
            std::string id;
            if (SDKFailed(catalogue->RegisterSymbolSet(FolderOf(pscPath) + "/", psc, &id)))
                return fail("Failed to register symbol set");
            ids[kind] = id;
        }

        sdl::PaletteManager& palettes = catalogue->GetPaletteManager();
        const bool hasView = host_->HasMainView();
        // Without a main view the catalogue counts as S-52, so a view that appears later with
        // another presentation causes a rebuild.
        catalogForS52_ = !hasView || host_->PresentationName() == "S52";
        for (const auto& [scheme, palette] : kPaletteNames) {
            for (const auto& [index, token] : kColorTokens) {
                const std::uint32_t c = hasView ? host_->ColorEntry(index, scheme) : 0;
                // Swaps the view's 0x00BBGGRR into opaque ARGB: 0x00112233 becomes 0xFF332211.
                // Without a view c is 0, which gives opaque black.
                const std::uint32_t argb =
                    0xFF000000u + ((c & 0xFFu) << 16) + (((c >> 8) & 0xFFu) << 8) + ((c >> 16) & 0xFFu);
                if (SDKFailed(palettes.SetColor(palette, ids[SymbolizationS52], token, argb)))
                    return fail("Failed to change S-52 color in palette manager");
            }
        }
        // Stored only after each file and colour has succeeded; the identifiers are moved out last
        // because the colour loop still looks up the S-52 set in them.
        symbolSetCatalog_ = catalogue;
        *out = catalogue;
        symbolSetIds_ = std::move(ids);
        lastError_.clear();
        result = sdkr::kOk;
    } catch (...) {
    }
    return result;
}

std::map<int, std::string> AIOSymbolSets::SymbolSetIds() const
{
    // The copy is made under the lock, so the caller's map is not affected by a later build.
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    return symbolSetIds_;
}

std::string AIOSymbolSets::LastError() const
{
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    return lastError_;
}

} // namespace aio
