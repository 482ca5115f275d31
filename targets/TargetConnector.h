// The association of radar-tracked targets and AIS targets that are the same ship: one record per ship
// with up to two members per radar (one reporting a heading, one without) and an AIS member.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

// Bits of Arpa_typ::assocFlags.
constexpr std::uint8_t kAssocRadar1Heading = 0x01;
constexpr std::uint8_t kAssocRadar1Plain = 0x02;
constexpr std::uint8_t kAssocRadar2Heading = 0x04;
constexpr std::uint8_t kAssocRadar2Plain = 0x08;
constexpr std::uint8_t kAssocAis = 0x10;

struct target_connection_data {
    std::int8_t correlation[2] = {0, 0}; // per radar
    std::int32_t mmsi = 0;
    int aisMember = -1;
    int headingMember[2] = {-1, -1};
    int plainMember[2] = {-1, -1};
    void Reset() { *this = target_connection_data{}; }
};

// Which target sources the operator shows (the main window's target buttons).
struct TargetSourceButtons {
    bool radar1 = false;
    bool radar2 = false;
    bool ais = false;
};

// The table's one association (TargetTable.TargetConnector).
class target_connector {
public:
    target_connector() { Clear(); }
    ~target_connector() { Clear(); }

    bool show_ass_tgt_as_ais = true;
    bool ttd_corr_is_target_num = true;
    bool associationEnabled = false; // radar 1's target input is TTD
    TargetSourceButtons buttons;

    void UpdateTarget(int slot, bool nested = false);
    void Refresh();
    int NextAssociated(int slot) const;
    int AisTargetOf(int slot) const;
    void SetLabelNumber(int radar, int targetId, int number);
    int TargetOfLabelNumber(int radar, int number) const;
    void Clear();

    const std::vector<target_connection_data>& Records() const { return records_; }

private:
    void Recheck(target_connection_data& d);
    void Assign(target_connection_data& d, int index, int slot);
    void DropKeys(const target_connection_data& before);
    int RecordOf(const std::map<std::int64_t, int>& index, std::int64_t key) const;

    std::vector<target_connection_data> records_;
    std::map<std::int64_t, int> idIndex_; // MMSI or radar target id -> record
    std::map<int, int> correlationIndex_[2];
    std::map<int, int> labelNumberIndex_[2]; // radar's label number -> target id
};

// Whether the slot may be drawn as far as the association is concerned.
bool IsAssociatedTargetShown(int slot);

// Takes the target buttons' state that the main window keeps in the settings record.
void SyncTargetSourceButtons();

// Binds the connector to the target table's hooks.
void ConnectTargetConnector();
