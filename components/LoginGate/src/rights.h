#pragma once
// What the log-on response says the user may do: the product map turned into the segment
// switches and the segment settings, and the role map read against the downloaded role file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pelk::logingate {

// One flag per product segment; commodity stands for NCD and MCD together.
struct SegmentSwitches {
    bool mutualFunds = false;
    bool ipo = false;
    bool currency = false;
    bool mcx = false;
    bool commodity = false;
    bool nseEquity = false;
    bool nseFno = false;
    bool bse = false;
    bool rixSl = false;
    bool rixDaka = false;

    bool Any() const { return AnyButRix() || rixSl || rixDaka; }
    bool AnyButRix() const {
        return mutualFunds || ipo || currency || mcx || commodity || nseEquity || nseFno || bse;
    }
    // Some derivative segment is enabled.
    bool AnyDerivative() const { return nseFno || currency || mcx || commodity; }
};

// A segment setting of SettingStore and the value it receives.
struct SegmentSetting {
    std::string_view setter;
    int32_t value = 0;
};

struct ProductMapOutcome {
    SegmentSwitches switches;
    std::array<SegmentSetting, 11> settings;  // in the order they are called
};

// Decodes the 16-bit product map (bit 1 the least significant).
ProductMapOutcome DecodeProductMap(uint16_t productMap);

struct RoleFileOutcome {
    int32_t result = 0;          // 100 file not opened, 102 neither "DEL" nor "INV" held, else 0
    bool userRole = false;       // "SU ", "RSP" or "BSP" held: SetUserRole(1) and "UIROLEMAP"
    bool alertDownload = false;  // "SU ", "INV", "RSP" or "BSP" held (and DEL or INV): "ALERTDLD"
};

// Reads the role file (a header line, then "number|code|..." lines) and tells which of the
// role codes the role map's bits grant.
RoleFileOutcome ReadRoleFile(const std::filesystem::path& file, uint16_t roleMap);

}  // namespace pelk::logingate
