// What a chart view asks of the chart manager that binds it. The manager implements it; the view holds it
// without owning it.
#pragma once

#include "platform/com/HResult.h"

#include <atomic>
#include <cstdint>
#include <string>

class MapView;

class MapManagerLink {
public:
    // Switches the view to presentation library "S52" or "C-Map"; 0 on success.
    virtual int SetViewPresentation(MapView* view, const std::string& presentation) = 0;
    // Sets the symbol size pair and re-symbolises every view; the manager's result.
    virtual int SetSymbolSize(int width, int height) = 0;
    // First value of the symbol size pair (4900 until changed).
    virtual std::int32_t SymbolWidth() const = 0;
    // 0 normal; 1, 2, 3 while the chart-update service has the databases detached.
    virtual int UpdateState() const = 0;
    virtual void SetUpdateState(int state) = 0;
    virtual bool IsInitialized() const = 0;
    // Switches every view to colour scheme 0..4 of the manager, with reload its palette as well; 0 on
    // success.
    virtual HRESULT SetColorScheme(int scheme, bool reload) = 0;
    // Whether the calibrated colours are on (the views then hand out the calibrated colour table).
    virtual bool CalibratedPalette() const { return false; }

    // Set while a route check batch is asked for or runs (set by the view, cleared by the worker).
    std::atomic<std::uint8_t> routeCheckBusy{0};

protected:
    ~MapManagerLink() = default;
};
