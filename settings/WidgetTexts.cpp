// The words of a control, whatever its kind.
#include "settings/WidgetTexts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The tab widget that shows `object` as one of its pages, with the page's index.
QTabWidget* TabOwner(const QObject* object, int* index)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. A page of a stacked widget that stands outside a tab widget passes the first
    // test and fails the cast below.
    const auto* page = qobject_cast<const QWidget*>(object);
    if (!page || !qobject_cast<QStackedWidget*>(page->parentWidget()))
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(const_cast<QWidget*>(page));
    // indexOf() gives -1 for a widget that is not a page, and null is returned then. Callers may
    // use the index only with a non-null result.
    return *index >= 0 ? tabs : nullptr;
}

// A writable "text" or "title" property of a control this file has no case for.
const char* TextPropertyOf(const QObject* object)
{
    if (qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QComboBox*>(object))
        return nullptr; // their text is their value
    const QMetaObject* meta = object->metaObject();
    // The order decides: an object with both "text" and "title" is known by its "text". A property
    // of another type than QString, or a read-only one, is passed over, so a name returned here
    // can be read as well as set.
    for (const char* name : {"text", "title", "caption"}) {
        const int i = meta->indexOfProperty(name);
        if (i >= 0 && meta->property(i).isWritable() &&
            meta->property(i).metaType().id() == QMetaType::QString)
            return name;
    }
    return nullptr;
}

// The tab page test comes first because a page may itself be a group box or another kind handled
// below, and its tab's text is then taken as its caption. SetCaption tests the kinds in the same
// order; keep the two alike, or a caption read from one place is written to another.
QString CaptionOf(const QObject* object)
{
    int tab = -1;
    if (const QTabWidget* tabs = TabOwner(object, &tab))
        return tabs->tabText(tab);
    if (const auto* b = qobject_cast<const QAbstractButton*>(object))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(object))
        return l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(object))
        return g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(object))
        return e->text();
    if (const auto* m = qobject_cast<const QMenu*>(object))
        return m->title();
    if (const auto* a = qobject_cast<const QAction*>(object))
        return a->text();
    // Controls without a case of their own are reached through their meta-object, so a custom
    // control takes part by declaring a writable QString property of a known name.
    if (const char* name = TextPropertyOf(object))
        return object->property(name).toString();
    return {};
}

// True means that the object is of a kind that has a caption, not that the text differs from
// before.
bool SetCaption(QObject* object, const QString& text)
{
    int tab = -1;
    if (QTabWidget* tabs = TabOwner(object, &tab)) {
        tabs->setTabText(tab, text);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(object))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(object))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(object))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(object))
        e->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(object))
        m->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(object))
        a->setText(text);
    else if (const char* name = TextPropertyOf(object))
        object->setProperty(name, text);
    else
        return false;
    return true;
}

// Kinds without items count 0, which lets the range checks of ItemOf and SetItem refuse them at
// any index.
int ItemCount(const QObject* object)
{
    if (const auto* c = qobject_cast<const QComboBox*>(object))
        return c->count();
    if (const auto* l = qobject_cast<const QListWidget*>(object))
        return l->count();
    if (const auto* t = qobject_cast<const QTabWidget*>(object))
        return t->count();
    if (const auto* t = qobject_cast<const QTabBar*>(object))
        return t->count();
    return 0;
}

QString ItemOf(const QObject* object, int i)
{
    if (i < 0 || i >= ItemCount(object))
        return {};
    if (const auto* c = qobject_cast<const QComboBox*>(object))
        return c->itemText(i);
    // The range check above rules out a null item.
    if (const auto* l = qobject_cast<const QListWidget*>(object))
        return l->item(i)->text();
    if (const auto* t = qobject_cast<const QTabWidget*>(object))
        return t->tabText(i);
    if (const auto* t = qobject_cast<const QTabBar*>(object))
        return t->tabText(i);
    return {};
}

// The range check settles the kind as well: a count above 0 comes only from the four classes
// tested below, so one branch always matches and the final true holds.
bool SetItem(QObject* object, int i, const QString& text)
{
    if (i < 0 || i >= ItemCount(object))
        return false;
    if (auto* c = qobject_cast<QComboBox*>(object))
        c->setItemText(i, text);
    else if (auto* l = qobject_cast<QListWidget*>(object))
        l->item(i)->setText(text);
    else if (auto* t = qobject_cast<QTabWidget*>(object))
        t->setTabText(i, text);
    else if (auto* t = qobject_cast<QTabBar*>(object))
        t->setTabText(i, text);
    return true;
}

// A QTableWidget is a QTableView too and is counted through its model. A plain view may have no
// model yet and then has no columns.
int ColumnCount(const QObject* object)
{
    if (const auto* t = qobject_cast<const QTreeWidget*>(object))
        return t->columnCount();
    if (const auto* t = qobject_cast<const QTableView*>(object))
        return t->model() ? t->model()->columnCount() : 0;
    return 0;
}

QString ColumnOf(const QObject* object, int i)
{
    if (i < 0 || i >= ColumnCount(object))
        return {};
    if (const auto* t = qobject_cast<const QTreeWidget*>(object))
        return t->headerItem() ? t->headerItem()->text(i) : QString();
    // ColumnCount was above i, so what is left here is a table view with a model; neither pointer
    // can be null.
    const auto* t = qobject_cast<const QTableView*>(object);
    return t->model()->headerData(i, Qt::Horizontal).toString();
}

bool SetColumn(QObject* object, int i, const QString& text)
{
    if (i < 0 || i >= ColumnCount(object))
        return false;
    if (auto* t = qobject_cast<QTreeWidget*>(object)) {
        t->headerItem()->setText(i, text);
        return true;
    }
    // The table widget is tested before the view it derives from, because its titles are items
    // that may not have been made. Column 0 without an item reads as "1", the model's default
    // number; setting its text makes the item first, and the table then owns it.
    if (auto* t = qobject_cast<QTableWidget*>(object)) {
        QTableWidgetItem* item = t->horizontalHeaderItem(i);
        if (!item)
            t->setHorizontalHeaderItem(i, item = new QTableWidgetItem());
        item->setText(text);
        return true;
    }
    // The model decides: the result is false when it does not accept header texts, as with the
    // default of QAbstractItemModel.
    auto* t = qobject_cast<QTableView*>(object);
    return t->model()->setHeaderData(i, Qt::Horizontal, text);
}

// Parts of compound controls (a tab widget's bar, a spin box's edit box) show their owner's texts.
bool IsInnerPart(const QObject* object)
{
    // Qt gives such parts object names like "qt_tabwidget_tabbar" and "qt_spinbox_lineedit". A
    // control of the program whose name begins with "qt_" would be left out as well.
    return object->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

// The names are spelled like the enumerators; a value outside the enumeration gives an empty
// string, not null.
const char* TextPropertyName(TextProperty property)
{
    switch (property) {
    case TextProperty::Caption:
        return "Caption";
    case TextProperty::Hint:
        return "Hint";
    case TextProperty::Item:
        return "Item";
    case TextProperty::Column:
        return "Column";
    case TextProperty::WindowCaption:
        return "WindowCaption";
    }
    return "";
}

// The index counts for Item and Column alone. Hints need two casts because a QAction is not a
// widget.
QString WidgetText(const QObject* object, TextProperty property, int index)
{
    if (!object)
        return {};
    switch (property) {
    case TextProperty::Caption:
        return CaptionOf(object);
    case TextProperty::Hint:
        if (const auto* w = qobject_cast<const QWidget*>(object))
            return w->toolTip();
        if (const auto* a = qobject_cast<const QAction*>(object))
            return a->toolTip();
        return {};
    case TextProperty::Item:
        return ItemOf(object, index);
    case TextProperty::Column:
        return ColumnOf(object, index);
    case TextProperty::WindowCaption:
        if (const auto* w = qobject_cast<const QWidget*>(object))
            return w->windowTitle();
        return {};
    }
    return {};
}

// Mirrors WidgetText case by case, so the object, property and index of a ShownText can be handed
// back here to replace that text.
bool SetWidgetText(QObject* object, TextProperty property, int index, const QString& text)
{
    if (!object)
        return false;
    switch (property) {
    case TextProperty::Caption:
        return SetCaption(object, text);
    case TextProperty::Hint:
        if (auto* w = qobject_cast<QWidget*>(object)) {
            w->setToolTip(text);
            return true;
        }
        if (auto* a = qobject_cast<QAction*>(object)) {
            a->setToolTip(text);
            return true;
        }
        return false;
    case TextProperty::Item:
        return SetItem(object, index, text);
    case TextProperty::Column:
        return SetColumn(object, index, text);
    case TextProperty::WindowCaption:
        if (auto* w = qobject_cast<QWidget*>(object)) {
            w->setWindowTitle(text);
            return true;
        }
        return false;
    }
    return false;
}

// `window` must not be null. The entries hold plain pointers that do not keep the objects alive,
// so a list must not be used after its controls are deleted.
std::vector<ShownText> CollectShownTexts(QWidget* window)
{
    std::vector<ShownText> texts;
    const auto add = [&](QObject* object, TextProperty property, int index) {
        // Trimming serves the test alone; the text is stored with its spaces as the control gave
        // it.
        const QString text = WidgetText(object, property, index);
        if (!text.trimmed().isEmpty())
            texts.push_back({window, object, property, index, text});
    };
    add(window, TextProperty::WindowCaption, 0);
    std::vector<QObject*> objects{window};
    // Windows the window owns (tool windows made with it as parent) are windows of their own.
    const auto inOwnWindow = [window](QObject* o) {
        // Climbs from the object towards `window`. A button in an owned dialog meets the dialog
        // first and is left out, and so is the dialog itself.
        for (; o && o != window; o = o->parent())
            if (const auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
                return false;
        return true;
    };
    for (QObject* child : window->findChildren<QObject*>())
        if (inOwnWindow(child))
            objects.push_back(child);
    for (QObject* object : objects) {
        // Without this a tab widget's texts would be listed a second time, as items of its inner
        // bar.
        if (IsInnerPart(object))
            continue;
        if (object != window)
            add(object, TextProperty::Caption, 0);
        add(object, TextProperty::Hint, 0);
        // A tab widget's tab texts are the captions of its pages.
        if (!qobject_cast<QTabWidget*>(object))
            for (int i = 0; i < ItemCount(object); ++i)
                add(object, TextProperty::Item, i);
        for (int i = 0; i < ColumnCount(object); ++i)
            add(object, TextProperty::Column, i);
    }
    return texts;
}
