// The three chart views created at start.
#pragma once

class MapView;

// View ids of the engine.
constexpr int kMainViewId = 27;
constexpr int kMiniViewId = 28;
constexpr int kServerViewId = 29;

// The main, the overview (mini) and the server chart view; null before they are created.
extern MapView* g_map;
extern MapView* g_mini;
extern MapView* g_serv;
