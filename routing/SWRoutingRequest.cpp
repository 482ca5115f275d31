// The request page: the edited route sent to the routing service as a request document in the exchange
// folder, or, in demo mode, a canned answer copied there.
#include "routing/RoutingNumbers.h"
#include "routing/SWRoutingDlg.h"

#include "platform/geodesy/cmgbase.h"
#include "platform/win/ProgramFolder.h"
#include "state/MainWindowLink.h"
#include "state/RouteRecords.h"
#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QUuid>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

constexpr const char* kProlog = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Keyword codes of the binding.
constexpr int kEvaluateRequest = 1, kOptimizeRequest = 3;
constexpr int kFalse = 1, kTrue = 2;
constexpr int kRhumbLine = 1, kGreatCircle = 2;
constexpr int kUserPoint = 1, kStopPoint = 4;

// Local date and time without a zone, such as 2026-03-01T06:05:00; the T is quoted in the format
// so that it is taken literally.
std::string DateTimeText(const QDate& date, const QTime& time)
{
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toStdString();
}

// The fixed request identifiers of the demo answers, by route name and request.
std::string DemoRequestId(const QString& routeName, int priority, const std::string& generated)
{
    const struct {
        const char* name;
        const char* evaluate;
        const char* arrival;
    } demos[] = {
        {"Case2 South Africa-Australia", "3cfedd98-a87c-4f29-92a7-7a63a2001e0b",
         "b2116a3d-78fe-4504-bab2-b4559896723d"},
        {"Case1 EU-US", "f41ec8c2-b982-4577-a872-1a89989773c0", "c12d6916-654f-44b1-8f4c-05dc0884132f"},
        {"Europa - USA 4", nullptr, "21baef6b-4f2f-471a-b238-5a9a7794bffa"},
    };
    // The first entry whose name occurs anywhere in the route name decides, whatever the case of
    // the letters. Priority 0 takes the evaluation identifier and 1 the arrival one. Any other
    // priority, or an entry without an identifier, keeps the generated one: "Europa - USA 4" with
    // priority 0 does so.
    for (const auto& demo : demos) {
        if (!routeName.contains(QString::fromLatin1(demo.name), Qt::CaseInsensitive))
            continue;
        const char* id = priority == 0 ? demo.evaluate : (priority == 1 ? demo.arrival : nullptr);
        return id ? std::string(id) : generated;
    }
    return generated;
}

// QFile::copy does not overwrite, so an existing target is removed first; if it cannot be removed,
// no copy is tried.
bool CopyReplacing(const QString& from, const QString& to)
{
    if (QFile::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

} // namespace

void TSWRoutingDlg::ShowNewRequest()
{
    resize(337, 430);
    PageControlMain->setCurrentWidget(TabSheetRequest);
    PageControlReqSet->setCurrentWidget(TabReqLoading);
    const QDateTime now = QDateTime::currentDateTime();
    const QTime inAnHour = now.time().addSecs(3600);
    dtpReqDepartDate->setDate(now.date());
    dtpReqDepartTime->setTime(inAnHour);
    dtpReqArriveDate->setDate(now.date().addDays(7));
    dtpReqArriveTime->setTime(inAnHour);
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
    const R_typ* route = CurrentRoute;
    // The name is read up to the size of its array, since it may fill it without a terminator.
    edtReqRtName->setText(
        route ? QString::fromLatin1(route->name, static_cast<int>(strnlen(route->name, sizeof route->name)))
              : QString());
    // Called directly so that the tabs fit the priority already selected; with an optimising
    // priority it also moves from the loading page to the optimiser page.
    cmbReqPriorityChange();
    if (!isVisible())
        show();
}

// Index 0, or no selection (-1), asks for an evaluation and needs the loading page alone. Indexes
// 1 to 4 optimise and add the optimiser page, and 4 adds the costs page as well. WriteRequest
// splits the indexes in the same way, so a change here has to be made there too.
void TSWRoutingDlg::cmbReqPriorityChange()
{
    const int choice = cmbReqPriority->currentIndex();
    const bool optimise = choice >= 1 && choice <= 4;
    PageControlReqSet->setTabVisible(PageControlReqSet->indexOf(TabReqOptimizer), optimise);
    PageControlReqSet->setTabVisible(PageControlReqSet->indexOf(TabReqCosts), choice == 4);
    if (optimise) {
        // The arrival fields are shown for the two priorities whose requests carry a target
        // arrival time.
        const bool arrival = choice == 1 || choice == 4;
        lblReqArrival->setVisible(arrival);
        dtpReqArriveDate->setVisible(arrival);
        dtpReqArriveTime->setVisible(arrival);
        PageControlReqSet->setCurrentWidget(TabReqOptimizer);
    } else {
        PageControlReqSet->setCurrentWidget(TabReqLoading);
    }
}

// The spinner counts half metres: 16 is shown as 8.0 m.
void TSWRoutingDlg::udReqMaxWavesClick()
{
    edtReqMaxWaves->setText(QString::asprintf("%.01f m", udReqMaxWaves->value() * 0.5));
}

// The spinner counts tenths of a knot: 160 is shown as 16.0 kn.
void TSWRoutingDlg::udReqSpeedMinClick()
{
    edtReqSpeedMin->setText(QString::asprintf("%.01f kn", udReqSpeedMin->value() * 0.1));
}

void TSWRoutingDlg::udReqSpeedMaxClick()
{
    edtReqSpeedMax->setText(QString::asprintf("%.01f kn", udReqSpeedMax->value() * 0.1));
}

void TSWRoutingDlg::btnReqSendClick()
{
    QString path;
    // The request is written while the window is still open, because WriteRequest refuses once it
    // is hidden. The window closes whether or not this succeeds.
    if (WriteRequest(path))
        ShowInfoMessage("Request has been created and sent to SeaWare.",
                        "You will receive the response in a few minutes.", 60);
    else
        ShowInfoMessage("Request was not saved successfully", "", 60);
    hide();
}

void TSWRoutingDlg::btnReqCancelClick()
{
    hide();
}

// Builds the whole request in memory from the page and the current route, and touches the exchange
// folder only at the end, so a refusal on the way leaves no partial file there. In demo mode a
// canned answer can take the place of the request.
bool TSWRoutingDlg::WriteRequest(QString& path)
{
    try {
        if (exchangeFolder.isEmpty() || !isVisible() || !IsRequestPageActive())
            return false;
        const SWRouting::SWRoutingFactory& factory = SWRouting::SWRoutingAcceptor_::instance().factory();
        std::unique_ptr<SWRouting::Request> request(factory.createRequest());
        if (!request)
            return false;
        // The prolog announces UTF-16, so the text has to be saved by SaveTextFileUtf16 below.
        request->setXmlHeader(std::string(kProlog));
        request->setXmlnsXsi(std::string(kSchemaInstance));
        const QString uuid = QUuid::createUuid().toString(QUuid::WithBraces);
        // With braces the identifier has 38 characters; the 36 between them are kept in lower case
        // and also become the file name.
        if (uuid.size() != 38)
            return false;
        std::string id = uuid.mid(1, 36).toLower().toStdString();
        request->setRequestID(id);
        const int choice = cmbReqPriority->currentIndex();
        const bool optimise = choice >= 1 && choice <= 4;
        request->requestType = optimise ? kOptimizeRequest : kEvaluateRequest;

        auto* loading = factory.createBasicLoadingCondition();
        if (!loading)
            return false;
        request->setBasicLoadingCondition(loading);
        loading->Displacement = FieldNumber(edtReqDispl->text());
        loading->Lcg = FieldNumber(edtReqLCG->text());
        loading->MeanDraught = FieldNumber(edtReqDraught->text());
        loading->TPI = FieldNumber(edtReqTPI->text());
        loading->Trim = FieldNumber(edtReqTrim->text());
        // An empty container field is left out of the request: the number is set together with the
        // flag that marks it as present.
        if (!edtReqContainers->text().isEmpty()) {
            loading->NoOfContainersInStack = FieldNumber(edtReqContainers->text());
            loading->NoOfContainersInStackPresent = 1;
        }

        if (optimise) {
            auto* opt = factory.createOptimizerSettings();
            if (!opt)
                return false;
            request->setOptSettings(opt);
            // The list index itself, 1 to 4, serves as the keyword code, so the order of the
            // priority list must not change on its own.
            opt->Priority = choice;
            // Without the tick no wave limit is sent. The spinners are turned back into units
            // here: 16 half metres give 8.0, and 160 tenths of a knot give 16.0.
            if (chbReqMaxWaves->isChecked())
                opt->MaxWaveHeightConstraint = udReqMaxWaves->value() / 2.0;
            opt->MinSpeed = udReqSpeedMin->value() / 10.0;
            opt->MaxSpeed = udReqSpeedMax->value() / 10.0;
            // The lists show the keywords' reverse order: Low, Normal, High and Narrow, Normal, Wide.
            const int accuracy = cmbReqAccuracy->currentIndex();
            // Index 0 becomes 3 and index 2 becomes 1; with nothing selected the middle keyword,
            // 2, is sent.
            opt->Accuracy = accuracy >= 0 ? 3 - accuracy : 2;
            const int spread = cmbReqGeoSpread->currentIndex();
            opt->GeographicSpread = spread >= 0 ? 3 - spread : 2;
            if (choice == 1 || choice == 4)
                opt->setTargetArrivalTime(DateTimeText(dtpReqArriveDate->date(), dtpReqArriveTime->time()));
            if (choice == 4) {
                auto* costs = factory.createOptimizerExplicitCosts();
                if (!costs)
                    return false;
                opt->setCosts(costs);
                const double fuel = FieldNumber(edtReqFuelCosts->text());
                costs->DayCost = FieldNumber(edtReqDayCosts->text());
                costs->EarlyArrivalCost = FieldNumber(edtReqEarlyCosts->text());
                costs->LateArrivalCost = FieldNumber(edtReqLateCosts->text());
                // The page has one fuel price, which is sent for all five fuels.
                costs->GasCost = costs->HSDOCost = costs->HSFOCost = costs->LSDOCost = costs->LSFOCost = fuel;
            }
        }

        auto* route = factory.createRoute();
        if (!route)
            return false;
        request->setRoute(route);
        route->setETD(DateTimeText(dtpReqDepartDate->date(), dtpReqDepartTime->time()));
        std::string name = edtReqRtName->text().toLatin1().toStdString();
        // A route without a name gets one from the kind of request and the day, such as "Route for
        // evaluation 1. Mar" under an English locale.
        if (name.empty()) {
            const QString today = QLocale().toString(QDate::currentDate(), QStringLiteral("d'.' MMM"));
            name = (optimise ? "Route for optimization " : "Route for evaluation ") + today.toStdString();
        }
        route->setRouteId(name);

        const R_typ* edited = CurrentRoute;
        // A route that is not stored (id 0) or has fewer than two waypoints, and so no leg, is
        // refused.
        if (!edited || edited->id == 0 || edited->count < 2)
            return false;
        route->RouteSpeedSetting = edited->defaultSpeed / 10.0;
        // A count above kMaxRouteWaypoints is cut, and the last waypoint kept is then treated as
        // the end of the route.
        const int count = std::min(edited->count, kMaxRouteWaypoints);
        for (int i = 0; i < count; ++i) {
            const WP_typ& wp = edited->wp[static_cast<std::size_t>(i)];
            // Waypoints of leg type 2 are not sent; of the others, type 1 goes as a great circle
            // and the rest as rhumb lines.
            if (wp.legType == 2)
                continue;
            auto* w = factory.createWaypoint();
            if (!w)
                break;
            const bool last = i == count - 1;
            w->Lat = nrm2deg(wp.lat);
            w->Lon = nrm2deg(wp.lon);
            w->LegCourse = static_cast<double>(wp.course);
            w->LegDistance = static_cast<double>(wp.legDist);
            // A speed of 0 means none is set: the leg is left open to speed optimisation and
            // carries no speed setting. Any other speed is fixed and sent in knots, 145 as 14.5.
            // The last waypoint counts as fixed whatever it holds.
            const bool ownSpeed = wp.speed != 0 || last;
            w->LegIsSpeedOptimizable = ownSpeed ? kFalse : kTrue;
            // The track is open to optimisation only where lane is 0 and the waypoint is not the
            // last.
            w->LegIsTrackOptimizable = wp.lane != 0 || last ? kFalse : kTrue;
            if (ownSpeed)
                w->LegSpeedSetting = wp.speed / 10.0;
            w->LegType = wp.legType == 1 ? kGreatCircle : kRhumbLine;
            // The delay is divided by 60 for the request: 90 gives a stop point with a stoppage of
            // 1.5. Below 1 it is an ordinary user point.
            if (wp.delay >= 1) {
                w->StoppageDuration = wp.delay / 60.0;
                w->WaypointType = kStopPoint;
            } else {
                w->WaypointType = kUserPoint;
            }
            // The waypoint's time is sent as an explicit nil instead of a value.
            if (auto* time = factory.createNillable_Value()) {
                time->nil = 1;
                w->setTime(time);
            }
            route->addWaypoint(w);
        }

        // The demo identifier replaces the generated one before the canned files are looked up,
        // because it is their base name. If there is no canned pair to copy, the request is
        // written below under the identifier chosen here.
        if (demoMode) {
            id = DemoRequestId(edtReqRtName->text(), choice, id);
            request->setRequestID(id);
            const QDir canned(QDir(ProgramFolderPath()).filePath(QStringLiteral("Routing Demo")));
            const QString name8 = QString::fromStdString(id);
            const QString prc = canned.filePath(name8 + QStringLiteral(".prc"));
            const QString rsp = canned.filePath(name8 + QStringLiteral(".rsp"));
            // The .prc is copied before the .rsp; a poll that comes in between finds the pair
            // incomplete and passes it over.
            if (QFile::exists(prc) && CopyReplacing(prc, exchangeFolder + name8 + QStringLiteral(".prc")) &&
                QFile::exists(rsp))
                return CopyReplacing(rsp, exchangeFolder + name8 + QStringLiteral(".rsp"));
        }

        // The path is handed back only when a request file is written; after a demo copy the
        // caller's string stays as it was.
        path = exchangeFolder + QString::fromStdString(id) + QStringLiteral(".req");
        xmlBStringBuffer buffer;
        request->write(buffer, nullptr, nullptr, 0);
        return SaveTextFileUtf16(path, std::string(buffer.data(), static_cast<std::size_t>(buffer.length())));
    } catch (...) {
        return false;
    }
}
