/*
 * Asks for a name and a line of information, and keeps the names given before in the current
 * user's registry. Each name is stored as a value name under one key, and the key's default value
 * holds the latest one. LoadRespondents fills the combo box from RespondentNames whenever the
 * dialog is shown; m_okClick puts the answers into the public fields, passes the name to
 * RememberRespondent and accepts the dialog. The fields have to be read before the dialog is shown
 * again, since that empties them.
 */
#include "chartlibrary/FormMUModifiedBy.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/Registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormMUModifiedBy* FormMUModifiedBy = nullptr;

namespace {

constexpr const char* kRespondentKey = "SOFTWARE\\Dravn\\Skarvon\\Manual Updates\\Respondent List";

// The value names of a key in enumeration order (the default value as an empty name).
std::vector<std::string> ValueNames(HKEY key)
{
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[1024];
        // RegEnumValueA overwrites size with the length of the name, so it is set to the full
        // buffer again for each value. The loop ends at the first call that fails, normally
        // because no values are left.
        DWORD size = sizeof name;
        if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, size);
    }
    return names;
}

std::string DefaultValue(HKEY key)
{
    char text[1024] = {};
    // One byte less than the zeroed buffer is offered, so the text is terminated even when the
    // stored value is not.
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return std::string(text);
}

bool SetText(HKEY key, const char* name, const std::string& text)
{
    // The size includes the terminating zero, as REG_SZ data requires.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

} // namespace

std::vector<std::string> RespondentNames(std::string* latest)
{
    if (latest)
        latest->clear();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRespondentKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::vector<std::string> names;
    for (std::string& name : ValueNames(key))
        if (!name.empty())
            names.push_back(std::move(name));
    if (latest)
        *latest = DefaultValue(key);
    RegCloseKey(key);
    return names;
}

bool RememberRespondent(const std::string& name)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRespondentKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // Full: the oldest name goes (the default value stands first).
    const std::vector<std::string> names = ValueNames(key);
    // names counts the default value too: with 20 names stored it has 21 entries, 21 > 20 holds
    // and names[1] goes. With 19 names it has 20 entries and nothing is dropped.
    if (names.size() > static_cast<std::size_t>(TFormMUModifiedBy::kMostRespondents))
        RegDeleteValueA(key, names[1].c_str());
    // Written again, the name moves to the end.
    RegDeleteValueA(key, name.c_str());
    const bool ok = SetText(key, "", name) && SetText(key, name.c_str(), std::string());
    RegCloseKey(key);
    return ok;
}

TFormMUModifiedBy::TFormMUModifiedBy(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    FormMUModifiedBy = this;
    setObjectName(QStringLiteral("FormMUModifiedBy"));
    setWindowTitle(QStringLiteral("Modified By"));
    resize(550, 209);
    PanelControls = new QWidget(this);
    PanelControls->setObjectName(QStringLiteral("PanelControls"));
    PanelControls->resize(497, 113);
    Label2 = new QLabel(QStringLiteral("Update information"), PanelControls);
    Label2->setObjectName(QStringLiteral("Label2"));
    EditInfo = new QLineEdit(PanelControls);
    EditInfo->setObjectName(QStringLiteral("EditInfo"));
    EditInfo->setFixedWidth(361);
    Label1 = new QLabel(QStringLiteral("Modified By"), PanelControls);
    Label1->setObjectName(QStringLiteral("Label1"));
    m_list = new QComboBox(PanelControls);
    m_list->setObjectName(QStringLiteral("m_list"));
    m_list->setEditable(true);
    m_list->setFixedWidth(161);
    m_ok = new QPushButton(QStringLiteral("OK"), PanelControls);
    m_ok->setObjectName(QStringLiteral("m_ok"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), PanelControls);
    m_cancel->setObjectName(QStringLiteral("m_cancel"));
    m_cancel->setAutoDefault(false);
    auto* grid = new QGridLayout(PanelControls);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(EditInfo, 0, 1, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(m_list, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, [this] { m_okClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadRespondents();
}

TFormMUModifiedBy::~TFormMUModifiedBy()
{
    // A dialog created later may have taken the pointer over, so it is cleared only while it names
    // this one.
    if (FormMUModifiedBy == this)
        FormMUModifiedBy = nullptr;
}

void TFormMUModifiedBy::LoadRespondents()
{
    RespondentName.clear();
    UpdateInformation.clear();
    EditInfo->clear();
    m_list->clear();
    std::string latest;
    int chosen = -1;
    for (const std::string& name : RespondentNames(&latest)) {
        // The count before addItem is the index this name is about to get. With no match chosen
        // stays -1 and nothing is preselected.
        if (!latest.empty() && name == latest)
            chosen = m_list->count();
        m_list->addItem(QString::fromStdString(name));
    }
    m_list->setCurrentIndex(chosen);
}

void TFormMUModifiedBy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LoadRespondents();
    EditInfo->setFocus();
}

void TFormMUModifiedBy::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Centres the panel: in a dialog of 550 by 209, a panel of 497 by 113 goes to 275 - 248 = 27
    // and 104 - 56 = 48.
    PanelControls->move(width() / 2 - PanelControls->width() / 2, height() / 2 - PanelControls->height() / 2);
}

void TFormMUModifiedBy::m_okClick()
{
    QString name = m_list->currentText();
    if (name.isEmpty() && m_list->currentIndex() >= 0)
        name = m_list->itemText(m_list->currentIndex());
    RespondentName = name;
    UpdateInformation = EditInfo->text();
    // Without a name the dialog stays open and nothing is remembered. Once there is one, accepting
    // does not depend on the result of RememberRespondent.
    if (name.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("Name is Mandatory Attribute"), QString(), MB_OK);
        return;
    }
    RememberRespondent(name.toStdString());
    accept();
}
