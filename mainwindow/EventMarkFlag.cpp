// The operator's event mark.
#include "mainwindow/EventMarkFlag.h"

bool EventMarkFlag = false;
