// Checks of the settings record's values as read from its file.
#include "state/SettingsRecordChecks.h"

#include <QDebug>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// A run of flags (one byte each) of the record.
struct FlagField {
    std::size_t offset;
    std::size_t count;
    const char* name;
};

// Offset, byte count and name all come from the field itself, so chartset gives {12552, 20,
// "chartset"}. sizeof counts bytes, which equals the number of flags only while each element takes
// one byte.
#define FLAGS(f)                                                                                             \
    FlagField                                                                                                \
    {                                                                                                        \
        offsetof(TSetupParameters, f), sizeof(TSetupParameters::f), #f                                       \
    }
// A flag is checked only if it has a row here, so a bool added to the record needs one too.
const FlagField kFlagFields[] = {
    FLAGS(conning_ip),
    FLAGS(chartset),
    FLAGS(select_wp_access),
    FLAGS(hints),
    FLAGS(show_1),
    FLAGS(show_2),
    FLAGS(show_3),
    FLAGS(show_4),
    FLAGS(shipsign),
    FLAGS(rt_activate),
    FLAGS(alarm_lane),
    FLAGS(radar_multicol),
    FLAGS(alarm_gps),
    FLAGS(alarm_wp),
    FLAGS(ag_world),
    FLAGS(alarm_resare),
    FLAGS(alarm_caution),
    FLAGS(ais_show_cpa),
    FLAGS(alarm_posdanger),
    FLAGS(obj_sel_fixed),
    FLAGS(symb_show),
    FLAGS(line_show),
    FLAGS(ship_pos2_show),
    FLAGS(ship_pos_swap),
    FLAGS(wp_eta_curr),
    FLAGS(true_radar),
    FLAGS(conning_radar),
    FLAGS(alarm_ag),
    FLAGS(info_lane),
    FLAGS(backward),
    FLAGS(HDTalarm),
    FLAGS(radar_hicol),
    FLAGS(radar_cursor2),
    FLAGS(ais_hideB),
    FLAGS(ais_lost_alarm),
    FLAGS(ais_alarm_cpa),
    FLAGS(shipoutline),
    FLAGS(curved_vector),
    FLAGS(remote_silence),
    FLAGS(alr_ack_alarm),
    FLAGS(show_navtex),
    FLAGS(navtex_all),
    FLAGS(navtex_stations),
    FLAGS(ais_track_line),
    FLAGS(show_std),
    FLAGS(track_btn_down),
    FLAGS(symbol_btn_down),
    FLAGS(wheel_zoom),
    FLAGS(navtex_66),
    FLAGS(ais_btn_down),
    FLAGS(arpa1_btn_down),
    FLAGS(arpa2_btn_down),
    FLAGS(always_show_safe_hazards),
    FLAGS(alarm_sound_pc),
    FLAGS(alarm_sound_monitor),
    FLAGS(alarm_sound_keyboard),
    FLAGS(anchor_up),
    FLAGS(obj_show_date),
    FLAGS(tc_class_AW),
};
#undef FLAGS

struct NumberField {
    std::size_t offset;
    bool isDouble;
    const char* name;
};

// The size alone tells the type, so only float and double fields may be listed: user_track_length
// (4 bytes) gives isDouble false, copy_after (8 bytes) gives true.
#define NUMBER(f)                                                                                            \
    NumberField                                                                                              \
    {                                                                                                        \
        offsetof(TSetupParameters, f), sizeof(TSetupParameters::f) == sizeof(double), #f                     \
    }
const NumberField kNumberFields[] = {
    NUMBER(user_track_length), NUMBER(spare_factor),  NUMBER(res_scale),       NUMBER(copy_after),
    NUMBER(obj_sel_from),      NUMBER(obj_sel_to),    NUMBER(obj_sel_after),   NUMBER(trk_sel_from),
    NUMBER(trk_sel_to),        NUMBER(trk_sel_after), NUMBER(screen_aspect_x), NUMBER(screen_aspect_y),
    NUMBER(ScreenSize),
};
#undef NUMBER

} // namespace

// Works in place in two passes, flags first and then numbers, and returns the names in table
// order; a record with nothing to repair gives an empty list. The values in `defaults` are copied
// without a check of their own, so they must already be valid.
std::vector<std::string> RepairRecordValues(TSetupParameters& record, const TSetupParameters& defaults)
{
    // The record is packed and its flags may hold any byte: everything is read as bytes.
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    const auto* fallback = reinterpret_cast<const unsigned char*>(&defaults);
    std::vector<std::string> repaired;
    for (const FlagField& f : kFlagFields) {
        // Each element is judged alone: one bad byte in a run of thirty leaves the other
        // twenty-nine as they were.
        for (std::size_t i = 0; i < f.count; ++i) {
            unsigned char& b = bytes[f.offset + i];
            // Reading a bool whose byte is, say, 7 is undefined behaviour, and the compiler may
            // assume it cannot happen; an unsigned char makes the comparison dependable.
            if (b <= 1)
                continue;
            std::string name = f.name;
            // Elements count from 0, so a bad fifth byte of chartset is reported as "chartset[4]";
            // a single flag keeps its plain name.
            if (f.count > 1)
                name += "[" + std::to_string(i) + "]";
            // b refers into the record, so the old value has to be logged before the next
            // statement overwrites it.
            qWarning().noquote() << "<Settings> dta4.res:" << QString::fromStdString(name) << "held" << b
                                 << "(not a flag); set to" << fallback[f.offset + i];
            b = fallback[f.offset + i];
            repaired.push_back(std::move(name));
        }
    }
    for (const NumberField& f : kNumberFields) {
        const std::size_t size = f.isDouble ? sizeof(double) : sizeof(float);
        double value = 0;
        if (f.isDouble) {
            // Packing leaves these fields unaligned (copy_after starts at 12786, no multiple of
            // 8), so the bytes are copied out rather than read through a double pointer.
            std::memcpy(&value, bytes + f.offset, size);
        } else {
            // Widening to double keeps infinities and NaN as such, so the one test below serves
            // both sizes.
            float single = 0;
            std::memcpy(&single, bytes + f.offset, size);
            value = single;
        }
        // Only NaN and the infinities are caught. A finite number passes however large it is; the
        // range of stored dates is the task of RepairStoredDate.
        if (std::isfinite(value))
            continue;
        qWarning().noquote() << "<Settings> dta4.res:" << f.name
                             << "held no finite number; set to its default";
        // Copies just the field's own 4 or 8 bytes, as the next field follows without a gap.
        std::memcpy(bytes + f.offset, fallback + f.offset, size);
        repaired.emplace_back(f.name);
    }
    return repaired;
}
