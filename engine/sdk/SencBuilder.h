// The SENC builder component ("SENCBuilderCID").
#pragma once

#include "engine/sdk/ISDKComponent.h"

#include <QString>

namespace chartsdk {

// A new builder, not yet counted.
sdk::ISDKComponent* NewSencBuilder();

// Where a database of `target` may be written: directly in the geodatabase root, with a valid name.
bool IsGeodatabaseTarget(const QString& target);

} // namespace chartsdk
