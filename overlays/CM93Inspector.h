// The chart object inspector: a stay-on-top window at the bottom of the screen that lists the chart objects
// found at a chart position, or one chart object, with their attributes. Selecting an object highlights it
// on the chart and puts its position into the caption.
#pragma once

#include "engine/IGeoObject.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "state/ChartInspectorLink.h"

#include <QWidget>

#include <string>

class QToolButton;
class TXObjectInspector;

class TCM93Inspector : public QWidget, public ChartInspectorLink {
public:
    explicit TCM93Inspector(QWidget* owner = nullptr);
    ~TCM93Inspector() override;

    // Loads the control with the objects (records {database, identifier}; the records' references stay the
    // caller's) or, with `single`, the first object alone. An empty value empties it.
    void ShowObjects(Variant* objects, IUnknown* searchResult, bool single) override;
    // The objects at the pick position again, while a list is shown.
    void RefreshPickReport() override;
    QWidget* Window() override { return this; }
    RefPtr<IGeoObject> SelectedObject() const override { return selectedObject; }
    void FormShow();
    void FormHide();
    void FormKeyDown(int key, int shift);
    void XObjectInspector1SelectObject(const std::string& id);
    void sbValDescriptClick();
    void sbLegendClick();

    TXObjectInspector* XObjectInspector1 = nullptr;
    QWidget* PanelOptions = nullptr;
    QToolButton* sbValDescript = nullptr;
    QToolButton* sbLegend = nullptr;

    bool singleObjectMode = false;
    RefPtr<IGeoObject> selectedObject;
    // Set while the alert list feeds the inspector: a selection then leaves the chart highlight alone.

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceOptions();
    void ApplyValueFormat();
};

extern TCM93Inspector* CM93Inspector;
