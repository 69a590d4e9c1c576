#include "pelk/gen/cfg_files.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "pelk/common/server_codes.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/pictures.h"
#include "pelk/gen/watch_lists.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

// The message types in the file's order. A server's code takes its description from the code
// table (pelk/common/server_codes.h); one the list does not place follows at the end. A comma
// always ends a field in these files, so no text below holds one.
constexpr MessageTypeEntry kMessageTypeOrder[] = {
    // Session.
    {"LOGONQ", "Logon Request"},
    {"LOGONP", {}},
    {"LOGOFFQ", "Logoff Request"},
    {"LOGOFFP", {}},
    {"CHGPWDQ", "Change Password Request"},
    {"CHGPWDP", {}},
    {"SYSPRMRQ", "System Parameter Request"},
    {"SYSPRMRP", {}},
    {"SYSINFOQ", "System Information Request"},
    {"SYSINFOP", {}},
    {"INSTAPIQ", "Instrumentation System Information Request"},
    {"INSTAPIP", {}},
    {"SUBSCRIB", {}},
    {"SUBSCRRP", "Subscribe Response"},
    {"SUBSNOTP", "Subscribe Notification Response"},
    {"USRSTANO", {}},
    {"USRSTANP", "User Status Response"},
    {"FRLOGFNO", {}},
    {"USERNAMQ", "User Name Request"},
    {"USERNAMP", {}},
    {"NOTIFREQ", "Notification Request"},
    {"NOTIFREP", {}},
    {"NOTIFRCQ", "Notification Recovery Request"},
    {"NOTIFRCP", {}},
    // Equity orders.
    {"EQORADRQ", "Equity Order Add Request"},
    {"EQORADRP", {}},
    {"EQORADNO", {}},
    {"EQORARNO", {}},
    {"EQORTGNO", {}},
    {"EQORMORQ", "Equity Order Modify Request"},
    {"EQORMORP", {}},
    {"EQORMONO", {}},
    {"EQORCARQ", "Equity Order Cancel Request"},
    {"EQORCARP", {}},
    {"EQORCANO", {}},
    {"EQORRJRP", {}},
    {"EQORRJNO", {}},
    {"OROWCHNO", {}},
    {"BULKDLRQ", "Bulk Order Delete Request"},
    {"BULKDLRP", {}},
    // Pick-a-match equity orders.
    {"PMORADRQ", "Match Order Add Request"},
    {"PMORADRP", {}},
    {"PMORADNO", {}},
    {"PMORARNO", {}},
    {"PMORMORQ", "Match Order Modify Request"},
    {"PMORMORP", {}},
    {"PMORMONO", {}},
    {"PMORCARQ", "Match Order Cancel Request"},
    {"PMORCARP", {}},
    {"PMORCANO", {}},
    {"PMORRJRP", {}},
    {"PMORRJNO", {}},
    // Derivative, commodity and currency orders.
    {"DRORADRQ", "Derivative Order Add Request"},
    {"DRORADRP", {}},
    {"DRORADNO", {}},
    {"DRORARNO", {}},
    {"DRORMORQ", "Derivative Order Modify Request"},
    {"DRORMORP", {}},
    {"DRORCARQ", "Derivative Order Cancel Request"},
    {"DRORCARP", {}},
    {"DRORRJRP", {}},
    {"DRSPADRQ", "Derivative Spread Order Add Request"},
    {"DRSPADRP", {}},
    {"DRSPMORQ", "Derivative Spread Order Modify Request"},
    {"DRSPMORP", {}},
    {"DRSPCARQ", "Derivative Spread Order Cancel Request"},
    {"DRSPCARP", {}},
    {"DRSPRJRP", {}},
    {"CMORADRQ", "Commodity Order Add Request"},
    {"CMORADRP", {}},
    {"CMORMORQ", "Commodity Order Modify Request"},
    {"CMORMORP", {}},
    {"CMORCARQ", "Commodity Order Cancel Request"},
    {"CMORCARP", {}},
    {"CMORRJRP", {}},
    {"CMOMRJRP", {}},
    {"CUORADRQ", "Currency Order Add Request"},
    {"CUORADRP", {}},
    {"CUORMORQ", "Currency Order Modify Request"},
    {"CUORMORP", {}},
    {"CUORCARQ", "Currency Order Cancel Request"},
    {"CUORCARP", {}},
    {"CUORRJRP", {}},
    {"CUOMRJRP", {}},
    {"CUSPADRQ", "Currency Spread Order Add Request"},
    {"CUSPADRP", {}},
    {"CUSPMORQ", "Currency Spread Order Modify Request"},
    {"CUSPMORP", {}},
    {"CUSPCARQ", "Currency Spread Order Cancel Request"},
    {"CUSPCARP", {}},
    {"CUSPRJRP", {}},
    {"CUSMRJRP", {}},
    {"SPORADRP", {}},
    {"SPORADNO", {}},
    {"SPORMORP", {}},
    {"SPORCARP", {}},
    {"SPORHSRP", {}},
    {"SPORQYRP", {}},
    // Trades and conversions.
    {"TRDEXCNO", {}},
    {"CTODACRQ", "Convert to Delivery / Carryfwd Request"},
    {"CTODACRP", {}},
    {"CTODACNO", {}},
    {"CTODDWNQ", "Conversion Download Request"},
    {"CTODDWNP", {}},
    {"CTODQRYQ", "Conversion Query Request"},
    {"CTODQRYP", {}},
    // Books, queries and downloads.
    {"ORBDLDRQ", "Order Book Download Request"},
    {"ORBDLDRP", {}},
    {"TRDDLDRQ", "Trade Book Download Request"},
    {"TRDDLDRP", {}},
    {"INSINFOQ", "Instrument Information Request"},
    {"INSINFOP", {}},
    {"FNOINFOP", {}},
    {"SPDINFOP", {}},
    {"ORBQRYRQ", "Order Book Query Request"},
    {"ORBQRYRP", {}},
    {"TRDQRYRQ", "Trade Book Query Request"},
    {"TRDQRYRP", {}},
    {"ORDHISRQ", "Order History Request"},
    {"ORDHISRP", {}},
    {"EQPOSIRQ", "Equity Position Request"},
    {"EQPOSIRP", {}},
    {"MRGNDQ", "Margin Details Request"},
    {"MRGNDP", {}},
    {"FOMRGNDQ", "Derivative Margin Details Request"},
    {"MRGTFRRQ", "Margin Transfer Request"},
    {"TRDLIMRQ", "Trading Limit Request"},
    {"TRDLIMRP", {}},
    {"ACCVIEWQ", "Account View Request"},
    {"ACCVIEWP", {}},
    {"CASHTRQ", "Cash Transfer Request"},
    {"CASHTRP", {}},
    {"CASHQRYQ", "Cash Query Request"},
    {"CASHQRYP", {}},
    {"STOCQRYQ", "Stock Query Request"},
    {"STOCQRYP", {}},
    {"EXRQRYRQ", "Exercise Query Request"},
    {"EXRQRYRP", {}},
    {"EXRTXNRQ", "Exercise Transaction Request"},
    {"EXRTXNRP", {}},
    {"EXRASQRQ", "Exercise Assignment Query Request"},
    {"EXRASQRP", {}},
    {"DTLQRYRQ", "Detail Query Request"},
    {"DTLQRYRP", {}},
    // Market data and news.
    {"PRICQRYQ", "Price Query Request"},
    {"PRICQRYP", {}},
    {"TOPTENRQ", "Top Ten Request"},
    {"TOPTENRP", {}},
    {"IDXNEWSQ", "Index and News Request"},
    {"IDXNEWSP", {}},
    {"PRNEWDRQ", "Private News Download Request"},
    {"PRNEWDRP", {}},
    {"PUBNEWNO", {}},
    {"MSGDLDRQ", "Message Download Request"},
    {"MSGDLDRP", {}},
    {"ALERTQ", "Alert Request"},
    {"ALTDLDRQ", "Alert Download Request"},
    {"ALTDLDRP", {}},
    {"ALTMSGNO", {}},
    // Funds and IPO.
    {"MFCKREQ", "Mutual Fund Check Request"},
    {"MFCKRSP", {}},
    {"MFORDQ", "Mutual Fund Order Request"},
    {"MFORDP", {}},
    {"MFORDERP", {}},
    {"MFORADNO", {}},
    {"IPMFORMQ", "IPO Mutual Fund Form Request"},
    {"IPOORDQ", "IPO Order Entry Request"},
    {"IPOORDP", {}},
    {"IPOORDNO", {}},
    {"IPOQRYRQ", "IPO Query Request"},
    {"IPOQRYRP", {}},
    {"IPODETP", "IPO Details Response"},
    // Answers and notices of the other roads.
    {"MRNGPRP", {}},
    {"CFTPRICP", {}},
    {"RECREP", {}},
    {"ODDTCKP", {}},
    {"CTODFAIL", {}},
    {"CUORREJ", {}},
    {"SPORADRO", {}},
    {"SPORCAAO", {}},
    {"SPORCARO", {}},
    {"SPORMOAO", {}},
    {"SPORMORO", {}},
    {"DRBULKDLRP", {}},
    {"DRORCAACPNO", {}},
    {"DRORCAREJRP", {}},
    {"DRORCAREJNO", {}},
    {"DRORMOACPNO", {}},
    {"DRORMOREJNO", {}},
    {"DRTRDNOTIF", {}},
    {"EQCANREJRESP", {}},
    {"EXCANREJNOTIF", {}},
    {"EXMODREJNOTIF", {}},
    {"ODDRORCARP", {}},
    {"ODDRORMORP", {}},
    // The long codes as the message header carries them: their first eight characters.
    {"DRBULKDL", {}},
    {"DRORCAAC", {}},
    {"DRORCARE", {}},
    {"DRORMOAC", {}},
    {"DRORMORE", {}},
    {"DRTRDNOT", {}},
    {"EQCANREJ", {}},
    {"EXCANREJ", {}},
    {"EXMODREJ", {}},
    {"ODDRORCA", {}},
    {"ODDRORMO", {}},
};

constexpr ErrorCodeEntry kErrorCodes[] = {
    // An order answered -100 is not placed until the dealer confirms its price.
    {-100, "Price outside the price band; confirm the price to place the order"},
    {0, "Success"},
    {1, "System error at the server"},
    {2, "Invalid user id or password"},
    {3, "User is disabled"},
    {4, "User already logged on"},
    {5, "Password has expired"},
    {6, "New password is not acceptable"},
    {7, "Session is not valid"},
    {8, "Request not allowed for this user"},
    {9, "Invalid investor code"},
    {10, "Invalid instrument"},
    {11, "Invalid order quantity"},
    {12, "Invalid order price"},
    {13, "Price outside the price band"},
    {14, "Insufficient funds"},
    {15, "Insufficient holdings"},
    {16, "Order not found"},
    {17, "Order already executed"},
    {18, "Order already cancelled"},
    {19, "Market is closed"},
    {20, "Segment not enabled"},
    {21, "Invalid order validity"},
    {22, "Invalid trigger price"},
    // The exchange refuses an order that would trade with an order of its own client.
    {23, "Self trade not allowed"},
    {27, "Order rejected by the exchange"},
    {32, "Quantity not a multiple of the lot size"},
    {38, "Exposure limit exceeded"},
    {40, "Request timed out at the server"},
    {42, "Duplicate request"},
    {45, "Settlor not valid"},
    {46, "Client not mapped to the dealer"},
    {97, "Invalid response from server"},
    {98, "Server busy please try again"},
    {99, "Unknown request"},
    {100, "No data found"},
    {111, "Conversion not allowed"},
    {113, "Conversion quantity exceeds the open position"},
    {116, "Scheme not available"},
    {124, "Issue not open"},
    {202, "Application Error"},
    {300, "Connection to the exchange lost"},
    {628, "Trading suspended in the instrument"},
    {680, "Fund order held for payment confirmation"},
    {701, "Amount below the scheme's minimum"},
    {702, "Folio does not belong to the investor"},
    {703, "Category not eligible for this issue"},
    {704, "Bid price outside the issue's price band"},
    {705, "Payment not received from the bank"},
    {1002, "Session ended by the server"},
    // The log-on window shows 1500 to 1510 as they stand (1503 with the attempts left, when
    // there are any) and 1520 to 1528 followed straight by the code.
    {1500, "User id not known to the server"},
    {1501, "User id is not active"},
    {1502, "User is already logged on elsewhere"},
    {1503, "Password refused; the user is locked when no attempts are left"},
    {1504, "Password has expired"},
    {1505, "Log-on from this terminal is not allowed"},
    {1506, "Log-on is not allowed at this hour"},
    {1507, "User is locked by the administrator"},
    {1508, "Too many sessions open for this user"},
    {1509, "Log-on refused by the server"},
    {1510, "Log-on service is not available now"},
    {1520, "Log-on failed at the server's user store; code "},
    {1521, "Log-on failed at the session store; code "},
    {1522, "Log-on failed at the rights check; code "},
    {1523, "Log-on failed at the product map; code "},
    {1524, "Log-on failed at the role map; code "},
    {1525, "Log-on failed at the exchange link; code "},
    {1526, "Log-on failed at the risk system; code "},
    {1527, "Log-on failed at the back office; code "},
    {1528, "Log-on failed at the server; code "},
    {1532, "To logon using Executable/GUI Please call helpdesk"},
    {6000, "Log-on refused by the server's access rules"},
    {8000, "Master files are being updated"},
};

const std::vector<MessageTypeEntry>& MessageTypes() {
    static const std::vector<MessageTypeEntry> types = [] {
        std::vector<MessageTypeEntry> out;
        for (const MessageTypeEntry& entry : kMessageTypeOrder) {
            out.push_back(entry.description.empty()
                              ? MessageTypeEntry{entry.code, common::ServerCodeCaption(entry.code)}
                              : entry);
        }
        for (const std::string_view code : common::ServerCodeNames()) {
            const auto placed = std::find_if(out.begin(), out.end(),
                                             [code](const auto& e) { return e.code == code; });
            if (placed == out.end()) {
                out.push_back({code, common::ServerCodeCaption(code)});
            }
        }
        return out;
    }();
    return types;
}

std::string MessageTypesText() {
    std::string text;
    for (const MessageTypeEntry& entry : MessageTypes()) {
        text.append(entry.code).append(",").append(entry.description).append("\n");
    }
    return text;
}

std::string ErrorCodesText() {
    std::string text;
    for (const ErrorCodeEntry& entry : kErrorCodes) {
        text.append(std::to_string(entry.code)).append(",").append(entry.text).append("\r\n");
    }
    return text;
}

// The investor category codes an issue may exclude; the generated issues exclude NRI and FII.
std::string IssueCodesText() {
    static constexpr const char* kCodes[][2] = {
        {"IND", "Resident individual"},
        {"HUF", "Hindu undivided family"},
        {"NRI", "Non-resident individual"},
        {"FII", "Foreign institutional investor"},
        {"QIB", "Qualified institutional buyer"},
        {"CO", "Body corporate"},
        {"MF", "Mutual fund"},
        {"TRS", "Trust"},
        {"EMP", "Employee of the issuer"},
        {"SHA", "Shareholder of the issuer"},
    };
    std::string text;
    for (const auto& [code, description] : kCodes) {
        text.append(code).append(",").append(description).append("\r\n");
    }
    return text;
}

// The line the proxy setup program writes for a direct connection.
std::string ProxyText() {
    return "NoProxy| ||\r\n";
}

// The Help menu's list of keyboard shortcuts: action, key.
std::string ShortcutsText() {
    static constexpr const char* kShortcuts[][2] = {
        {"Log On", "F8"},
        {"Lock Workstation", "Ctrl+R"},
        {"Reconnect", "Ctrl+F9"},
        {"Work Space 1 to 5", "Ctrl+G / H / J / K / L"},
        {"Quit", "Ctrl+Q"},
        {"New Market Watch", "Ctrl+W"},
        {"Market Watch Navigation", "Ctrl+D"},
        {"Quick Watch", "F5"},
        {"BBO Depth", "F6"},
        {"Index Statistics", "Ctrl+S"},
        {"Market Statistics", "Ctrl+N"},
        {"Board Statistics", "Ctrl+P"},
        {"Announcements", "Ctrl+A"},
        {"Market Ticker", "Ctrl+F1"},
        {"Customize Ticker", "Ctrl+F2"},
        {"Trades Graph (Price)", "Ctrl+M"},
        {"Instrument Details", "Ctrl+I"},
        {"Company Details", "Ctrl+F"},
        {"Alert Settings", "Ctrl+U"},
        {"Calculator", "F11"},
        {"New Buy Order", "F2"},
        {"New Sell Order", "F3"},
        {"Odd Lot Buy Order", "Shift+F2"},
        {"Odd Lot Sell Order", "Shift+F3"},
        {"Batch Upload", "Ctrl+F5"},
        {"Trader Limit", "Ctrl+T"},
        {"Local Order Book", "Ctrl+B"},
        {"Local Spread Order Book", "Shift+F5"},
        {"Server Order Book", "Ctrl+Shift+F1"},
        {"Local Trade Book", "Ctrl+E"},
    };
    std::string text;
    for (const auto& [action, key] : kShortcuts) {
        text.append(action).append(",").append(key).append("\r\n");
    }
    return text;
}

// The caption texts: fixed 56-byte records, a 6-character record number that the caption
// library skips, then the 50-character text padded with blanks.
std::string ResourceText() {
    static constexpr std::string_view kCaptions[] = {
        "Pelk Workstation", "Market Watch",   "Order Entry",  "Order Book", "Trade Book",
        "Net Position",     "Message Window", "Market Depth", "Ticker",     "Index",
    };
    std::string text;
    int number = 0;
    for (const std::string_view caption : kCaptions) {
        char field[8];
        std::snprintf(field, sizeof field, "%06d", ++number);
        std::string record(field);
        record += caption;
        record.resize(56, ' ');
        text += record;
    }
    return text;
}

// The watch lists: the default list of the demo universe.
std::string WatchListsText() {
    return WatchListText(BuildUniverse(Options{}));
}

// The grid themes: the default theme with the values the theme editor's Reset Default writes,
// the order-entry button colours, the ticker arrow colours and the indices shown.
std::string ThemesText() {
    static constexpr std::string_view kDefaultTheme[][2] = {
        {"GHBC", "12632256"}, {"GBC", "-2147483642"}, {"GLC", "6908265"},   {"GHLC", "8388608"},
        {"GHTC", "16777215"}, {"GFCC", "12632256"},   {"GFCTC", "0"},       {"UTC", "16711680"},
        {"DTC", "255"},       {"HFN", "Arial"},       {"HFB", "TRUE"},      {"HFI", "FALSE"},
        {"HFU", "FALSE"},     {"HFS", "8"},           {"HFC", "0"},         {"GFN", "Arial"},
        {"GFB", "TRUE"},      {"GFI", "FALSE"},       {"GFU", "FALSE"},     {"GFS", "8"},
        {"GFC", "16777215"},  {"UTFC", "16777215"},   {"DTFC", "16777215"},
    };
    std::string text = "[Pelk CLASSIC]\r\n";
    for (const auto& [key, value] : kDefaultTheme) {
        text.append(key).append("=").append(value).append("\r\n");
    }
    text += "[Color]\r\nBUY=12411686\r\nSELL=33023\r\n";
    text += "[TradeTicker]\r\nNPC=32768\r\nNNC=255\r\n";
    // The index strip's two lines and the index watch's rows of a new installation.
    text +=
        "[GINDEXWATCH]\r\nINDEX1=SENSEX\r\nINDEX2=NIFTY\r\nGRID0=NIFTY\r\nGRID1=SENSEX\r\n"
        "GRID2=UVO\r\nGRID3=ZET\r\n";
    return text;
}

// The requests that go on the non-persistent context, to the price query server: the price poll
// and the index and news poll, on one line, each code followed by "|".
std::string NonPersistentCodesText() {
    return "PRICQRYQ|IDXNEWSQ|\r\n";
}

// The indicator section (polls and notification fetches, which the pending-request count leaves
// out) and the instrumented requests of each instrument type the servers may name: Q the queries,
// D the derivative orders, T the equity orders, A all of them.
std::string InstrumentationText() {
    const auto section = [](std::string_view name, std::initializer_list<std::string_view> codes) {
        std::string text = "[" + std::string(name) + "]\r\n";
        int n = 0;
        for (const std::string_view code : codes) {
            text.append(name).append(std::to_string(++n)).append("=").append(code).append("\r\n");
        }
        return text;
    };
    return section("INDICATOR", {"PRICQRYQ", "IDXNEWSQ", "NOTIFREQ", "NOTIFRCQ"}) +
           section("Q", {"ORBQRYRQ", "TRDQRYRQ", "EXRQRYRQ"}) +
           section("D", {"DRORADRQ", "DRORMORQ", "DRORCARQ"}) +
           section("T", {"EQORADRQ", "EQORMORQ", "EQORCARQ"}) +
           section("A", {"EQORADRQ", "EQORMORQ", "EQORCARQ", "DRORADRQ", "DRORMORQ", "DRORCARQ"});
}

// A new settings file is one more row here.
constexpr CfgFile kCfgFiles[] = {
    {"Resource.txt", &ResourceText},
    {"themes.ini", &ThemesText},
    {"AppMsgType.csv", &MessageTypesText},
    {"TuxErrorCode.csv", &ErrorCodesText},
    {"Issue.csv", &IssueCodesText},
    {"ProxySettings.CFG", &ProxyText},
    {"Ok.ico", &OkIcon},
    {"Error.bmp", &ErrorBitmap},
    {"ShortCut.csv", &ShortcutsText},
    {"MW.INI", &WatchListsText},
    {"NPMsgs.CFG", &NonPersistentCodesText},
    {"Instrumentation.ini", &InstrumentationText},
};

// The order-entry defaults a new installation starts with: line 1 the 28 defaults (exchange
// code 0, a limit order for the day, delivery, one share a step, no preview, alert pop-ups on,
// a 30-minute lock, font 9, one lot, trades saved comma-separated, no deviation alerts), line 2
// the 26 quantity shortcuts, all unset. Each value ends with "|", each line with CR LF.
std::string EntryDefaultsText() {
    constexpr std::string_view kDefaults[] = {
        "0",  "LMT", "DAY", "DELIVERY", "1", "1", "0", "0", "0",   "0",    "0", "0", "1", "",
        "30", "9",   "0",   "0",        "0", "0", "1", "0", "LTP", "Open", ",", "0", "0", "High"};
    static_assert(std::size(kDefaults) == 28);
    std::string text;
    for (const std::string_view value : kDefaults) {
        text.append(value).append("|");
    }
    text += "\r\n";
    for (int key = 0; key < 26; ++key) {
        text += "0|";
    }
    return text + "\r\n";
}

// Settings the user changes in the program: written into a new installation only, never shipped
// by the update server over the user's own.
constexpr CfgFile kUserFiles[] = {
    {"OEDflts.cfg", &EntryDefaultsText},
};

bool Missing(const std::filesystem::path& file) {
    std::error_code ec;
    // A dangling link counts as there: it is not ours to replace.
    return std::filesystem::symlink_status(file, ec).type() ==
           std::filesystem::file_type::not_found;
}

}  // namespace

std::span<const MessageTypeEntry> SampleMessageTypes() {
    return MessageTypes();
}

std::span<const ErrorCodeEntry> SampleErrorCodes() {
    return kErrorCodes;
}

std::span<const CfgFile> CfgFiles() {
    return kCfgFiles;
}

bool WriteCfgFiles(const Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.cfgFolder, ec);
    for (const CfgFile& file : kCfgFiles) {
        if (!platform::WriteFileAtomic(options.cfgFolder / file.name, file.text())) {
            return false;
        }
    }
    return true;
}

std::span<const CfgFile> UserCfgFiles() {
    return kUserFiles;
}

bool WriteMissingCfgFiles(const Options& options, std::string* failed) {
    return WriteMissingFiles(options.cfgFolder, kCfgFiles, failed) &&
           WriteMissingFiles(options.cfgFolder, kUserFiles, failed);
}

bool WriteMissingFiles(const std::filesystem::path& folder, std::span<const CfgFile> files,
                       std::string* failed) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const CfgFile& file : files) {
        const std::filesystem::path path = folder / file.name;
        if (Missing(path) && !platform::WriteFileAtomic(path, file.text())) {
            if (failed != nullptr) {
                *failed = std::string(file.name);
            }
            return false;
        }
    }
    return true;
}

}  // namespace pelk::gen
