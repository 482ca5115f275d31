// The targets of the main window's live layer over the running program's tables: the target table,
// its display filter, the own ship of the last own-ship update and the chart view's palette.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/TargetLayer.h"

#include <QPainter>

class MapView;
class QWidget;

// The own ship as the target table works with it: its reference position, whether it is valid, and the
// clock. Called after every own-ship update.
void SyncTargetOwnShip(const OwnShipLayerInput& ship);

// The targets' one-second step: the clock of the program, then ageing, and once a minute (when target input
// arrived) the track step. Targets that expire outside the chart window `panel` are freed.
void TargetsSecondTick(const QWidget* panel);

// What the chart's target layer marks of the target data window: the shown slot, its twin and its CPA
// point.
void FillTargetWindowInputs(TargetDrawInputs& in);

// The target sources shown. The tool buttons start from their states saved at exit; the AIS display is
// also switched on by a received safety message.
TargetLayerSources CurrentTargetSources();

// Whether the own-ship data may be used for CPA: replay, or a position or course-and-speed sensor
// delivering.
bool OwnShipUsableForCpa();

// The target rows of the live layer: the AIS activation ring, then every target slot with its CPA kept
// current, drawn as its display filter and emphasis say, the fill-level alerts, and the CPA alarm of
// AIS vessels. Nothing until the own ship has a position. `panel` is the chart window (for the cursor).
// Asks for another refresh when a target became dangerous or safe, so that it is drawn as it now is.
void PaintLiveTargets(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship,
                      MapView* mainView, const QWidget* panel);
