// Route sentence files and the import of routes and received objects.
#include "mainwindow/Form1.h"
#include "mainwindow/RouteEntryState.h"
#include "routes/ReceivedRoute.h"
#include "routes/RouteSentenceInput.h"

void TForm1::CreateRouteFiles()
{
    ConnectRouteSentences();
    ReceivedRoutes.routeChanged = [this] { routeBarController.RouteChanged = true; };
}

void TForm1::LoadRouteFilesInitials() {}
