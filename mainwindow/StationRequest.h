// The requests another station sends to this one's station link: one "$PVRK" block with a request letter
// (character 5) and digit (character 7), then comma-separated fields; and the route acknowledgements
// "$PVRKZ,8,<id>" that a block may carry several of.
#pragma once

#include <string_view>
#include <vector>

enum class StationRequestKind {
    None,            // not a request this station answers
    ScreenDump,      // Q 1: a JPEG of the whole screen
    Centre,          // Q 2: centre the server view
    ViewSetup,       // Z 1: size, presentation, scheme, scale and rotation of the server view
    DisplaySettings, // Z 2: display settings of the server view
    CentreOnPoint,   // Z 3: centre the server view on a pixel of its picture
};

// Largest picture side a requester may ask for, in pixels.
constexpr int kMaxServerPictureSide = 4096;

struct StationRequest {
    StationRequestKind kind = StationRequestKind::None;
    // Route identifiers of the acknowledgements in the block (only when character 7 is '8').
    std::vector<int> acknowledgedRoutes;

    // Centre: 0 own ship, 1 main chart's centre, else the position (degrees, south and west negative).
    int mode = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    // View set-up.
    bool s52 = false;
    int scheme = 0;
    int width = 0;
    int height = 0;
    int scale = 0;
    int rotation = 0;
    // Display settings: the four decimal values and the fourteen integers in their order.
    double reals[4] = {};
    int ints[14] = {};
    // Centre on a point: pixel, and the scale when scaleFlag > 0.
    int x = 0;
    int y = 0;
    int scaleFlag = 0;
};

// Reads one received block. A block that does not begin with "$PVRK" is kind None without
// acknowledgements. A request whose fields are missing, unreadable or out of range (a position beyond the
// poles or the date line, a picture side outside 1..kMaxServerPictureSide, a scale below 1, a colour
// scheme outside 0..2) is kind None: nothing that was not received is applied.
StationRequest ParseStationBlock(std::string_view block);
