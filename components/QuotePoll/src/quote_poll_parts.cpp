#include "quote_poll_parts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "pelk/common/strings.h"

namespace quotepoll {

namespace pc = pelk::common;
namespace bc = pelk::broadcast;
namespace rec = pelk::records;

ModeDecision DecideMode(char flag, char queryType) {
    const char f = static_cast<char>(std::toupper(static_cast<unsigned char>(flag)));
    if (f == 'Y') {
        return {1, 1, "Pricequery event set to m_IKvo = 1 !!!"};
    }
    if (f == 'S') {
        return queryType != 'N' ? ModeDecision{2, 0, "Pricequery event set to m_IKvo = 2 !!!"}
                                : ModeDecision{1, 1, "Pricequery event set to m_IKvo = 1.1 !!!"};
    }
    return {0, 0, "Pricequery event set to m_IKvo = 0 !!!"};
}

std::string MakeUniqueSymbol(int32_t exchange, int32_t product, std::string_view symbol) {
    std::string prefix;
    if (product == 2) {
        prefix = "5-";
    } else if (product == 5) {
        prefix = "13-";
    } else if (product == 1 && exchange == 0) {
        prefix = "4-";
    } else if (product == 1 && exchange == 2) {
        prefix = "8-";
    } else if (product == 0 && exchange == 3) {
        prefix = "0-";
    } else if (product == 0 && exchange == 4) {
        prefix = "9-";
    } else if (product == 7) {
        prefix = "14-";
    }
    return std::to_string(exchange) + "-" + prefix +
           std::string(pc::TrimPad(symbol, ' ', pc::TrimMode::End));
}

int PhaseCell(int32_t exchange, int32_t product, std::string_view board) {
    static constexpr std::array<std::array<int32_t, 2>, 7> kCells = {
        {{1, 2}, {0, 2}, {0, 5}, {0, 1}, {2, 1}, {3, 0}, {4, 0}}};
    for (size_t i = 0; i < kCells.size(); ++i) {
        if (kCells[i][0] == exchange && kCells[i][1] == product) {
            return static_cast<int>(i);
        }
    }
    if (exchange == 8 && product == 2) {
        for (size_t i = 0; i < kBoards.size(); ++i) {
            if (kBoards[i] == board) {
                return static_cast<int>(kCells.size() + i);
            }
        }
    }
    return -1;
}

}  // namespace quotepoll
