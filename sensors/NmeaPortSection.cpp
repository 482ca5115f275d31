/*
 * Reads one ini section into the set-up record and the separate SensorIecSlots record. Each key is
 * read with the value already held as its default, so the records should hold their defaults
 * beforehand. The slots' sensor_port must also be filled in before the call, because it decides
 * which slots keep a network port and SFI.
 */
#include "sensors/NmeaPortSection.h"

#include "net450/SensorIecSlots.h"

using inisection::CopyText;
using inisection::FieldText;
using inisection::Numbered;

void ReadNmeaPortSlotsAndPorts(const inisection::Section& sec, TSetupParameters& s, int networkPort)
{
    // Keys count from 1 and arrays from 0, so sensor_id_1 fills sensor_id[0].
    for (int n = 1; n <= 30; ++n) {
        const int i = n - 1;
        s.sensor_id[i] = sec.Get(Numbered("sensor_id_", n), s.sensor_id[i]);
        CopyText(s.sensor_txt[i], sec.Text(Numbered("sensor_txt_", n), FieldText(s.sensor_txt[i])));
        SensorIecSlots.SensorIecPort[i] =
            sec.Int(Numbered("sensor_iec_port_", n), SensorIecSlots.SensorIecPort[i]);
        const std::string sfi =
            sec.Text(Numbered("sensor_iec_sfi_", n), FieldText(SensorIecSlots.SensorIecSfi[i]));
        // An SFI of any other length is ignored and the one held before stays.
        if (sfi.size() == 6)
            CopyText(SensorIecSlots.SensorIecSfi[i], sfi);
        // Clearing comes after reading, so entries left in the file for a slot on another port do
        // not take effect.
        if (s.sensor_port[i] != networkPort) {
            SensorIecSlots.SensorIecPort[i] = 0;
            SensorIecSlots.SensorIecSfi[i][0] = '\0';
        }
    }
    for (int n = 1; n <= 16; ++n)
        s.port_active[n - 1] = sec.Bool(Numbered("port_active_", n), s.port_active[n - 1] != 0);
    for (int n = 1; n <= 12; ++n) {
        s.port_baud[n - 1] = sec.Get(Numbered("port_baud_", n), s.port_baud[n - 1]);
        s.port_xmit[n - 1] = sec.Get(Numbered("port_xmit_", n), s.port_xmit[n - 1]);
    }
    for (int n = 1; n <= 6; ++n) {
        CopyText(s.tcp_adr[n - 1], sec.Text(Numbered("tcp_adr_", n), FieldText(s.tcp_adr[n - 1])));
        s.tcp_port[n - 1] = sec.Get(Numbered("tcp_port_", n), s.tcp_port[n - 1]);
    }
    s.conning_ip = sec.Get("conning_ip", s.conning_ip);
    s.port_alarm = sec.Get("port_alarm", s.port_alarm);
}
