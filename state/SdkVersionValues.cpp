/*
 * Holds the process's one version record, at its defaults until detection.
 */
#include "state/SdkVersionValues.h"

SdkVersionValues sdkVersions;
