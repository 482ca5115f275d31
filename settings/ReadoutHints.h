// Hints of the read-out panels' unit and bearing buttons, from the language file's "AuxText" section.
#pragma once

#include <QString>

// The hint of a distance unit button: in metres it offers NM, in NM metres.
QString UnitHint(bool metric);
// The hint of a bearing button: relative offers true, true offers relative.
QString BearingHint(bool relative);
// The hint of the wind speed unit button: in knots it offers m/s, in m/s knots.
QString WindUnitHint(bool knots);
