// The object inspector control: lists chart objects with all their attributes, the values of enumerated
// attributes with their meanings in the format the owner sets, and reports the object the operator
// selects by its identifier text.
#pragma once

#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoObject.h"
#include "engine/controls/AppearanceFonts.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Numbered properties of the control.
enum : std::int32_t {
    kInspectorSingleObject = 0, // VT_I4: 1 shows the object of kInspectorObject, 0 the list
    kInspectorObject = 1,       // VT_UNKNOWN: the object of the single-object display
    kInspectorReset = 6,        // VT_I4: set to 0 after every load
    kInspectorValueFormat = 12, // VT_BSTR: format of a value's meaning appended to it (" (%s)"), or empty
};

class TXObjectInspector : public QTreeWidget, public IAppearanceFonts {
public:
    explicit TXObjectInspector(QWidget* parent = nullptr);

    // E_INVALIDARG for a number or value type the control does not take.
    HRESULT PutProperty(std::int32_t n, const Variant& value);
    // S_FALSE with VT_EMPTY when the property was never set.
    HRESULT GetProperty(std::int32_t n, Variant* value) const;
    // Loads the list: a one-dimensional byte array of records {database pointer, 16-byte identifier}; the
    // records' references stay the caller's. An empty value empties the list.
    HRESULT SetInfo(const Variant& objects);
    // The attribute rows in the text font, each object's row in the caption font.
    bool SetFonts(const QFont& heading, const QFont& caption, const QFont& text) override;
    // The object the operator selects, as its identifier text "{...}".
    std::function<void(const std::string& id)> OnSelectObject;
    // A double click on the row of a picture attribute (PICREP) whose file the database keeps with the
    // object's cell: the file's path and its name as the attribute gives it.
    std::function<void(const QString& path, const QString& name)> OnOpenPicture;
    // Row roles of such an attribute: the file's path and its name.
    static constexpr int kFilePathRole = Qt::UserRole + 1;
    static constexpr int kFileNameRole = Qt::UserRole + 2;

    // The objects shown, in list order.
    std::size_t ObjectCount() const { return shown_.size(); }
    IGeoObject* ObjectAt(std::size_t i) const { return shown_[i].object.Get(); }
    QTreeWidgetItem* ObjectItem(std::size_t i) const { return topLevelItem(static_cast<int>(i)); }
    // The identifier text of the selected object ("" none); a new list keeps it only while it lists it.
    const std::string& SelectedId() const { return selectedId_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Shown {
        RefPtr<IGeoObject> object;
        RefPtr<IGeoDatabaseDictionary> dictionary;
        std::string id;
    };
    void Rebuild();
    void AddObject(const Shown& shown);
    void CurrentChanged(QTreeWidgetItem* item);

    std::vector<Shown> list_;
    std::vector<Shown> shown_;
    Variant properties_[kInspectorValueFormat + 1];
    bool single_ = false;
    std::string format_;
    QFont objectFont_;
    bool objectFontSet_ = false;
    std::string selectedId_;
    bool rebuilding_ = false;
    bool pressing_ = false;
};
