// Precompiled Qt headers for targets with windows or drawing.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
