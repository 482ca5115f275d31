// Route sentence files and the import of routes and received objects.
#include "app/Form1.h"

void TForm1::CreateRouteFiles() {}

void TForm1::LoadRouteFilesInitials() {}
