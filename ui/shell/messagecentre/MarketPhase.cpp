/*
 * Turns phase numbers into lamp colours, tool-bar pictures and captions. The two update routines
 * trace their values, then test them against each segment by exchange and product. A matching
 * segment goes to Segment, which sets one lamp and perhaps a button; the market with boards goes
 * to Boards, which also keeps the shared set of closed boards. That set decides when the market's
 * own lamp and button turn red, so a board is entered before the set is counted.
 */
#include "shell/messagecentre/MarketPhase.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QToolBar>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/common/exchanges.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/modules/IndexStripCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/notification/Items.h"

using pelk::common::Exchange;

namespace mdlMainGenericCode {
namespace {

constexpr int kGreenImage = 7;
constexpr int kRedImage = 11;

struct Board {
    const char* code;
    const char* lamp;
    const char* label;
    const char* prefix;
};

const Board kBoards[] = {
    {"NR", "imgBoardNormal", "lblBoardNormal", "Normal  - "},
    {"AU", "imgBoardAuction", "lblBoardAuction", "Auction  - "},
    {"FR", "imgBoardForeign", "lblBoardForeign", "Foreign  - "},
    {"OD", "imgBoardOddLot", "lblBoardOddLot", "OddLot  - "},
    {"BK", "imgBoardBulk", "lblBoardBulk", "Bulk       - "},
};

// The comparison is exact, so the code must already be in upper case. Codes outside the table,
// "ALL" and "M" among them, give null.
const Board* BoardOf(const QString& code) {
    for (const Board& b : kBoards) {
        if (code == QLatin1String(b.code)) {
            return &b;
        }
    }
    return nullptr;
}

// The board's caption of a phase; the auction board's Close and EOD end with a blank.
QString BoardCaption(const Board& board, int32_t status) {
    QString caption = QLatin1String(board.prefix) + PhaseWord(status);
    if (QLatin1String(board.code) == QLatin1String("AU") && (status == 3 || status == 4)) {
        caption += QLatin1Char(' ');
    }
    return caption;
}

// Lamps, labels and pictures are reached through here, so the panel is loaded before a control is
// looked up on it.
frmMktPhase& Panel() {
    frmMktPhase& panel = forms::FormRegistry::Get<frmMktPhase>();
    panel.ensureLoaded();
    return panel;
}

void Lamp(const char* name, bool green) {
    frmMktPhase& panel = Panel();
    panel.SetLamp(panel.Lamp(name), green);
}

void Caption(const char* label, const QString& text) {
    if (QLabel* l = Panel().Label(label)) {
        l->setText(text);
    }
}

// The index strip's phase caption.
void SensexCaption(const QString& word) {
    modules::IndexStrip().SetPhaseCaption(word);
}

// A tool-bar indicator button of the main window: its image number and lamp picture.
void ToolButton(int index, bool green) {
    if (QAction* button = modules::MainWindow().ToolButton(index)) {
        button->setProperty("Image", green ? kGreenImage : kRedImage);
        frmMktPhase& panel = Panel();
        button->setIcon(QIcon((green ? panel.ImgGreen() : panel.ImgRed())->pixmap()));
    }
}

// Opening 0 to 2 green, closing 3 to 5 red; anything else changes nothing.
void Segment(int32_t phase, int button, const char* lamp) {
    // Phases 6 to 9 stop here as well: only the boards treat them as closing phases.
    if (phase < 0 || phase > 5) {
        return;
    }
    const bool green = phase <= 2;
    // Button 0 stands for a segment without a tool-bar button; its lamp is still set.
    if (button != 0) {
        ToolButton(button, green);
    }
    Lamp(lamp, green);
}

void Log(int32_t type, const QString& text) {
    refdata::Settings().WriteLog(type, 1, text);
}

// The set holds each code once, so a board that closes twice, say with Close and then EOD, counts
// once. The routines here enter only the five codes of the table, so a size of five means that
// every board is closed.
void MarketClosedIfAll() {
    if (ClosedBoards().size() >= 5) {
        ToolButton(50, false);
        Lamp("ImgRixDhakaEq", false);
    }
}

// Marks one board or all of them closed and turns their lamps red. The tool-bar button is not
// touched here: Boards calls MarketClosedIfAll afterwards for that.
void CloseBoards(int32_t status, const QString& board) {
    if (board == QLatin1String("ALL") || board == QLatin1String("M")) {
        Lamp("ImgRixDhakaEq", false);
        for (const char* lamp : {"imgBoardNormal", "imgBoardAuction", "imgBoardForeign",
                                 "imgBoardOddLot", "imgBoardBulk"}) {
            Lamp(lamp, false);
        }
        for (const Board& b : kBoards) {
            ClosedBoards().insert(QLatin1String(b.code));
        }
        return;
    }
    const Board* b = BoardOf(board);
    // An unknown board leaves lamps, captions and the set as they were, which keeps stray codes
    // out of the count of five.
    if (b == nullptr) {
        return;
    }
    Lamp(b->lamp, false);
    ClosedBoards().insert(board);
    Caption(b->label, BoardCaption(*b, status));
    // The normal board's phase also stands for the market on the index strip.
    if (board == QLatin1String("NR")) {
        SensexCaption(PhaseWord(status));
    }
}

void Boards(int32_t status, const QString& text) {
    // Board codes are matched and stored in upper case, so "nr" and "NR" are the same entry.
    const QString board = text.toUpper();
    // One open board is enough to turn the market's lamp and button green. With all five closed,
    // "AU" in phase 2 turns both green, takes AU out of the set, leaving four, and captions the
    // board "Auction  - Trading".
    if (status >= 0 && status <= 2) {
        ToolButton(50, true);
        Lamp("ImgRixDhakaEq", true);
        if (const Board* b = BoardOf(board)) {
            Lamp(b->lamp, true);
            ClosedBoards().erase(board);
            Caption(b->label, BoardCaption(*b, status));
            if (board == QLatin1String("NR")) {
                SensexCaption(PhaseWord(status));
            }
        }
        return;
    }
    switch (status) {
        case 3:
            SetBoardsClose(board);
            break;
        case 4:
            SetBoardsEOD(board);
            break;
        case 5:
            SetBoardsPostClose(board);
            break;
        case 6:
            SetBoardsSOD(board);
            break;
        case 7:
            SetBoardsCPT(board);
            break;
        case 8:
            SetBoardsCPPublication(board);
            break;
        case 9:
            SetBoardsMarketHalt(board);
            break;
        default:
            // A phase outside 0 to 9 returns before the count, so it changes nothing.
            return;
    }
    // Runs after the board was entered, so the last one counts: with NR, AU, FR and OD closed, BK
    // in phase 3 makes five and the market turns red.
    MarketClosedIfAll();
}

}  // namespace

// The words stand in phase order, so the index is the phase itself: 2 gives "Trading" and 8 gives
// "CP Publication". A new word must keep the order and needs the upper bound raised with it.
QString PhaseWord(int32_t status) {
    static const char* const kWords[] = {
        "Pre Open", "OP Publication", "Trading",    "Close", "EOD", "Post Close", "SOD",
        "CPT",      "CP Publication", "Market Halt"};
    return status >= 0 && status <= 9 ? QLatin1String(kWords[status]) : QString();
}

// One set for the whole run, handed out by reference: closing phases insert into it, opening ones
// erase from it, and the log-off clears it.
std::set<QString>& ClosedBoards() {
    static std::set<QString> boards;
    return boards;
}

void ResetClosedBoards() {
    ClosedBoards().clear();
}

void SetBoardsClose(const QString& board) {
    CloseBoards(3, board);
}
void SetBoardsEOD(const QString& board) {
    CloseBoards(4, board);
}
void SetBoardsPostClose(const QString& board) {
    CloseBoards(5, board);
}
void SetBoardsSOD(const QString& board) {
    CloseBoards(6, board);
}
void SetBoardsCPT(const QString& board) {
    CloseBoards(7, board);
}
void SetBoardsCPPublication(const QString& board) {
    CloseBoards(8, board);
}
void SetBoardsMarketHalt(const QString& board) {
    CloseBoards(9, board);
}

// The exchange is compared by its display name from the reference data, and the tests stand alone
// rather than excluding each other. For example, n.NseFo with product 5 and status 2 turns button
// 51 and the lamp ImgNseFno green, while status 3 turns both red.
void UpdateMarketPhase(const QString& exchange, int32_t product, int32_t status,
                       const QString& board) {
    const int32_t trace = session::Session().LogTrace;
    Log(trace, QStringLiteral("MarketPhase  Exchange...."));
    Log(trace, exchange);
    Log(trace, QStringLiteral("MarketPhase  product...."));
    Log(trace, QString::number(product));
    Log(trace, QStringLiteral("MarketPhase  TradSesStatus......"));
    Log(trace, QString::number(status));
    Log(trace, QStringLiteral("Board......"));
    Log(trace, board);
    const refdata::DisplayNameSet& n = refdata::SegmentSysInfo();
    if (exchange == n.NseEquity && product == 2) {
        Segment(status, 49, "ImgNseEq");
    }
    if (exchange == n.BseEquity) {
        Segment(status, 50, "ImgBse");
    }
    // Only this market uses the board text; the other segments have a single phase.
    if (exchange == QLatin1String("Vey") || exchange == n.RixSecond) {
        Boards(status, board);
    }
    if (exchange == n.NseFo && product == 5) {
        Segment(status, 51, "ImgNseFno");
    }
    // Shares button 51 with the product 5 segment above, so the button shows whichever of the two
    // reported last, while each keeps its own lamp.
    if (exchange == n.NseCurrency && product == 1) {
        Segment(status, 51, "ImgCurr");
    }
    if (exchange == n.Mcx && product == 1) {
        Segment(status, 0, "ImgMCXCurr");
    }
    if (exchange == n.Ncd && product == 0) {
        Segment(status, 0, "ImgNCD");
    }
    if (exchange == n.Mcd && product == 0) {
        Segment(status, 0, "ImgMCD");
    }
}

// The counterpart for numeric exchange codes. Products 2, 5 and 1 of the one Nse code select three
// different lamps, where the text form compares three exchange names. No board comes with these
// values, so the closed set is not touched.
void UpdateSysInfoPhase(int32_t exchange, int32_t product, int32_t phase) {
    Log(2, QStringLiteral("SysInfo  vb--->"));
    Log(2, QStringLiteral("MarketPhase......"));
    Log(2, QString::number(phase));
    Log(2, QStringLiteral("MarketPhase  product...."));
    Log(2, QString::number(product));
    Log(2, QStringLiteral("MarketPhase  Exchange...."));
    Log(2, QString::number(exchange));
    if (exchange == Exchange::Nse && product == 2) {
        Segment(phase, 49, "ImgNseEq");
    }
    if (exchange == Exchange::Bse) {
        Segment(phase, 50, "ImgBse");
    }
    if (exchange == Exchange::Nse && product == 5) {
        Segment(phase, 51, "ImgNseFno");
    }
    if (exchange == Exchange::Nse && product == 1) {
        Segment(phase, 51, "ImgCurr");
    }
    if (exchange == Exchange::Mcx && product == 1) {
        Segment(phase, 0, "ImgMCXCurr");
    }
    if (exchange == Exchange::Ncd && product == 0) {
        Segment(phase, 0, "ImgNCD");
    }
    if (exchange == Exchange::Mcd && product == 0) {
        Segment(phase, 0, "ImgMCD");
    }
}

// Unpacks the record for the routine above; the record's StatusId is what arrives there as the
// board.
void UpdateMarketPhase(const notification::MarketStatusItem& item) {
    UpdateMarketPhase(item.text(&pelk::records::MarketStatusRec::Exchange), item.raw.Product,
                      item.raw.TradSesStatus, item.text(&pelk::records::MarketStatusRec::StatusId));
}

void UpdateSysInfoPhase(const notification::SysInfoItem& item) {
    UpdateSysInfoPhase(item.raw.Exchange, item.raw.Product, item.raw.MarketPhase);
}

}  // namespace mdlMainGenericCode
