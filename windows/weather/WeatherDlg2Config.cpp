// The weather window's subscription and connection pages, reached from the request set-up page: what the
// ship's subscription holds, and the download's transport settings (connection kind, region, time-out,
// attachment size, HTTP proxy) written back through the download manager.
#include "windows/weather/WeatherDlg2.h"

#include "common/GeoTexts.h"
#include "common/NamedControl.h"
#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherCoordinateText.h"
#include "weather/WeatherTime.h"
#include "weatherdl/WeatherDLManager.h"
#include "weatherdl/WeatherSub.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A product with this GUID is listed as worldwide, without looking at its edges.
constexpr const char* kWorldWide = "{00000000-0000-0000-0000-000000000001}";

// A whole number from an edit field, or the fallback.
int WholeNumber(const QLineEdit* edit, int fallback)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

// The id of each button is its place in the list, and the load, click and save code relies on
// that: reordering the items changes what gets stored. The box needs its layout before this call,
// which radioGroup sees to.
void TWeatherDlg2::AddRadioItems(QGroupBox* box, QButtonGroup* group, const QStringList& items)
{
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        // Names are the box's name plus the index, such as WDCrgpHost0 for the first region.
        b->setObjectName(box->objectName() + QString::number(i));
        group->addButton(b, i);
        box->layout()->addWidget(b);
    }
}

// Builds both pages once, with their widgets empty; ShowSubscription and ShowConnectionConfig fill
// them each time they are opened. The panels are nested, HTTP, manual proxy, login, so hiding an
// outer one takes the inner ones with it.
void TWeatherDlg2::BuildConfigPages()
{
    // Two more buttons on the request set-up page.
    WDSbtnShowSub = Named(new QPushButton(QStringLiteral("Show Subscription")), "WDSbtnShowSub");
    WDSbtnConfig = Named(new QPushButton(QStringLiteral("Configure Connection")), "WDSbtnConfig");
    if (auto* grid = qobject_cast<QGridLayout*>(TabDataSetupReq->layout())) {
        // Read before anything is added, so both buttons land together in a new row below the
        // existing ones.
        const int row = grid->rowCount();
        grid->addWidget(WDSbtnShowSub, row, 0);
        grid->addWidget(WDSbtnConfig, row, 1);
    }

    TabDataSubscription = Named(new QWidget, "TabDataSubscription");
    auto* sub = new QVBoxLayout(TabDataSubscription);
    WDSSmemSub = Named(new QPlainTextEdit, "WDSSmemSub");
    WDSSmemSub->setReadOnly(true);
    WDSSbtnBack = Named(new QPushButton(QStringLiteral("Back")), "WDSSbtnBack");
    sub->addWidget(WDSSmemSub, 1);
    sub->addWidget(WDSSbtnBack, 0, Qt::AlignRight);
    PageControlClient->addWidget(TabDataSubscription);

    TabDataConfig = Named(new QWidget, "TabDataConfig");
    auto* config = new QGridLayout(TabDataConfig);
    const auto radioGroup = [](const char* caption, const char* name, QButtonGroup*& group, QWidget* owner) {
        auto* box = Named(new QGroupBox(QString::fromLatin1(caption)), name);
        box->setLayout(new QHBoxLayout);
        // The group is returned through the reference and belongs to the dialog, while the box
        // gets its parent later, from the layout it is added to.
        group = new QButtonGroup(owner);
        return box;
    };
    const auto label = [](const char* text, const char* name) {
        return Named(new QLabel(QString::fromLatin1(text)), name);
    };
    WDCpnlCommon = Named(new QWidget, "WDCpnlCommon");
    auto* common = new QFormLayout(WDCpnlCommon);
    WDCrgpHost = radioGroup("Connect To Server", "WDCrgpHost", WDCrgpHostItems, this);
    AddRadioItems(WDCrgpHost, WDCrgpHostItems,
                  {QStringLiteral("Europe"), QStringLiteral("Americas"), QStringLiteral("Asia")});
    WDCledTimeout = Named(new QLineEdit, "WDCledTimeout");
    WDCledAttSize = Named(new QLineEdit, "WDCledAttSize");
    WDCrgpProtocol = radioGroup("Communication Type", "WDCrgpProtocol", WDCrgpProtocolItems, this);
    AddRadioItems(WDCrgpProtocol, WDCrgpProtocolItems,
                  {QStringLiteral("Internet"), QStringLiteral("E-Mail")});
    common->addRow(WDCrgpHost);
    common->addRow(label("Connection Timeout  (s)", "WDClblTimeout"), WDCledTimeout);
    common->addRow(label("Max Attachment Size (kb)", "WDClblAttSize"), WDCledAttSize);
    common->addRow(WDCrgpProtocol);

    WDCpnlHTTP = Named(new QWidget, "WDCpnlHTTP");
    auto* http = new QVBoxLayout(WDCpnlHTTP);
    WDCrgpProxyType = radioGroup("HTTP Proxy Server", "WDCrgpProxyType", WDCrgpProxyTypeItems, this);
    AddRadioItems(WDCrgpProxyType, WDCrgpProxyTypeItems,
                  {QStringLiteral("Auto"), QStringLiteral("Direct"), QStringLiteral("Manual")});
    http->addWidget(WDCrgpProxyType);
    WDCpnlHTTPManual = Named(new QWidget, "WDCpnlHTTPManual");
    auto* manual = new QFormLayout(WDCpnlHTTPManual);
    WDCledProxyServer = Named(new QLineEdit, "WDCledProxyServer");
    WDCledProxyPort = Named(new QLineEdit, "WDCledProxyPort");
    WDCchbProxyManual = Named(new QCheckBox(QStringLiteral("Manual Login")), "WDCchbProxyManual");
    manual->addRow(label("Proxy Server", "WDClblProxyServer"), WDCledProxyServer);
    manual->addRow(label("Proxy Port", "WDClblProxyPort"), WDCledProxyPort);
    manual->addRow(WDCchbProxyManual);
    WDCpnlHTTPManualBasic = Named(new QWidget, "WDCpnlHTTPManualBasic");
    auto* basic = new QFormLayout(WDCpnlHTTPManualBasic);
    WDCledProxyUser = Named(new QLineEdit, "WDCledProxyUser");
    WDCledProxyPassword = Named(new QLineEdit, "WDCledProxyPassword");
    WDCledProxyPassword->setEchoMode(QLineEdit::Password);
    basic->addRow(label("Proxy User", "WDClblProxyUser"), WDCledProxyUser);
    basic->addRow(label("Password", "WDClblProxyPassword"), WDCledProxyPassword);
    manual->addRow(WDCpnlHTTPManualBasic);
    http->addWidget(WDCpnlHTTPManual);

    WDClblNotSupported =
        Named(new QLabel(QStringLiteral("Current Configuration is not supported by this interface. "
                                        "Edit Configuration.xml manually.")),
              "WDClblNotSupported");
    WDClblNotSupported->setWordWrap(true);
    WDCbtnSave = Named(new QPushButton(QStringLiteral("Save Config")), "WDCbtnSave");
    WDCbtnBack = Named(new QPushButton(QStringLiteral("Back")), "WDCbtnBack");
    // The label lies under the panels: it shows wherever they are hidden.
    config->addWidget(WDClblNotSupported, 0, 0, 2, 2);
    config->addWidget(WDCpnlCommon, 0, 0);
    config->addWidget(WDCpnlHTTP, 0, 1);
    config->setRowStretch(1, 1);
    config->addWidget(WDCbtnBack, 2, 0, Qt::AlignLeft);
    config->addWidget(WDCbtnSave, 2, 1, Qt::AlignRight);
    PageControlClient->addWidget(TabDataConfig);

    connect(WDSbtnShowSub, &QPushButton::clicked, this, [this] { WDSbtnShowSubClick(); });
    connect(WDSSbtnBack, &QPushButton::clicked, this, [this] { WDSSbtnBackClick(); });
    connect(WDSbtnConfig, &QPushButton::clicked, this, [this] { WDSbtnConfigClick(); });
    connect(WDCbtnBack, &QPushButton::clicked, this, [this] { WDCbtnBackClick(); });
    connect(WDCbtnSave, &QPushButton::clicked, this, [this] { WDCbtnSaveClick(); });
    // idClicked and clicked report the user's clicks only, not setChecked. ShowConnectionConfig
    // therefore has to set the visibility of the panels itself when it loads the values.
    connect(WDCrgpProtocolItems, &QButtonGroup::idClicked, this, [this] { WDCrgpProtocolClick(); });
    connect(WDCrgpProxyTypeItems, &QButtonGroup::idClicked, this, [this] { WDCrgpProxyTypeClick(); });
    connect(WDCchbProxyManual, &QCheckBox::clicked, this, [this] { WDCchbProxyManualClick(); });
}

// The text is made anew on each opening, so it shows the subscription as it is loaded at that
// moment.
void TWeatherDlg2::WDSbtnShowSubClick()
{
    ShowSubscription();
    PageControlClient->setCurrentWidget(TabDataSubscription);
}

void TWeatherDlg2::WDSSbtnBackClick()
{
    // The set-up page is made current before it is refreshed, because RequestSetupShown looks at
    // the current page and an area fit is skipped while another is in front.
    PageControlClient->setCurrentWidget(TabDataSetupReq);
    SetupRequestPage();
}

void TWeatherDlg2::WDSbtnConfigClick()
{
    // Reloads the fields from the manager's configuration, so edits left behind with Back are gone
    // on the next opening.
    ShowConnectionConfig();
    PageControlClient->setCurrentWidget(TabDataConfig);
}

void TWeatherDlg2::WDCbtnBackClick()
{
    // Leaves the configuration untouched: only WDCbtnSaveClick writes the fields back.
    PageControlClient->setCurrentWidget(TabDataSetupReq);
    SetupRequestPage();
}

namespace {

// The memo's lines for the subscribed products, in their order.
QStringList SubscriptionLines(const WeatherSub& sub, double now)
{
    // Each product gives a block of lines closed by an empty one. An id in ProductOrder without a
    // matching product is passed over.
    QStringList lines;
    for (int id : sub.ProductOrder) {
        const WeatherSub_Product* p = sub.Find(id);
        if (!p)
            continue;
        lines << QString::fromStdString(p->Name) << QString::fromStdString(p->Description);
        const QString expiry = QLocale().toString(WeatherDateTime(p->Valid).date(), QLocale::LongFormat);
        // The end of validity is compared to the moment, though only the date is printed: a
        // subscription can read as expired on the very day shown.
        lines << (p->Valid >= now ? QStringLiteral("Valid until %1") : QStringLiteral("Expired %1"))
                     .arg(expiry);
        lines << QStringLiteral("Subscription limited to %1 sq. degrees").arg(p->Area, 0, 'f', 0);
        if (p->GUID == kWorldWide) {
            lines << QStringLiteral("Area: Worldwide");
        } else {
            QString area = QStringLiteral("Area:");
            const double north = p->North, south = p->South, east = p->East, west = p->West;
            // An edge is named only where it differs from 80, -80, 180 or -180, the same values
            // UseModelArea takes as no bounds. A product limited to 60 in the north alone gives
            // "Area: North: 60 00.00N".
            if (north != 80.0)
                area += QStringLiteral(" North: ") + WeatherCoordinateText(north, false);
            if (south != -80.0)
                area += QStringLiteral(" South: ") + WeatherCoordinateText(south, false);
            if (east != 180.0)
                area += QStringLiteral(" East: ") + WeatherCoordinateText(east, true);
            if (west != -180.0)
                area += QStringLiteral(" West: ") + WeatherCoordinateText(west, true);
            lines << area;
        }
        // The longest period and the finest step are shown. Periods 3, 5, 7 with steps 6 and 3
        // give "up to 7 days with 3 hours resolution". The step starts from 24, so nothing coarser
        // than 24 hours is ever printed, and an empty list leaves the starting value.
        int period = 0, step = 24;
        for (int v : p->Periods)
            period = std::max(period, v);
        for (int v : p->TimeSteps)
            step = std::min(step, v);
        lines << QStringLiteral("Forecast period up to %1 %2 with %3 %4 resolution")
                     .arg(period)
                     .arg(period == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                     .arg(step)
                     .arg(step == 1 ? QStringLiteral("hour") : QStringLiteral("hours"));
        lines << QStringLiteral("Available Parameters:");
        for (const auto& [objectId, o] : p->Objects)
            lines << QStringLiteral("    - %1  (%2)").arg(QString::fromStdString(o.Name), QString::fromStdString(o.Description));
        lines << QString();
    }
    return lines;
}

} // namespace

void TWeatherDlg2::ShowSubscription()
{
    // A missing manager and a subscription not yet loaded are treated alike and end in the same
    // message.
    const WeatherSub* sub = WeatherDL && WeatherDL->Subscription.Loaded ? &WeatherDL->Subscription : nullptr;
    WDSSmemSub->setPlainText(sub ? SubscriptionLines(*sub, WeatherUtcNow()).join(QLatin1Char('\n'))
                                 : QStringLiteral("No subscription data has been loaded."));
}

// Starts with everything hidden and Save disabled, then opens up only what the configuration
// allows. An early return thus leaves just the "not supported" label, and a configuration this
// page cannot represent cannot be overwritten from it.
void TWeatherDlg2::ShowConnectionConfig()
{
    WDCpnlCommon->hide();
    WDCpnlHTTP->hide();
    WDCpnlHTTPManual->hide();
    WDCpnlHTTPManualBasic->hide();
    WDCbtnSave->setEnabled(false);
    if (!WeatherDL || !WeatherDL->Initialized)
        return;
    const WeatherDLConfig& c = WeatherDL->Config;
    // Only two of the protocol types have a radio button: 1 is Internet, 5 is E-Mail.
    if (!c.ConfigLoaded || (c.ProtocolType != 1 && c.ProtocolType != 5))
        return;
    const bool grouped = sdkVersions.ChartKitVersion >= kGroupedConfigVersion;
    // The grouped form knows one region only.
    WDCrgpHostItems->button(1)->setVisible(!grouped);
    WDCrgpHostItems->button(2)->setVisible(!grouped);
    if (grouped) {
        WDCrgpHostItems->button(0)->setChecked(true);
    } else {
        // Host is stored from 1 to 3, the buttons count from 0: Host 2 checks button 1,
        // "Americas". The range check also keeps button() from returning null for an unknown id.
        if (c.Host < 1 || c.Host > 3)
            return;
        WDCrgpHostItems->button(c.Host - 1)->setChecked(true);
    }
    // For values found unfit after the panels have been shown: it takes them away again and locks
    // Save. Hiding the two outer panels is enough, as the manual ones lie inside.
    const auto unsupported = [this] {
        WDCpnlCommon->hide();
        WDCpnlHTTP->hide();
        WDCbtnSave->setEnabled(false);
    };
    WDCpnlCommon->show();
    WDCbtnSave->setEnabled(true);
    WDCledTimeout->setText(QString::number(c.Timeout));
    // The grouped form's size is read from the file attachment field, the other's from the general
    // one. Saving writes the same number to both, so either form finds it again.
    WDCledAttSize->setText(QString::number(grouped ? c.FileAttachmentSize : c.AttachmentSize));
    WDCrgpProtocolItems->button(c.ProtocolType == 5 ? 1 : 0)->setChecked(true);
    // Proxy settings matter to the Internet protocol alone, so the panel stays hidden for E-Mail.
    WDCpnlHTTP->setVisible(c.ProtocolType == 1);
    // Stored proxy types 0, 1 and 3 are Auto, Direct and Manual, at items 0, 1 and 2. Anything
    // else becomes -1 and is reported as unsupported, rather than shown as a wrong choice.
    const int proxyItem = c.HTTPProxyType == 0 ? 0 : c.HTTPProxyType == 1 ? 1 : c.HTTPProxyType == 3 ? 2 : -1;
    if (proxyItem < 0)
        return unsupported();
    WDCrgpProxyTypeItems->button(proxyItem)->setChecked(true);
    WDCpnlHTTPManual->setVisible(proxyItem == 2);
    WDCledProxyServer->setText(FromCp1252(c.HTTPProxyServer));
    WDCledProxyPort->setText(QString::number(c.HTTPProxyPort));
    // Type 1 stands for a login with user and password, type 2 for none. Another type has no
    // counterpart in the check box, so the page is closed to editing, even if the proxy itself is
    // not manual.
    if (c.HTTPProxyAuthType != 1 && c.HTTPProxyAuthType != 2)
        return unsupported();
    WDCchbProxyManual->setChecked(c.HTTPProxyAuthType == 1);
    WDCpnlHTTPManualBasic->setVisible(c.HTTPProxyAuthType == 1);
    WDCledProxyUser->setText(FromCp1252(c.HTTPProxyUser));
    WDCledProxyPassword->setText(FromCp1252(c.HTTPProxyPassword));
}

void TWeatherDlg2::WDCrgpProtocolClick()
{
    // Id 0 is Internet, by its place in the list given to AddRadioItems.
    WDCpnlHTTP->setVisible(WDCrgpProtocolItems->checkedId() == 0);
}

void TWeatherDlg2::WDCrgpProxyTypeClick()
{
    // Id 2 is Manual. The login panel inside keeps its own state, so it comes back as it was left.
    WDCpnlHTTPManual->setVisible(WDCrgpProxyTypeItems->checkedId() == 2);
}

void TWeatherDlg2::WDCchbProxyManualClick()
{
    WDCpnlHTTPManualBasic->setVisible(WDCchbProxyManual->isChecked());
}

// Reverses the mappings of ShowConnectionConfig and writes straight into the manager's
// configuration; SetConfig then puts it into effect or reports an error.
void TWeatherDlg2::WDCbtnSaveClick()
{
    if (!WeatherDL || !WeatherDL->Initialized)
        return;
    WeatherDLConfig& c = WeatherDL->Config;
    const int protocol = WDCrgpProtocolItems->checkedId();
    // With no button checked, checkedId is -1 and the stored protocol is kept; the region and
    // proxy type below are guarded in the same way.
    if (protocol == 0 || protocol == 1)
        c.ProtocolType = protocol == 0 ? 1 : 5;
    const int host = WDCrgpHostItems->checkedId();
    if (host >= 0 && host <= 2)
        c.Host = host + 1;
    // One time-out serves the general and the SMTP setting. Text that is no number becomes 30
    // here, and 1000 for the size below.
    c.Timeout = c.SmtpTimeout = WholeNumber(WDCledTimeout, 30);
    c.AttachmentSize = WholeNumber(WDCledAttSize, 1000);
    // The page has a single size field, so each transport's own limit is given the same value.
    c.SmtpAttachmentSize = c.MapiAttachmentSize = c.FolderAttachmentSize = c.FileAttachmentSize =
        c.AttachmentSize;
    // Only settings that are open on the page are written: with E-Mail chosen, the stored proxy
    // stays as it was. isVisibleTo checks every panel up to the page, whether or not the window
    // itself is on screen.
    if (WDCpnlHTTP->isVisibleTo(TabDataConfig)) {
        const int proxy = WDCrgpProxyTypeItems->checkedId();
        // The reverse of the load: item 2, Manual, is stored as 3, while 0 and 1 are stored
        // unchanged.
        if (proxy >= 0)
            c.HTTPProxyType = proxy == 2 ? 3 : proxy;
        if (WDCpnlHTTPManual->isVisibleTo(TabDataConfig)) {
            c.HTTPProxyServer = ToCp1252(WDCledProxyServer->text());
            c.HTTPProxyPort = WholeNumber(WDCledProxyPort, 3128);
            c.HTTPProxyAuthType = WDCchbProxyManual->isChecked() ? 1 : 2;
            // With the login unticked, the user and password already stored are kept, and only the
            // authentication type tells that they are not in use.
            if (WDCpnlHTTPManualBasic->isVisibleTo(TabDataConfig)) {
                c.HTTPProxyUser = ToCp1252(WDCledProxyUser->text());
                c.HTTPProxyPassword = ToCp1252(WDCledProxyPassword->text());
            }
        }
    }
    // A negative result is a failure: the manager's text goes to the message page and is then
    // cleared, so it cannot turn up again with a later error. The return skips the way back to the
    // set-up page, which is for a successful save.
    if (WeatherDL->SetConfig() < 0) {
        ShowMessagePage(FromCp1252(WeatherDL->LastError));
        WeatherDL->LastError.clear();
        return;
    }
    PageControlClient->setCurrentWidget(TabDataSetupReq);
    SetupRequestPage();
}
