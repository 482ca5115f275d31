// Route command state of the main window.
#include "state/RouteCommandState.h"

RouteCommandState RouteCommand;
