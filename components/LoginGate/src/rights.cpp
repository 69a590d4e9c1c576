#include "rights.h"

#include <fstream>
#include <string>
#include <vector>

#include "pelk/common/strings.h"

namespace pelk::logingate {

namespace {

constexpr size_t kRoleLineLimit = 199;
constexpr size_t kRoleFieldLimit = 99;
constexpr size_t kRoleFieldsKept = 4;

// The codes in the order in which they are tried for a bit.
constexpr std::array<std::string_view, 9> kRoleCodes = {"SU ", "DEL", "INV", "OSP", "RSP",
                                                        "KSP", "SYA", "BSP", "EXC"};
enum RoleIndex { kSu, kDel, kInv, kOsp, kRsp, kKsp, kSya, kBsp, kExc };

bool Bit(uint16_t map, int n) {
    return ((map >> (n - 1)) & 1U) != 0;
}

// Fields of one role line: each "|" ends a field; at most four are kept, each cut to 99.
std::vector<std::string> RoleFields(std::string line) {
    if (line.size() > kRoleLineLimit) {
        line.resize(kRoleLineLimit);
    }
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() < kRoleFieldsKept && start <= line.size()) {
        const size_t bar = line.find('|', start);
        const size_t end = bar == std::string::npos ? line.size() : bar;
        fields.push_back(line.substr(start, std::min(end - start, kRoleFieldLimit)));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    return fields;
}

}  // namespace

ProductMapOutcome DecodeProductMap(uint16_t map) {
    ProductMapOutcome out;
    SegmentSwitches& s = out.switches;
    s.nseEquity = Bit(map, 5);
    s.nseFno = Bit(map, 8);
    s.bse = Bit(map, 1);
    s.mutualFunds = Bit(map, 2) || Bit(map, 7) || Bit(map, 12);
    s.ipo = Bit(map, 3);
    s.currency = Bit(map, 15);
    s.mcx = Bit(map, 9);
    const bool ncd = Bit(map, 11);
    // The MCD setting follows bit 10 or the NCD bit; the one commodity switch ends with it.
    s.commodity = Bit(map, 10) || ncd;
    s.rixSl = Bit(map, 13);
    s.rixDaka = Bit(map, 14);
    out.settings = {{{"SetNseEQEnabled", s.nseEquity},
                     {"SetNseFnoEnabled", s.nseFno},
                     {"SetBseEnabled", s.bse},
                     {"SetMFEnabled", s.mutualFunds},
                     {"SetIPOEnabled", s.ipo},
                     {"SetCUREnabled", s.currency},
                     {"SetMCXEnabled", s.mcx},
                     {"SetNCDEnabled", ncd},
                     {"SetMCDEnabled", s.commodity},
                     {"SetRixSLEnabled", s.rixSl},
                     {"SetRixDAKAEnabled", s.rixDaka}}};
    return out;
}

RoleFileOutcome ReadRoleFile(const std::filesystem::path& file, uint16_t roleMap) {
    RoleFileOutcome out;
    std::ifstream in(file);
    if (!in) {
        out.result = 100;
        return out;
    }
    std::array<int32_t, kRoleCodes.size()> numbers{};  // 0: no line names the code
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = RoleFields(std::move(line));
        if (fields.size() < 2) {
            continue;
        }
        for (size_t i = 0; i < kRoleCodes.size(); ++i) {
            if (fields[1] == kRoleCodes[i]) {
                numbers[i] = common::LeadingNumber(fields[0]);
            }
        }
    }
    // Each set bit grants the first code whose role number it is.
    std::array<bool, kRoleCodes.size()> held{};
    for (int n = 1; n <= 16; ++n) {
        if (!Bit(roleMap, n)) {
            continue;
        }
        for (size_t i = 0; i < kRoleCodes.size(); ++i) {
            if (numbers[i] == n) {
                held[i] = true;
                break;
            }
        }
    }
    out.userRole = held[kSu] || held[kRsp] || held[kBsp];
    if (!held[kDel] && !held[kInv]) {
        out.result = 102;
        return out;
    }
    out.alertDownload = held[kSu] || held[kInv] || held[kRsp] || held[kBsp];
    return out;
}

}  // namespace pelk::logingate
