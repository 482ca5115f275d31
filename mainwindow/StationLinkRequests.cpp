// The station link's requests: screen dumps, route acknowledgements and the chart pictures of the server
// view, answered by the main cycle once the view has drawn.
#include "mainwindow/StationLinksController.h"

#include "chartengine/MapObjectClassFilter.h"
#include "chartengine/MapView.h"
#include "common/Screenshot.h"
#include "mainwindow/Form1.h"
#include "mainwindow/StationRequest.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/ProgramFolder.h"
#include "routes/ArchiveDataFile.h"
#include "routes/UserDataState.h"
#include "sensors/StationLink.h"
#include "state/ChartViews.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SharedTables.h"
#include "state/UiColours.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QTcpSocket>

namespace {

// The cable and pipeline classes shown or hidden by the display-settings request, and the data-quality
// class that is always hidden.
constexpr std::int32_t kCableAndPipeClasses[] = {20, 22, 92, 94};
constexpr std::int32_t kDataQualityClass = 308;

// Engine display parameter of each integer field 5..18 of the display-settings request; -1 for a field
// that is no display setting.
constexpr int kIntegerFieldParams[14] = {10, -1, 22, 9, 8, 64, 62, 17, 19, 14, -1, 74, 11, 60};
// Goes by position with the request's reals: reals[3] sets parameter 7.
constexpr int kRealFieldParams[4] = {0, 1, 2, 7};
// The cable and pipeline field (15) among the integers.
constexpr int kCableField = 10;

// An image that cannot be encoded gives an empty array, never a half-written picture.
QByteArray JpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    if (!writer.write(image))
        return {};
    return bytes;
}

// Starts from the engine's defaults, not from the settings of the own chart. The parameters fixed
// here are in neither field table, so a request cannot change them.
TMapDisplaySettings RequestedDisplaySettings(const StationRequest& r)
{
    TMapDisplaySettings s;
    MapView::GetDefaultDisplaySettings(&s);
    for (int param : {34, 39, 40, 41, 44, 54, 55, 51, 52})
        s.SetParam(param, 0.0);
    s.SetParam(5, 1.0);
    // The on/off setting kept beside parameter 14 is the field after it, which feeds no parameter.
    if (int field = TMapDisplaySettings::FieldOfParam(14); field > 0) {
        TMapDisplaySettings::Kind kind;
        // The field comes back as an untyped pointer; the kind is checked before an integer is
        // written through it.
        if (auto* flag = static_cast<std::int32_t*>(s.Field(field + 1, &kind));
            flag && kind == TMapDisplaySettings::Kind::Int)
            *flag = 0;
    }
    for (int i = 0; i < 4; ++i)
        s.SetParam(kRealFieldParams[i], r.reals[i]);
    // Index 0 is field 5: field 7 is ints[2] and sets parameter 22. Fields 6 and 15 are passed
    // over.
    for (int i = 0; i < 14; ++i)
        if (kIntegerFieldParams[i] >= 0)
            s.SetParam(kIntegerFieldParams[i], r.ints[i]);
    return s;
}

TMapObjectClassFilter RequestedClassFilter(const StationRequest& r)
{
    TMapObjectClassFilter filter;
    filter.Clear();
    // In the filter -1 hides a class and 0 shows it, so a field other than zero shows cables and
    // pipelines.
    const std::int32_t cables = r.ints[kCableField] != 0 ? 0 : -1;
    for (std::int32_t code : kCableAndPipeClasses)
        *filter.FlagAddress(code) = cables;
    *filter.FlagAddress(kDataQualityClass) = -1;
    return filter;
}

// The route acknowledged by the partner station is marked as taken over.
void AcknowledgeRouteTakeOver(int routeId)
{
    // The whole record is read first because the whole record is written back below with only its
    // type changed.
    UserObjectRecord record{};
    if (!DbObj.ReadObject(kObjRoute, routeId, &record))
        return;
    // The route in the editor is not taken over while its transfer is still to come or it is empty.
    const bool edited = CurrentRoute && CurrentRoute->id == static_cast<std::uint32_t>(routeId);
    if (edited && (DbObj.ReplicationCountdown > 0 || record.length == 0 || record.count == 0))
        return;
    // Only a replicated route changes type, so a repeated acknowledgement of the same route has no
    // further effect.
    if (record.type != kReplicatedRouteType)
        return;
    record.type = kReceivedRouteType;
    UserIsam.ReWriteRecord(kObjectFile, &record);
}

} // namespace

void TForm1::SendServerPicture()
{
    stationLinks.SendServerPicture(*this);
}

// A screen dump is answered at once to the client that asked. A view request only sets up the
// server view and starts a countdown; the picture follows from SendServerPicture in the main
// cycle. Acknowledgements are taken whatever the kind of the request, so a block may carry nothing
// else.
void StationLinksController::StationLinkBlock(TForm1& form, QTcpSocket* client, const std::string& block)
{
    const StationRequest request = ParseStationBlock(block);
    if (request.kind == StationRequestKind::ScreenDump) {
        const QImage screen = GrabWholeScreen();
        if (!screen.isNull())
            SendScreenDump(client, JpegOf(screen));
        return;
    }
    if (ServiceMarkers.RouteReplicationActive)
        for (int id : request.acknowledgedRoutes)
            AcknowledgeRouteTakeOver(id);
    if (request.kind != StationRequestKind::None)
        ApplyServerViewRequest(form, request);
}

bool StationLinksController::TakeViewRequest(const StationRequest& request, int localScheme)
{
    // Each view request starts the waiting time afresh. Only a view set-up names a colour scheme;
    // the other kinds keep the one last asked for.
    RemoteScreenCountdown = kPictureOwedSeconds;
    if (request.kind == StationRequestKind::ViewSetup)
        RemoteColourScheme = request.scheme;
    return RemoteColourScheme != localScheme;
}

void StationLinksController::ApplyServerViewRequest(TForm1& form, const StationRequest& r)
{
    MapView* view = g_serv;
    // Without a server view no countdown starts, so no picture is owed either.
    if (!view)
        return;
    const bool otherScheme = TakeViewRequest(r, UiColours.CurrentColourScheme);
    form.IpRqPanel->show();
    form.IpRqPanel->raise();
    // Paired with EndUpdate at the end; a case must leave the switch by break, not by return.
    view->BeginUpdate();
    if (otherScheme) {
        view->SetColorScheme(RemoteColourScheme);
        // The foreign scheme is only lent to the view: this flag makes RestoreLocalColourScheme
        // take it back after the picture or when the countdown runs out.
        ChartRedraw.RemoteSchemePictureOwed = true;
    }
    switch (r.kind) {
    case StationRequestKind::Centre: {
        GeoPoint centre{deg2nrm(r.longitude), deg2nrm(r.latitude)};
        // Mode 0 centres on own ship and mode 1 on the centre of the own chart. In other modes, or
        // in mode 1 without a chart, the requested position stands.
        if (r.mode == 0) {
            centre = SharedTables.OwnShipPosition;
        } else if (r.mode == 1 && g_map) {
            double scale = 0.0, rotation = 0.0;
            g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
        }
        view->SetCentre(&centre);
        break;
    }
    case StationRequestKind::ViewSetup:
        // The panel's size is also the size of the picture sent.
        form.ServPanel->resize(r.width, r.height);
        view->SelectPresentation(r.s52);
        view->SetScale(r.scale, 0);
        view->SetRotation(r.rotation);
        break;
    case StationRequestKind::DisplaySettings: {
        if (g_map)
            view->PutDisplay(g_map->DisplayCategory());
        view->PutDisplaySettings(RequestedDisplaySettings(r));
        const TMapObjectClassFilter filter = RequestedClassFilter(r);
        view->PutObjectClassFilter(&filter);
        break;
    }
    case StationRequestKind::CentreOnPoint: {
        const TPoint point{r.x, r.y};
        // Centred before scaling, since the point belongs to the view as it was before the new
        // scale.
        view->SetCentreAtPoint(&point);
        if (r.scaleFlag > 0)
            view->SetScale(r.scale, 0);
        break;
    }
    default:
        break;
    }
    view->EndUpdate();
}

void StationLinksController::SendServerPicture(TForm1& form)
{
    // Called again and again by the main cycle; it draws only while a request is waiting.
    if (RemoteScreenCountdown < 1 || !g_serv || !form.ServPanel)
        return;
    QImage bitmap(form.ServPanel->size(), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    {
        QPainter painter(&bitmap);
        g_serv->Paint(&painter);
    }
    form.ServPanel->update();
    // Only after Paint, or the picture would be drawn in the local colours instead of those
    // requested.
    RestoreLocalColourScheme();
    const QByteArray jpeg = JpegOf(bitmap);
    const QString file = ProgramPath("Screens/server.jpg");
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile puts the new file in place only at commit, so a reader never finds half a picture.
    // A file that cannot be opened does not hold up the sending.
    QSaveFile saved(file);
    if (saved.open(QIODevice::WriteOnly)) {
        saved.write(jpeg);
        saved.commit();
    }
    ServerSocket3->SendToAllAndClose(jpeg);
    // The request is settled; later cycles send nothing until a new one comes.
    RemoteScreenCountdown = 0;
    form.IpRqPanel->hide();
}

void StationLinksController::RestoreLocalColourScheme()
{
    if (!ChartRedraw.RemoteSchemePictureOwed)
        return;
    ChartRedraw.RemoteSchemePictureOwed = false;
    // The scheme is read now, not when it was lent, so a change made on this station in the
    // meantime holds.
    if (g_serv)
        g_serv->SetColorScheme(UiColours.CurrentColourScheme);
}
