// What the folders below the chart object inspector may ask of it. The inspector implements this and
// registers itself while it exists; the dialogs of the domain reach it only through here.
#pragma once

#include "engine/IGeoObject.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

class QWidget;

class ChartInspectorLink {
public:
    // The window, for showing, hiding, placing and its caption.
    virtual QWidget* Window() = 0;
    // Loads the objects (records {database, identifier}; the records' references stay the caller's) or,
    // with `single`, the first object alone. An empty value empties it.
    virtual void ShowObjects(Variant* objects, IUnknown* searchResult, bool single) = 0;
    // The objects at the pick position again, while a list is shown.
    virtual void RefreshPickReport() = 0;
    // The object selected in the list; null when none.
    virtual RefPtr<IGeoObject> SelectedObject() const = 0;

protected:
    ~ChartInspectorLink() = default;
};

// The inspector, or null before it is created and after it is destroyed.
ChartInspectorLink* ChartInspector();
// Called by the inspector as it is created (itself) and destroyed (null).
void SetChartInspector(ChartInspectorLink* inspector);
