// The settings record: one flat, packed record of 20028 bytes, held once per program and stored
// byte for byte in dta4.res. Fields sit at their fixed byte offsets; ranges not mapped yet are kept
// as opaque bytes so the record always has its stored size and layout.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TSetupParameters {
    std::uint8_t unmapped_0[12480];

    // [ShipData]: hull dimensions and antenna positions in whole metres. "bow" values are distances
    // aft of the bow, "stbd" values distances to starboard of the centre line.
    std::int16_t boat_length;
    std::int16_t boat_width;
    std::int16_t alarm_com_type;
    std::int16_t boat_height;
    std::int16_t conn_bow;
    std::int16_t conn_stbd;
    std::int16_t conn_height;
    std::int16_t gps_bow1;
    std::int16_t gps_stbd1;
    std::int16_t gps_bow2;
    std::int16_t gps_stbd2;
    std::int16_t dpt_bow;
    std::uint8_t reserved_12504[2];
    std::int16_t radar_bow1;
    std::int16_t radar_stbd1;
    std::int16_t radar_bow2;
    std::int16_t radar_stbd2;

    std::uint8_t unmapped_12514[12762 - 12514];

    // Ship's clock offset in steps of 10 minutes.
    std::int16_t time_zone;

    std::uint8_t unmapped_12764[20028 - 12764];
};
#pragma pack(pop)

static_assert(sizeof(TSetupParameters) == 20028, "the settings record has a fixed stored size");
static_assert(offsetof(TSetupParameters, boat_length) == 12480);
static_assert(offsetof(TSetupParameters, conn_bow) == 12488);
static_assert(offsetof(TSetupParameters, gps_bow1) == 12494);
static_assert(offsetof(TSetupParameters, dpt_bow) == 12502);
static_assert(offsetof(TSetupParameters, radar_bow1) == 12506);
static_assert(offsetof(TSetupParameters, radar_stbd2) == 12512);
static_assert(offsetof(TSetupParameters, time_zone) == 12762);

// The program's one settings record.
extern TSetupParameters SetupParameters;
