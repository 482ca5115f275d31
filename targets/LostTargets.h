// What the alert manager asks of the target table when a target sensor goes silent or its loss is
// acknowledged.
#pragma once

// Sensor slot 7 (radar 1): radar targets numbered below 3000 become lost; slot 8 (radar 2): those
// numbered 3000 and above; slot 11 (AIS): every AIS target (kinds 4 to 7). Other slots change nothing.
void MarkSensorTargetsLost(int sensorSlot);

// The lost-AIS alert was acknowledged: every AIS vessel, static or station target
// (kinds 4, 5, 7) whose loss is being alerted is freed.
void ReleaseLostAisTargets();
