#include "Checks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "pelk/gen/logon_files.h"

namespace explorer {

std::vector<std::string> FolderLines::Take() {
    std::vector<std::string> lines;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error) ||
            entry.path().filename().string().rfind(prefix_, 0) != 0) {
            continue;
        }
        std::uintmax_t& done = read_[entry.path()];
        std::ifstream in(entry.path(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(done));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = text.rfind('\n');
        if (end == std::string::npos) {
            continue;
        }
        done += end + 1;
        size_t from = 0;
        while (from <= end) {
            size_t to = text.find('\n', from);
            std::string line = text.substr(from, to - from);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
            from = to + 1;
        }
    }
    return lines;
}

std::vector<std::string> UnshownJournalErrors(const std::vector<std::string>& lines,
                                              bool userShown) {
    // The journal's tracer marks a line's level as "[ERR] >>" before its text.
    static constexpr std::string_view kErrorMark = "[ERR] >>";
    std::vector<std::string> errors;
    if (userShown) {
        return errors;
    }
    for (const std::string& line : lines) {
        if (const size_t at = line.find(kErrorMark); at != std::string::npos) {
            errors.push_back(line.substr(at + kErrorMark.size()));
        }
    }
    return errors;
}

std::optional<std::string> SegmentNotGiven(uint16_t productMap,
                                           const pelk::gen::Instrument& instrument) {
    const uint16_t bit = pelk::gen::ProductBitOf(instrument.segment);
    if ((productMap & bit) != 0) {
        return std::nullopt;
    }
    return "is of " + instrument.exchange + " segment " +
           std::to_string(static_cast<int>(instrument.segment)) +
           ", which the user's log-on did not give him";
}

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The user of `users` a file of the root belongs to, empty for a shared one.
std::string OwnerOf(const std::filesystem::path& relative, const std::vector<std::string>& users) {
    static constexpr std::string_view kArchive = "PELKMESS";
    std::string name = Upper(relative.filename().string());
    if (name.starts_with(kArchive)) {
        name.erase(0, kArchive.size());
    }
    for (const std::string& u : users) {
        const std::string id = Upper(u);
        // The id ends before anything but a letter: an archive's date follows it directly.
        if (name.starts_with(id) && (name.size() == id.size() ||
                                     !std::isalpha(static_cast<unsigned char>(name[id.size()])))) {
            return u;
        }
        for (const auto& part : relative.parent_path()) {
            if (Upper(part.string()) == id) {
                return u;
            }
        }
    }
    return {};
}

}  // namespace

FileBytes OtherUsersFiles(const std::filesystem::path& root, const std::vector<std::string>& users,
                          const std::string& user) {
    FileBytes files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        const std::filesystem::path relative = it->path().lexically_relative(root);
        if (it->is_directory(error)) {
            if (relative == "sim") {
                it.disable_recursion_pending();
            }
            continue;
        }
        const std::string owner = OwnerOf(relative, users);
        if (owner.empty() || Upper(owner) == Upper(user)) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        files[relative] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

std::vector<std::filesystem::path> ChangedFiles(const FileBytes& before, const FileBytes& after) {
    std::vector<std::filesystem::path> changed;
    for (const auto& [path, bytes] : before) {
        const auto now = after.find(path);
        if (now == after.end() || now->second != bytes) {
            changed.push_back(path);
        }
    }
    for (const auto& entry : after) {
        if (!before.contains(entry.first)) {
            changed.push_back(entry.first);
        }
    }
    return changed;
}

}  // namespace explorer

namespace explorer {

namespace {

// What a window keeps from one opening to the next, by its road: the window, the part ("*"
// for every part of it, "caption", or a widget's name) and why. With a shape, the part is kept
// only while both openings show a text of that shape; any other text is still a difference.
struct Kept {
    std::string_view form;
    std::string_view part;
    std::string_view why;
    std::string_view shape = {};
};
constexpr std::string_view kRetainedAccount =
    "\"Retain Account Code\" and \"Retain Off ID\" keep the last account";
constexpr std::string_view kRetainedQty = "\"Retain EQ Order Qty\" keeps the last quantity";
// F2/F3 or "+" on a watch row opens the ticket for the row's instrument, whose kind it shows.
constexpr std::string_view kInstrumentsProduct = "the product of the instrument opened for";
constexpr std::string_view kDefaults = "the order-entry defaults, which their dialog changes";
constexpr std::string_view kModifyMode =
    "an alert in modify mode stays so while the window is put away: the set button reads "
    "\"Save\" and the alert's boxes are locked with its values";
constexpr std::string_view kPrintFollowsRows =
    "the book's print button is enabled while the rows in view hold a quantity, so it follows "
    "the orders of the moment";
constexpr std::string_view kPendingBook =
    "the pending book opened from a watch row is captioned with that row's exchange and symbol";
constexpr std::string_view kPendingCaption = "Pending Order Book for \\( \\S+ - \\S+ \\)";
constexpr std::string_view kOrderTrail =
    "the order history is captioned with the number and symbol of the order it shows";
// A spread's symbol holds spaces; it never holds brackets.
constexpr std::string_view kOrderTrailCaption = "History of Order: \\S* \\([^()]*\\)";
constexpr Kept kKept[] = {
    {"frmMW", "*", "the watch is the user's list, kept while the session lasts"},
    // The ticket's caption names the instrument it is opened for, which its symbol box shows.
    {"frmEQOrderEntry", "caption", "names the instrument, as the symbol box does"},
    {"frmEQOrderEntry", "cmbProduct", kInstrumentsProduct},
    {"frmEQOrderEntry", "edtInvestorID", kRetainedAccount},
    {"frmEQOrderEntry", "edtQty", kRetainedQty},
    // F2/F3 on a row fill the price from the row's best price, which is "0" until it has one.
    {"frmEQOrderEntry", "edtprice", "filled from the row's market price"},
    {"frmEQOrderEntry", "cmbexcode", kDefaults},
    {"frmEQOrderEntry", "cmbsettype", kDefaults},
    {"frmEQOrderEntry", "cmbmtype", kDefaults},
    {"frmEQOrderEntry", "cmbfilltype", kDefaults},
    {"frmQOrderEntry", "cmbProduct", kInstrumentsProduct},
    // It takes the retained account into its investor box when it loads.
    {"frmFNOTradePosition", "cmbInvestorID", kRetainedAccount},
    // Its Close selects the second exchange, which the next opening shows.
    {"frmInstrumentSelect", "cmbExch", "Close selects the second exchange"},
    {"frmQOrderEntry", "edtInvestorID", kRetainedAccount},
    {"frmQOrderEntry", "edtQty", kRetainedQty},
    {"frmQOrderEntry", "cmbexcode", "the quick entry keeps the exchange last picked"},
    {"frmQOrderEntry", "cmbsettype", kDefaults},
    {"frmAlerts", "cmdSetalerts", kModifyMode},
    {"frmAlerts", "edtSymbol", kModifyMode},
    {"frmAlerts", "cmbIndex", kModifyMode},
    {"frmAlerts", "cmbAlert", kModifyMode},
    {"frmAlerts", "cmbexcode", kModifyMode},
    {"frmAlerts", "cmbProduct", kModifyMode},
    {"frmAlerts", "cmbData", kModifyMode},
    {"frmAlerts", "cmbType", kModifyMode},
    {"frmAlerts", "edtPresetVal", kModifyMode},
    {"frmEQOrdBook", "cmdPrint", kPrintFollowsRows},
    {"frmEQOrdBook_Split", "cmdPrint", kPrintFollowsRows},
    {"frmEQOrdBook", "caption", kPendingBook, kPendingCaption},
    {"frmEQOrdBook_Split", "caption", kPendingBook, kPendingCaption},
    {"frmOrderTrail", "caption", kOrderTrail, kOrderTrailCaption},
    // The chart's address is the exchange's page of the row's symbol; a row of another exchange
    // has no page, and the window is left as it was.
    {"frmHistoricalBrowser", "txtAddress", "the address names the symbol of the row",
     "(https?://\\S+/ChartApp/install/charts/mainpageall1\\.jsp\\?CDSymbol=[^&\\s]+"
     "&Segment=CM&PeriodType=1)?"},
    // The market tracker opens on the company page of the row's symbol: the exchange's page by
    // symbol, or by code for a row of the other exchange.
    {"frmAboutBrowser", "txtAddress", "the address names the company of the row",
     "(https?://\\S+/companytracker/cmtracker\\.jsp\\?symbol=[^&\\s]*|"
     "https?://\\S+/bseplus/StockReach/AdvanceStockReach\\.aspx\\?scripcode=[^&\\s]*)?"},
};

// The commands that store what their window shows, which it shows again at its next opening.
struct Saves {
    std::string_view form;
    std::string_view command;
    std::string_view why;
};
constexpr Saves kSaves[] = {
    // Close reloads the stored defaults, so only a save changes what the next opening shows.
    {"frmEntrySet", "cmdSave", "the order-entry defaults open as the user last saved them"},
};

bool IsKept(const std::string& form, std::string_view part, const std::string& then,
            const std::string& now) {
    for (const Kept& k : kKept) {
        if (k.form != form || (k.part != "*" && k.part != part)) {
            continue;
        }
        if (k.shape.empty()) {
            return true;
        }
        const std::regex shape{std::string(k.shape)};
        if (std::regex_match(then, shape) && std::regex_match(now, shape)) {
            return true;
        }
    }
    return false;
}

// A part without a text (a command's state): only the rows without a shape.
bool IsKept(const std::string& form, std::string_view part) {
    for (const Kept& k : kKept) {
        if (k.form == form && (k.part == "*" || k.part == part) && k.shape.empty()) {
            return true;
        }
    }
    return false;
}

// A price, an amount, a time or a date: the market's, not the window's.
bool MovesWithMarket(const std::string& text) {
    static const std::regex market(
        "\\s*-?[0-9,]*\\.[0-9]+\\s*%?\\s*|.*[0-9]{1,2}:[0-9]{2}.*|"
        ".*[0-9]{1,2}[-/ ][A-Za-z]{3}[-/ ][0-9]{2,4}.*|.*[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}.*");
    return std::regex_match(text, market);
}

// The commands that act on a book's rows: off with none in view, whatever the first opening had.
bool IsRowCommand(std::string_view command) {
    constexpr std::string_view kRowCommands[] = {"cmdcancel",  "cmdcancelall", "cmdmodify",
                                                 "cmdordhist", "cmdExport",    "cmdPrint"};
    return std::find(std::begin(kRowCommands), std::end(kRowCommands), command) !=
           std::end(kRowCommands);
}

template <typename T, typename Show>
void CompareParts(const std::string& form, const std::string& what,
                  const std::map<std::string, T>& first, const std::map<std::string, T>& now,
                  const Show& show, std::vector<std::string>& out) {
    for (const auto& entry : now) {
        const auto was = first.find(entry.first);
        if (was == first.end() || was->second == entry.second) {
            continue;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            if (IsKept(form, entry.first, was->second, entry.second) ||
                (MovesWithMarket(was->second) && MovesWithMarket(entry.second))) {
                continue;
            }
        } else if (IsKept(form, entry.first)) {
            continue;
        }
        const std::string then = show(was->second);
        const std::string shown = show(entry.second);
        out.push_back(form + "." + entry.first + " " + what + " " + shown + " at this opening, " +
                      then + " at its first");
    }
}

}  // namespace

std::vector<std::string> ReopenDifferences(const std::string& form, const WindowShown& first,
                                           const WindowShown& now) {
    std::vector<std::string> out;
    if (IsKept(form, "*")) {
        return out;
    }
    if (first.caption != now.caption && !IsKept(form, "caption", first.caption, now.caption) &&
        !(MovesWithMarket(first.caption) && MovesWithMarket(now.caption))) {
        out.push_back(form + "'s caption is \"" + now.caption + "\" at this opening, \"" +
                      first.caption + "\" at its first");
    }
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    const auto state = [](bool on) { return std::string(on ? "enabled" : "disabled"); };
    const auto tab = [](int index) { return "tab " + std::to_string(index); };
    if (first.rowsInView == 0 || now.rowsInView == 0) {
        std::map<std::string, bool> firstCommands = first.enabled;
        std::map<std::string, bool> nowCommands = now.enabled;
        std::erase_if(firstCommands, [](const auto& c) { return IsRowCommand(c.first); });
        std::erase_if(nowCommands, [](const auto& c) { return IsRowCommand(c.first); });
        CompareParts(form, "is", firstCommands, nowCommands, state, out);
    } else {
        CompareParts(form, "is", first.enabled, now.enabled, state, out);
    }
    CompareParts(form, "shows", first.boxes, now.boxes, quoted, out);
    CompareParts(form, "shows", first.tabs, now.tabs, tab, out);
    return out;
}

bool SavesWhatItShows(const std::string& form, const std::string& command) {
    for (const Saves& s : kSaves) {
        if (s.form == form && s.command == command) {
            return true;
        }
    }
    return false;
}

}  // namespace explorer
