// The radar maker's libraries as a simulated radar: the same operations and callbacks, with echo sweeps
// made from the scene handed to it (land areas and targets around the antenna). Operations answer 0 for
// success. Spokes are delivered on a thread of the library once the echo callback is registered, the module
// initialised and the source set, while the radar transmits.
#pragma once

#include "platform/radar/RadarEchoModel.h"

#include <cstdint>
#include <string>
#include <vector>

using RadarEchoCallbackFunc = void (*)(std::uint32_t, std::uint16_t, const std::uint8_t* samples,
                                       std::uint16_t count, std::uint16_t samplesPerRange,
                                       std::uint16_t rangeCode, std::uint16_t angle, std::uint16_t angleOffset,
                                       std::uint16_t);
using RadarCommandCallbackFunc = int (*)(int, int);
using RadarCycleCallbackFunc = void (*)();

int InitialITRON();
int NcSetNetworkIpAddress(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
int NcSetNetworkSubnetMask(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
int NcInitialNavnetCommon(const char* clientName, const std::uint8_t* commonConfig);
int RmSetCommandCallbackFunc(RadarCommandCallbackFunc callback);
int RmSetCycleCallbackFunc(RadarCycleCallbackFunc callback);
int RmSetEchoCallbackFunc(RadarEchoCallbackFunc callback);
int RmSetServerClientMode(int mode);
int RmInitialModule(const char* module, int flags);
int RmSetEchoSweepTotal(int total);
int RmSetEchoInterpolationFunc(int on);
int RmSetRadarSource(int channel, const char* name, int flags);
int RmGetSensorHostCount(int* count);
int RmGetSensorHostName(int index, char name[9]);
int RmGetConnectionEx(int* connections, int flags);
int RmcGetTxStby(int radar, std::int16_t* state, int* a, int* b, int* c);
int RmEndModule(int flags);
int NcEndNavnetCommon(int flags);

// ---- The simulated radar's own controls (the station set-up and the tests) ----
namespace radarsim {

// What the antenna sees; replaces the previous scene.
void SetScene(const EchoScene& scene);
// Range code of the spokes (0..18), their sample count and samples per range.
void SetRange(int rangeCode, int samples, int samplesPerRange);
// The sensor hosts the library lists (default "RADAR"), whether it is connected and transmitting.
void SetHosts(const std::vector<std::string>& hosts);
void SetConnected(bool connected);
void SetTransmitting(bool transmitting);
// Time of one sweep on the library's thread (default 2500 ms); 0 stops the thread's sweeps.
void SetSweepMilliseconds(int ms);
// Delivers one whole sweep at once on the caller's thread (angles 0, 2, .. 8190), when the callback is set.
void SweepNow();
// Back to the state at load: no callback, no module, default hosts and range, thread stopped.
void Reset();
// The local address and mask last handed over (first octet first).
std::uint32_t LocalAddress();

} // namespace radarsim
