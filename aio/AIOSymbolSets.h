// The information overlay's symbol-set catalogue and SDL symbolizer as the AIO manager keeps them: the
// catalogue built once from the portrayal files the SDK configuration names (the S-52 set and the overlay's
// own set), the main chart view's S-52 colours copied into its DAY, DUSK and NIGHT palettes, and one
// symbolizer whose palette follows the chart's colour scheme.
#pragma once

#include "aio/SdlSymbolizer.h"
#include "aio/SymbolSetCatalog.h"
#include "engine/sdk/SdkTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace aio {

// What the catalogue reads of the program around it; the default reads the SDK configuration, the chart
// manager and its main chart view.
class SymbolisationHost {
public:
    virtual ~SymbolisationHost() = default;
    virtual int SdkVersion() const;
    // A configuration value as the SDK's configuration hands it (*value cleared first).
    virtual SDKResult ConfigValue(const std::string& key, SDKAny* value) const;
    virtual bool HasMainView() const;
    virtual std::string PresentationName() const;
    // The main view's colour (0x00BBGGRR) of an S-52 colour index in a scheme; 0 without a view.
    virtual std::uint32_t ColorEntry(int index, int scheme) const;
    // The chart manager's colour scheme; nothing without a chart manager.
    virtual std::optional<int> ColorScheme() const;
    // The screen's pixels a millimetre (the chart manager's symbol size, 4.9 without a chart manager).
    virtual double PixelsPerMm() const;
};

enum SymbolizationKind { SymbolizationS52 = 0, SymbolizationAIO = 1 };

// Node path of a PCT file to the name of its PSC file, by SDK version.
std::vector<std::string> PctNodePath(int sdkVersion);
// The palette a chart colour scheme selects: 0 "DAY"; 1, 2, 3 "DUSK"; 4 "NIGHT"; others "DAY".
const char* PaletteOfScheme(int scheme);

class AIOSymbolSets {
public:
    explicit AIOSymbolSets(std::shared_ptr<const SymbolisationHost> host = nullptr);
    virtual ~AIOSymbolSets() = default;

    // The cached catalogue, built when missing (and rebuilt when the main view's presentation crossed
    // between "S52" and another); 0 or kInternal.
    SDKResult GetSymbolSetCatalog(std::shared_ptr<sdl::SymbolSetCatalog>* out);
    // The cached symbolizer with the current palette of the chart's colour scheme; 0 or kInternal.
    SDKResult GetSymbolizer(std::shared_ptr<sdl::Symbolizer>* out);
    // The build; 0, kNotExist when no catalogue can be made, otherwise kInternal.
    virtual SDKResult CreateSymbolSetCatalog(std::shared_ptr<sdl::SymbolSetCatalog>* out);

    // Identifiers of the registered sets by kind, as the last successful build left them.
    std::map<int, std::string> SymbolSetIds() const;
    // The failure text of the last failed operation (kept for tests; neither logged nor shown).
    std::string LastError() const;

private:
    std::shared_ptr<const SymbolisationHost> host_;
    mutable std::recursive_mutex lock_;
    std::shared_ptr<sdl::SymbolSetCatalog> symbolSetCatalog_;
    bool catalogForS52_ = true;
    std::shared_ptr<sdl::Symbolizer> symbolizer_;
    std::map<int, std::string> symbolSetIds_;
    std::string lastError_;
};

} // namespace aio
