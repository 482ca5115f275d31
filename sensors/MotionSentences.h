// Course, heading, speed, rate of turn, rudder, depth, temperature, wind and set-and-drift sentences.
#pragma once

#include "sensors/SentenceContext.h"

// Stores course and speed into record 0 (toRecord0) and record 1 (toRecord1), each only while that
// record's fix quality is 1 or more, with the given source letters, and marks COG/SOG 1 or 2.
void StoreCourseSpeed(bool toRecord0, bool toRecord1, float cog, float sog, char cogSource, char sogSource);

// Relative and true wind from the last received wind angle and speed, the heading copy and the SOG.
void ConvertWind(bool relative);

int HandleVtg(const SentenceContext& c);
int HandleHdt(const SentenceContext& c); // HDT and THS
int HandleVhw(const SentenceContext& c);
int HandleOsdOwnShip(const SentenceContext& c);
int HandleVbw(const SentenceContext& c);
int HandlePvrkc(const SentenceContext& c);
int HandleRot(const SentenceContext& c);
int HandleRsa(const SentenceContext& c);
int HandleDpt(const SentenceContext& c);
int HandleDbt(const SentenceContext& c);
int HandleMtw(const SentenceContext& c);
int HandleMwv(const SentenceContext& c);
int HandleVdr(const SentenceContext& c);
