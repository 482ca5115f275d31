// Route exchange with the voyage-planning application.
#include "app/Form1.h"

void TForm1::CreateRouteExchange() {}

void TForm1::LoadRouteExchangeInitials() {}
