// The main window's share of the weather-routing client: the routing button, the start, the ticks that load
// the answers of the primary and secondary route and poll the exchange folder.
#pragma once

class QAbstractButton;

// Remembers the routes of the start and loads the answers they name.
void LoadWeatherRoutingInitials();
// One-second tick: a route that became primary or secondary, or went, has its answer loaded or dropped.
void WeatherRoutingSecondTick();
// Ten-second tick: the exchange folder, once the start-up has finished.
void WeatherRoutingTenSecondTick();
// The routing button: shown while the client is switched on, enabled while the route windows allow.
void ShowWeatherRoutingButton(QAbstractButton* button, bool allowed);
// Drops the answer of a slot whose route went; loads the answer a route names ({SW}) into a slot without.
void UpdateWeatherRoutingRoutes();
