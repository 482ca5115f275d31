// Sentence families not yet built: each takes its sentence and changes nothing.
#include "sensors/PendingSentenceFamilies.h"

PendingFamilyCalls PendingCalls;

namespace {
int NoteRadar(int& counter, int radar, int base)
{
    ++counter;
    PendingCalls.lastRadar = radar;
    PendingCalls.lastBase = base;
    return 0;
}
} // namespace

bool ParseOsd(int radar, const char*)
{
    NoteRadar(PendingCalls.osd, radar, 0);
    return false;
}

int ParseTtm(int radar, int base, const char*)
{
    return NoteRadar(PendingCalls.ttm, radar, base);
}

int ParseTtd(int radar, int base, const char*)
{
    return NoteRadar(PendingCalls.ttd, radar, base);
}

int ParseTlb(int radar, int base, const char*)
{
    return NoteRadar(PendingCalls.tlb, radar, base);
}

int HandleExternalObjectSentence(const SentenceContext&)
{
    ++PendingCalls.externalObject;
    return 0;
}
