// The weather window's download request set-up page: a subscribed model, its period, time step and
// parameters over the chart's visible area, with the estimated size; "Start" keeps the request as the
// previous one, which fills the page next time, and sends it through the download manager.
#include "windows/weather/WeatherDlg2.h"

#include "common/NamedControl.h"

#include "weather/WeatherRequestFiles.h"
#include "weather/WeatherTime.h"
#include "weatherdl/WeatherDLManager.h"
#include "weatherdl/WeatherSub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Item data of the extra entry in the model list that stands for the subscription data itself. The
// handlers compare against it before they treat the item data as a product id.
constexpr int kSubscriptionEntry = -99;

} // namespace

// Creates the page's controls once and wires them; the model-dependent contents are filled later
// by SetupRequestPage. PageControlClient and the data sheet must already exist, because the page
// and its opening button are added to them here.
void TWeatherDlg2::BuildRequestPage()
{
    WDLbtnDownload = Named(new QPushButton(QStringLiteral("Download New")), "WDLbtnDownload");
    if (auto* data = qobject_cast<QVBoxLayout*>(TabSheetData->layout()))
        data->addWidget(WDLbtnDownload, 0, Qt::AlignLeft);

    TabDataSetupReq = Named(new QWidget, "TabDataSetupReq");
    auto* grid = new QGridLayout(TabDataSetupReq);
    WDScmbModel = Named(new QComboBox, "WDScmbModel");
    WDSlblModelDesc = Named(new QLabel, "WDSlblModelDesc");
    WDSlblPeriod = Named(new QLabel(QStringLiteral("Period:")), "WDSlblPeriod");
    WDScmbPeriod = Named(new QComboBox, "WDScmbPeriod");
    WDSlblTimeStep = Named(new QLabel(QStringLiteral("Resolution:")), "WDSlblTimeStep");
    WDScmbTimeStep = Named(new QComboBox, "WDScmbTimeStep");
    WDSlblParams = Named(new QLabel(QStringLiteral("Select Parameters")), "WDSlblParams");
    WDSclbParams = Named(new QListWidget, "WDSclbParams");
    WDSchbCyclones = Named(new QCheckBox(QStringLiteral("Include Cyclones")), "WDSchbCyclones");
    WDSlblArea = Named(new QLabel(QStringLiteral("Area (Screen)")), "WDSlblArea");
    WDSlblEstimatedSize = Named(new QLabel, "WDSlblEstimatedSize");
    WDSbtnStart = Named(new QPushButton(QStringLiteral("Start Download")), "WDSbtnStart");
    WDSbtnBack = Named(new QPushButton(QStringLiteral("Back")), "WDSbtnBack");
    grid->addWidget(WDScmbModel, 0, 0);
    grid->addWidget(WDSlblModelDesc, 0, 1, 1, 3);
    grid->addWidget(WDSlblPeriod, 1, 0);
    grid->addWidget(WDScmbPeriod, 1, 1);
    grid->addWidget(WDSlblTimeStep, 1, 2);
    grid->addWidget(WDScmbTimeStep, 1, 3);
    grid->addWidget(WDSlblParams, 2, 0);
    grid->addWidget(WDSclbParams, 3, 0, 3, 2);
    grid->addWidget(WDSlblArea, 3, 2);
    grid->addWidget(WDSchbCyclones, 4, 2);
    grid->addWidget(WDSlblEstimatedSize, 5, 2, 1, 2);
    grid->addWidget(WDSbtnBack, 6, 2);
    grid->addWidget(WDSbtnStart, 6, 3);
    PageControlClient->addWidget(TabDataSetupReq);

    connect(WDLbtnDownload, &QPushButton::clicked, this, [this] {
        ShowModelCoverage = false;
        ShowAreaOnChart(WeatherAreaShown, false);
        // While a request is pending the button leads to the page of the running request, so no
        // second one is set up on top of it.
        if (WeatherDL && WeatherDL->Initialized && WeatherDL->RequestPending) {
            PageControlClient->setCurrentWidget(TabDataReqActive);
            ShowRequestState(false);
            return;
        }
        PageControlClient->setCurrentWidget(TabDataSetupReq);
        SetupRequestPage();
    });
    connect(WDSbtnBack, &QPushButton::clicked, this, [this] {
        PageControlClient->setCurrentWidget(TabSheetData);
    });
    // The activated signal reports a choice by the user and not a setCurrentIndex call.
    // SetupRequestPage therefore calls WDScmbModelClick itself when it selects a model from code.
    connect(WDScmbModel, &QComboBox::activated, this, [this] { WDScmbModelClick(); });
    connect(WDSclbParams, &QListWidget::itemChanged, this, [this] { UpdateStartButton(); });
    // Unlike activated, currentIndexChanged also fires when the code clears or fills a combo box.
    // UpdateEstimatedSize is therefore entered with half-filled controls and has to cope with an
    // index of -1.
    connect(WDScmbPeriod, &QComboBox::currentIndexChanged, this, [this] { UpdateEstimatedSize(); });
    connect(WDScmbTimeStep, &QComboBox::currentIndexChanged, this, [this] { UpdateEstimatedSize(); });
    connect(WDSchbCyclones, &QCheckBox::clicked, this, [this] { UpdateEstimatedSize(); });
    connect(WDSbtnStart, &QPushButton::clicked, this, [this] { WDSbtnStartClick(); });
}

// Looks the product up afresh from the current row's id. The result is null without a manager, a
// loaded subscription or a selected row, so callers test it before use.
const WeatherSub_Product* TWeatherDlg2::SelectedProduct() const
{
    if (!WeatherDL || !WeatherDL->Subscription.Loaded || WDScmbModel->currentIndex() < 0)
        return nullptr;
    return WeatherDL->Subscription.Find(WDScmbModel->currentData().toInt());
}

// Runs each time the page is opened for a new request: it resets the controls, reloads the
// subscription, lists the products that are still valid and then replays the previous request
// through the same handler that a user's choice runs.
void TWeatherDlg2::SetupRequestPage()
{
    // With ProtocolType 5 the request goes to the save page instead of being sent. The caption has
    // to follow the same test as the branch in WDSbtnStartClick.
    WDSbtnStart->setText(WeatherDL && WeatherDL->Config.ProtocolType == 5 ? QStringLiteral("Save Request File")
                                                                           : QStringLiteral("Start Download"));
    // The model list is cleared first, so its index is -1 when clearing the next two boxes signals
    // a change, and UpdateEstimatedSize returns at once.
    WDScmbModel->clear();
    WDScmbPeriod->clear();
    WDScmbTimeStep->clear();
    WDSclbParams->clear();
    WDSlblModelDesc->clear();
    // A request starts from the visible area again, not from an area marked for the last one.
    WDSlblArea->setText(QStringLiteral("Area (Screen)"));
    WDSbtnMapCoverage->setText(QStringLiteral("Select on Map"));
    UseMapArea = false;
    WDSchbCyclones->setChecked(false);
    // These controls depend on the chosen model and stay hidden until WDScmbModelClick shows the
    // ones that the entry needs.
    for (QWidget* w : std::initializer_list<QWidget*>{WDSlblEstimatedSize, WDSlblParams, WDSlblPeriod, WDSlblTimeStep,
                                                      WDSlblArea, WDSchbCyclones, WDScmbPeriod, WDScmbTimeStep,
                                                      WDSclbParams})
        w->hide();
    // The saved subscription may have changed since the manager read it.
    if (WeatherDL)
        WeatherDL->LoadSubscription();
    const bool subscribed = WeatherDL && WeatherDL->Subscription.Loaded;
    WDSbtnShowSub->setEnabled(subscribed);
    // Without a loaded subscription there are no products to offer, so fetching it is the single
    // entry, already selected, and the previous request is not read.
    if (!subscribed) {
        WDScmbModel->addItem(QStringLiteral("Subscription"), kSubscriptionEntry);
        WDScmbModel->setCurrentIndex(0);
        WDSlblModelDesc->setText(QStringLiteral("Download weather subscription data"));
        WDSlblEstimatedSize->setText(QStringLiteral("Estimated Size: 27 kb"));
        WDSlblEstimatedSize->show();
        return;
    }
    const WeatherSub& sub = WeatherDL->Subscription;
    const double now = WeatherUtcNow();
    for (int id : sub.ProductOrder) {
        const WeatherSub_Product* p = sub.Find(id);
        // A product whose validity has run out gets no row. If the previous request names it,
        // findData below returns -1 and that part of the request is skipped.
        if (p && p->Valid >= now)
            WDScmbModel->addItem(QString::fromStdString(p->Name), p->id);
    }
    WDScmbModel->addItem(QStringLiteral("Subscription"), kSubscriptionEntry);
    // Adding the first item to an empty combo box selects it, so the selection is taken back here;
    // no model is chosen unless the previous request supplies one.
    WDScmbModel->setCurrentIndex(-1);

    // The previous request fills the page again.
    WeatherRequest previous;
    if (!previous.LoadFromFile(PreviousRequestFile()) || previous.products.empty())
        return;
    bool cyclones = false;
    for (const WeatherRequestProduct& p : previous.products) {
        // WDSbtnStartClick appends the cyclone product as a second entry when the box is ticked. A
        // model plus cyclones thus restores the model and the tick, while a request holding just
        // the cyclone product selects that product as the model.
        if (p.id == kCycloneProductId && previous.products.size() > 1) {
            cyclones = true;
            continue;
        }
        const int entry = WDScmbModel->findData(p.id);
        if (entry < 0)
            continue;
        WDScmbModel->setCurrentIndex(entry);
        // This has to come before the loops below: it fills the period, time step and parameter
        // lists and sets their defaults, which the saved values then replace.
        WDScmbModelClick();
        const WeatherSub_Product* product = SelectedProduct();
        // Row k of the combo box belongs to Periods[k]. A saved period that the product no longer
        // offers matches nothing and leaves the default row selected.
        for (std::size_t k = 0; product && k < product->Periods.size(); ++k)
            if (product->Periods[k] == p.Period)
                WDScmbPeriod->setCurrentIndex(static_cast<int>(k));
        for (std::size_t k = 0; product && k < product->TimeSteps.size(); ++k)
            if (product->TimeSteps[k] == p.TimeStep)
                WDScmbTimeStep->setCurrentIndex(static_cast<int>(k));
        // Parameters are matched by id, not by row, because the rows follow the product's current
        // object map. The loop only adds ticks; those that WDScmbModelClick set stay.
        for (int k = 0; k < WDSclbParams->count(); ++k)
            if (std::find(p.objects.begin(), p.objects.end(), WDSclbParams->item(k)->data(Qt::UserRole).toInt()) !=
                p.objects.end())
                WDSclbParams->item(k)->setCheckState(Qt::Checked);
        UpdateStartButton();
    }
    if (cyclones) {
        // Setting the tick from code does not emit clicked, so the estimate has to be refreshed
        // explicitly to include the cyclones.
        WDSchbCyclones->setChecked(true);
        UpdateEstimatedSize();
    }
}

// Rebuilds everything that depends on the chosen entry. It serves both the user's choice and the
// replay of the previous request, and ends by bringing the Start button and the estimate up to
// date.
void TWeatherDlg2::WDScmbModelClick()
{
    WDScmbPeriod->clear();
    WDScmbTimeStep->clear();
    WDSclbParams->clear();
    if (WDScmbModel->currentIndex() < 0)
        return;
    const int entry = WDScmbModel->currentData().toInt();
    const std::initializer_list<QWidget*> modelControls{WDSlblParams, WDSlblPeriod, WDSlblTimeStep, WDScmbPeriod,
                                                        WDScmbTimeStep, WDSclbParams};
    // The subscription has no period, parameters or area to choose, so Start can be enabled
    // without further checks.
    if (entry == kSubscriptionEntry) {
        for (QWidget* w : modelControls)
            w->hide();
        WDSlblArea->hide();
        WDSchbCyclones->hide();
        WDSlblModelDesc->setText(QStringLiteral("Download weather subscription data"));
        WDSlblEstimatedSize->setText(QStringLiteral("Estimated Size: 27 kb"));
        WDSlblEstimatedSize->show();
        WDSbtnStart->setEnabled(true);
        return;
    }
    // The cyclone product takes its area from CycloneProduct() when the request is built, so the
    // chart area does not apply, and adding cyclones to it would be redundant.
    WDSchbCyclones->setVisible(entry != kCycloneProductId);
    WDSlblArea->setVisible(entry != kCycloneProductId);
    for (QWidget* w : modelControls)
        w->show();
    const WeatherSub_Product* p = SelectedProduct();
    if (!p) {
        WDSlblModelDesc->clear();
        WDSbtnStart->setEnabled(false);
        return;
    }
    WDSlblModelDesc->setText(QString::fromStdString(p->Description));
    MaxRequestArea = p->Area;
    // The rows must keep the order of Periods, and those below the order of TimeSteps, because the
    // row number is later used directly as the index into these vectors.
    for (int v : p->Periods)
        WDScmbPeriod->addItem(v == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(v));
    for (int v : p->TimeSteps)
        WDScmbTimeStep->addItem(v == 1 ? QStringLiteral("1 hour") : QStringLiteral("%1 hours").arg(v));
    const std::map<int, WeatherSub_Object>& objects = p->Objects;
    {
        // Without the blocker each new item would emit itemChanged and run UpdateStartButton. With
        // an area set, that rebuilds SelectedParamIds from the half-filled list and loses
        // remembered ids before their rows are reached.
        const QSignalBlocker quiet(WDSclbParams);
        for (const auto& [id, object] : objects) {
            auto* item = new QListWidgetItem(QString::fromStdString(object.Name), WDSclbParams);
            item->setData(Qt::UserRole, id);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // SelectedParamIds outlives the change of model, so a parameter ticked for one model
            // is ticked again when the next one offers the same id.
            const bool chosen = std::find(SelectedParamIds.begin(), SelectedParamIds.end(), id) != SelectedParamIds.end();
            item->setCheckState(chosen || objects.size() == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
    // A single parameter leaves nothing to choose. It was ticked above, so the hidden list still
    // delivers it to the estimate and the request.
    if (objects.size() == 1) {
        WDSlblParams->hide();
        WDSclbParams->hide();
    }
    // The defaults are the last period and the first time step. An empty list leaves the index at
    // -1, which the later checks catch.
    WDScmbPeriod->setCurrentIndex(WDScmbPeriod->count() - 1);
    WDScmbTimeStep->setCurrentIndex(0);
    // The area is the chart's visible one, cut to the model's coverage.
    UseModelArea(p);
    // Has to follow the choice of area, since UpdateStartButton tests RequestArea; it also makes
    // up for the item signals blocked while the list was filled.
    UpdateStartButton();
}

// True when the chart is zoomed in beyond 1:500 000: a scale of 200000 gives true, 500000 itself
// gives false. An unset callback or a failed call also gives false, so an unknown scale does not
// block a request.
static bool ChartTooLarge(const std::function<bool(double&, double&, double&, double&, double&)>& area)
{
    double n, s, w, e, scale = 0;
    return area && area(n, s, w, e, scale) && scale < 500000;
}

void TWeatherDlg2::UpdateStartButton()
{
    if (WDScmbModel->currentIndex() < 0)
        return;
    const int entry = WDScmbModel->currentData().toInt();
    // These two entries need no chart area. SelectedParamIds is left untouched here, so the choice
    // made for the last ordinary model survives.
    if (entry == kCycloneProductId || entry == kSubscriptionEntry) {
        WDSbtnStart->setEnabled(true);
    } else if (RequestArea[0] || RequestArea[1] || RequestArea[2] || RequestArea[3]) {
        // Four zeros mean that no area is set, while a single edge on the equator or the zero
        // meridian still counts as one. The ids are collected again from the ticks, both to decide
        // on the button and for the next model to pick up.
        SelectedParamIds.clear();
        for (int k = 0; k < WDSclbParams->count(); ++k)
            if (WDSclbParams->item(k)->checkState() == Qt::Checked)
                SelectedParamIds.push_back(WDSclbParams->item(k)->data(Qt::UserRole).toInt());
        WDSbtnStart->setEnabled(!SelectedParamIds.empty() && !ChartTooLarge(chartArea));
    } else {
        WDSbtnStart->setEnabled(false);
    }
    UpdateEstimatedSize();
}

void TWeatherDlg2::UpdateEstimatedSize()
{
    if (WDScmbModel->currentIndex() < 0)
        return;
    const int entry = WDScmbModel->currentData().toInt();
    // Removes the red left by an earlier zoom warning before any of the other texts is shown.
    WDSlblEstimatedSize->setStyleSheet(QString());
    if (entry == kSubscriptionEntry) {
        WDSlblEstimatedSize->setText(QStringLiteral("Estimated Size: 27 kb"));
        WDSlblEstimatedSize->show();
        return;
    }
    if (WDScmbPeriod->currentIndex() < 0 || WDScmbTimeStep->currentIndex() < 0)
        return;
    if (ChartTooLarge(chartArea)) {
        WDSlblEstimatedSize->setStyleSheet(QStringLiteral("color: red"));
        WDSlblEstimatedSize->setText(QStringLiteral("Zoom out to a minimum of 1:500 000 to download weather data"));
        WDSlblEstimatedSize->show();
        return;
    }
    // The cyclone product is not cut to the chart, so a fixed size replaces the area measure in
    // the shared member.
    if (entry == kCycloneProductId)
        RequestAreaSize = 57600.0;
    const WeatherSub_Product* p = SelectedProduct();
    // The row numbers are checked against the product's own vectors before they are used as
    // indexes below.
    if (!p || RequestAreaSize == 0 || WDScmbPeriod->currentIndex() >= static_cast<int>(p->Periods.size()) ||
        WDScmbTimeStep->currentIndex() >= static_cast<int>(p->TimeSteps.size())) {
        WDSlblEstimatedSize->hide();
        return;
    }
    const double days = p->Periods[static_cast<std::size_t>(WDScmbPeriod->currentIndex())];
    const double hours = p->TimeSteps[static_cast<std::size_t>(WDScmbTimeStep->currentIndex())];
    // Five days at a step of 6 hours give 5 * 24 / 6 = 20 steps. A step of zero yields no steps
    // instead of a division by zero.
    const double steps = hours > 0 ? days * 24.0 / hours : 0.0;
    double bytes = 0;
    for (int k = 0; k < WDSclbParams->count(); ++k) {
        if (WDSclbParams->item(k)->checkState() != Qt::Checked)
            continue;
        const int id = WDSclbParams->item(k)->data(Qt::UserRole).toInt();
        // The weight counts for every time step, the header once per parameter. With an area size
        // of 1000, weight 2, 20 steps and a header of 500 this adds 40500 bytes, shown as 40 kb.
        if (const auto o = p->Objects.find(id); o != p->Objects.end())
            bytes += RequestAreaSize * o->second.Weight * steps + o->second.HeaderWeight;
    }
    double kb = bytes / 1024;
    if (WDSchbCyclones->isChecked())
        kb += 56;
    WDSlblEstimatedSize->setText(QStringLiteral("Estimated Size: %1 kb").arg(kb, 0, 'f', 0));
    // With nothing ticked the sum is zero and the label is hidden; the cyclone box alone still
    // shows its fixed share of 56 kb.
    WDSlblEstimatedSize->setVisible(kb != 0);
}

// Checks the selections again, builds the request, stores it as the previous one and then either
// opens the save page or sends it. Each failed check shows its message and leaves before anything
// is stored.
void TWeatherDlg2::WDSbtnStartClick()
{
    if (!WeatherDL) {
        ShowMessagePage(Tr("t12", "Weather download components not initialized!"));
        return;
    }
    RequestFileName.clear();
    WeatherDL->RequestDirectory.clear();
    SavingSubscriptionRequest = false;
    if (WDScmbModel->currentIndex() < 0)
        return;
    const bool mail = WeatherDL->Config.ProtocolType == 5;
    const int entry = WDScmbModel->currentData().toInt();
    if (entry == kSubscriptionEntry) {
        // A subscription request is not written to the previous request file, so the last data
        // request remains available to fill the page.
        SavingSubscriptionRequest = true;
        if (mail) {
            PageControlClient->setCurrentWidget(TabDataSaveReq);
            PrepareSaveRequestPage();
        } else {
            SendRequest(nullptr);
        }
        return;
    }
    if (WDScmbPeriod->currentIndex() < 0 || WDScmbTimeStep->currentIndex() < 0) {
        ShowMessagePage(Tr("t13", "Invalid values selected for model, period or timestep!"));
        return;
    }
    if (entry != kCycloneProductId && !RequestArea[0] && !RequestArea[1] && !RequestArea[2] && !RequestArea[3]) {
        ShowMessagePage(Tr("t14", "No area is selected for download!"));
        return;
    }
    const WeatherSub_Product* p = SelectedProduct();
    if (!p || WDScmbPeriod->currentIndex() >= static_cast<int>(p->Periods.size()) ||
        WDScmbTimeStep->currentIndex() >= static_cast<int>(p->TimeSteps.size())) {
        ShowMessagePage(Tr("t15", "The selected model was not found!"));
        return;
    }
    WeatherRequestProduct product;
    product.Period = p->Periods[static_cast<std::size_t>(WDScmbPeriod->currentIndex())];
    product.TimeStep = p->TimeSteps[static_cast<std::size_t>(WDScmbTimeStep->currentIndex())];
    product.id = p->id;
    if (entry == kCycloneProductId) {
        const WeatherRequestProduct world = CycloneProduct();
        product.North = world.North, product.South = world.South, product.West = world.West, product.East = world.East;
    } else {
        product.North = RequestArea[0], product.South = RequestArea[1], product.West = RequestArea[2],
        product.East = RequestArea[3];
    }
    for (int k = 0; k < WDSclbParams->count(); ++k)
        if (WDSclbParams->item(k)->checkState() == Qt::Checked)
            product.objects.push_back(WDSclbParams->item(k)->data(Qt::UserRole).toInt());
    // For the cyclone product UpdateStartButton enables Start without looking at the ticks, so an
    // empty selection can get this far.
    if (product.objects.empty()) {
        ShowMessagePage(Tr("t16", "No parameters were selected!"));
        return;
    }
    WeatherRequest request;
    request.products.push_back(product);
    if (WDSchbCyclones->isChecked())
        request.products.push_back(CycloneProduct());
    // Saving comes before sending, so the selections come back next time even if the manager
    // refuses the request. If they cannot be saved, nothing is sent.
    if (!request.SaveToFile(PreviousRequestFile())) {
        ShowMessagePage(Tr("t17", "Could not save selections to file!"));
        return;
    }
    if (mail) {
        // The request is a local variable, so the save page gets a shared copy that lives on after
        // this handler returns.
        PendingDataRequest = std::make_shared<WeatherRequest>(request);
        PageControlClient->setCurrentWidget(TabDataSaveReq);
        PrepareSaveRequestPage();
        return;
    }
    SendRequest(&request);
}

// A null request asks for the subscription. WeatherDL is used unchecked, so the caller must have
// tested it, as WDSbtnStartClick does. A negative result shows the manager's error and starts
// neither the progress page nor the timer.
void TWeatherDlg2::SendRequest(const WeatherRequest* request)
{
    const int32_t r = request ? WeatherDL->RequestData(*request) : WeatherDL->RequestSubscription();
    if (r < 0) {
        ShowManagerError();
        return;
    }
    PageControlClient->setCurrentWidget(TabDataReqActive);
    ShowRequestState(true);
    DLTimer->start();
}
