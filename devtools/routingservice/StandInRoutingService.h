// A stand-in of the weather-routing service: reads the request files (".req", UTF-16) that the routing
// client leaves in the exchange folder and answers each with the processed request (".prc") and a response
// (".rsp") of the same name. Evaluation keeps the route; an optimisation sails it at the speed its goal
// suggests. Weather along the route is generated from position and time, so the same request gets the same
// answer. Requests without route or waypoints are answered with a failed calculation.
#pragma once

#include <QString>
#include <QStringList>

namespace standin {

struct RoutingServiceOptions {
    // Added to the generated wind everywhere (knots): lifts a route over the client's wind limit.
    double extraWind = 0.0;
    // Answer every request as a failed calculation with this message (empty: calculate).
    QString failWith;
};

// Answers every request of the folder that has no answer yet; returns the request identifiers answered.
QStringList AnswerRoutingRequests(const QString& exchangeFolder, const RoutingServiceOptions& options = {});

} // namespace standin
