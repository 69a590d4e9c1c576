/*
 * Turns a row's instrument name, the edition and a key or click into command names and menu item
 * states, and fits the watch's rectangle into the room left in the main window. Nothing is stored
 * here: the results depend on the arguments, and carrying them out is left to the caller.
 * KeyDownCommands picks a branch by modifier and falls back on CommonKeys, while the menu
 * functions start from an empty map and fill in what the row's kind decides. In such a map an
 * absent item, or a flag without a value, means that nothing was decided about it, which is
 * different from false.
 */
#include "watch/WatchKeys.h"

#include "core/session/Edition.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"

using session::Edition;

namespace watch {
namespace {

// Alt, code 1, has no constant because no branch asks for it: it reaches the end of
// KeyDownCommands, where only the common keys answer. No modifier is recognised there by its
// negative code.
constexpr int32_t kShift = 0;
constexpr int32_t kCtrl = 2;

constexpr int32_t kEnter = 13, kHome = 36, kEnd = 42, kUp = 38, kDown = 40, kDelete = 46;
constexpr int32_t kF4 = 115, kF5 = 116, kF6 = 117, kF9 = 120, kF12 = 123;

// The fallback for keys the modifier branches did not settle. An unknown key gives an empty list,
// so callers can append the result without a test.
QStringList CommonKeys(int32_t key, int32_t edition) {
    switch (key) {
        case kEnter:
            return {"Escape"};
        case kHome:
            return {"Home"};
        case kEnd:
            return {"End"};
        case kUp:
        case kDown:
            return {"RowMenuRefresh"};
        case kDelete:
            return {"DeleteScrip"};
        case kF5:
            return {"mniSaveScrip_Click"};
        case kF9:
            return {edition == Edition::Mbrtl || edition == Edition::Ulvan
                        ? QStringLiteral("miExport_Click")
                        : modules::PopupItemProcedure(QLatin1String(menus::mniMarketStatistics))};
        default:
            return {};
    }
}

}  // namespace

// A case-sensitive test of the start of the text as given, without trimming; KindOf passes it a
// trimmed copy.
bool IsDerivative(const QString& inSymbol) {
    return inSymbol.startsWith(QLatin1String("FUT")) || inSymbol.startsWith(QLatin1String("OPT"));
}

// The order of the tests decides names that fit several kinds: the ending SPD wins over "-IPO",
// and both win over the prefix. "FUTABC-SPD" is therefore a Spread here although IsDerivative is
// true for it, so callers that need both facts ask both functions.
RowKind KindOf(const QString& inSymbol) {
    const QString s = inSymbol.trimmed();
    if (s.isEmpty()) {
        return RowKind::Empty;
    }
    if (s.endsWith(QLatin1String("SPD"))) {
        return RowKind::Spread;
    }
    if (s.contains(QLatin1String("-IPO"))) {
        return RowKind::Ipo;
    }
    return IsDerivative(s) ? RowKind::Derivative : RowKind::Plain;
}

QStringList KeyDownCommands(int32_t key, int32_t modifier, int32_t edition,
                            const QString& inSymbol) {
    const bool derivative = IsDerivative(inSymbol);
    const bool e34 = edition == Edition::Mbrtl || edition == Edition::Ulvan;
    if (modifier == kShift) {
        if (key == kF4) {
            return {"miAddScrip_Click"};
        }
        // Letter keys are compared by character code, so 'D' is 68. Where the edition rules the
        // command out, the key drops to CommonKeys, which has nothing for it.
        if (key == 'D' && edition != Edition::Ulvan) {
            return {"if:mniInstrument:mniInstrument_Click"};
        }
        if (key == kF6 && edition != Edition::Mbrtl) {
            // Both tests are needed: KindOf reports a spread on a future as Spread, and only the
            // prefix test catches it.
            if (derivative || KindOf(inSymbol) == RowKind::Ipo) {
                return {"disable:miNBDepth"};
            }
            // Edition 4 too: its menu item prints the key.
            if (inSymbol.isEmpty()) {
                return {};
            }
            // The order matters: the item is enabled before its command is run.
            return {"enable:miNBDepth", "miNBDepth_Click"};
        }
        return CommonKeys(key, edition);
    }
    if (modifier == kCtrl) {
        if (key == 'D') {
            if (edition == Edition::Mbrtl) {
                return {"ShowWatchNavigator"};
            }
            return edition != Edition::Ulvan && !derivative ? QStringList{"mniInstrument_Click"}
                                                            : QStringList{};
        }
        if (key == 'I') {
            if (e34) {
                // As the row menu allows it: on a derivative row, whose menu greys the item,
                // the key is still the grid's (not the main menu's) and opens nothing.
                if (inSymbol.isEmpty()) {
                    return {};
                }
                return derivative ? QStringList{"RowMenuRefresh"}
                                  : QStringList{"mniInstrument_Click"};
            }
            return {"ShowIndexGraph"};
        }
        // From here the commands collect in one list, so that a key's own command comes before
        // whatever CommonKeys adds.
        QStringList out;
        if (!e34) {
            if (key == 'E')
                out << "miExport_Click";
            if (key == 'P')
                out << "ShowPriceGraph";
            if (key == 'T')
                out << "miThemeEditor_Click";
        }
        if ((edition == Edition::Mbrtl && key == 'O') ||
            (edition == Edition::Ulvan && key == kF6)) {
            out << "miMarketDepth_Click";
        }
        if (e34) {
            if (key == 'S')
                out << "ShowIndexStatistics";
            if (key == 'N')
                out << "ShowMarketStatistics";
            if (key == 'M')
                out << "ShowPriceGraph";
            if (key == 'T')
                out << "ShowTraderLimit";
        }
        if (key == 'G' && edition != Edition::Mbrtl && derivative) {
            return out << "mniContrctDet_Click";
        }
        // Returning here keeps the plain F9 command of CommonKeys from being added under Ctrl.
        if (key == kF9) {
            return out << "if:mniReconnect:Reconnect";
        }
        if (key == kF12) {
            return out << "mniCustomize_Click";
        }
        return out << CommonKeys(key, edition);
    }
    QStringList out;
    // Without this test Alt+F4 would start the quick add, since Alt arrives here too.
    if (modifier < 0) {
        if (key == kF4) {
            out << "mniQuickAdd_Click";
        } else if (key == kF6) {
            out << (edition == Edition::Mbrtl ? "ToggleBoardStatus" : "miMarketDepth_Click");
        }
    }
    return out << CommonKeys(key, edition);
}

MenuState LinkItemsState(const QString& symbol, const QString& exchange) {
    MenuState m;
    const auto has = [&symbol](const char* what) { return symbol.contains(QLatin1String(what)); };
    // An IPO row leaves the map empty, so the caller's hiding stands. A name with both marks
    // counts as a spread and goes on.
    if (symbol.isEmpty() || (!has("-SPD") && has("-IPO"))) {
        return m;
    }
    // The marks are looked for anywhere in the symbol, not just at its start as in IsDerivative.
    // "FUTCUR" gets the separator and the tracker; "OPTCUR" or "FUTIDX" gets neither; a symbol
    // with no mark, such as "ABC", gets the separator and mniAbout, plus the chart unless the
    // exchange is exactly "BSE".
    if (has("-SPD")) {
        m["mnidash17"].visible = false;
    } else if (has("FUTCUR")) {
        m["mnidash17"].visible = true;
        m[menus::mniFXTracker].visible = true;
    } else if (!has("FUTIDX") && !has("OPTIDX") && !has("OPTSTK") && !has("FUTSTK") &&
               !has("FUTCOM") && !has("FUTIRD") && !has("OPTCUR")) {
        m["mnidash17"].visible = true;
        m[menus::mniAbout].visible = true;
        if (exchange != QLatin1String("BSE")) {
            m[menus::mniHistoricalChart].visible = true;
        }
    } else {
        m["mnidash17"].visible = false;
    }
    return m;
}

// The visible flag is set in edition Ulvan only, and there only for a row that is not a
// derivative.
MenuState RowMenuState(const QString& inSymbol, int32_t edition) {
    MenuState m;
    const bool derivative = IsDerivative(inSymbol);
    m[menus::miNBDepth].enabled = !derivative;
    if (derivative) {
        m[menus::mniInstrument].enabled = false;
    } else {
        // Edition 4 shows it too; a derivative row before greyed it.
        if (edition == Edition::Ulvan) {
            m[menus::mniInstrument].visible = true;
        }
        m[menus::mniInstrument].enabled = true;
    }
    return m;
}

MenuState FirstClickMenuState(const QString& inSymbol, int32_t edition) {
    MenuState m;
    for (const char* item :
         {menus::miMarketDepth, menus::mPriceGraph, menus::miRemoveScrip, menus::mBuy, menus::mSell,
          menus::miOptionChain, menus::mniMktMovement}) {
        m[item].enabled = true;
    }
    const bool derivative = IsDerivative(inSymbol);
    m[menus::miNBDepth].enabled = !derivative;
    m[menus::mniContractDet].enabled = derivative;
    if (edition == Edition::Ulvan) {
        m[menus::mniInstrument].visible = true;
        // In this edition a derivative row leaves the enabled flag without a value, whereas
        // RowMenuState sets it to false.
        if (!derivative) {
            m[menus::mniInstrument].enabled = true;
        }
    } else {
        m[menus::mniInstrument].enabled = !derivative;
    }
    return m;
}

// Later writes to an item replace earlier ones, so the general rules come first and the exceptions
// of the row's kind after them. The enabled and visible flags are independent: hiding an item does
// not clear its enabled flag.
MenuState ContextMenuState(const QString& inSymbol, const QString& derivMark, int32_t edition,
                           bool slSegmentEnabled) {
    MenuState m;
    const auto enable = [&m](const char* item, bool on) { m[item].enabled = on; };
    const auto show = [&m](const char* item, bool on) { m[item].visible = on; };
    // Hidden first so that links shown for an earlier row do not linger; LinkItemsState mostly
    // turns on what the new row needs.
    for (const char* item :
         {menus::mniAbout, menus::mniHistoricalChart, menus::mniFXTracker, "mnidash17"}) {
        show(item, false);
    }
    const RowKind kind = KindOf(inSymbol);
    const bool rowCommands = kind != RowKind::Empty;
    for (const char* item : {menus::miMarketDepth, menus::mPriceGraph, menus::miRemoveScrip,
                             menus::mBuy, menus::mSell, menus::mniMktMovement}) {
        enable(item, rowCommands);
    }
    // With false, edition Ulvan still shows the item but leaves its enabled flag undecided; the
    // other editions disable it and say nothing of visibility.
    const auto instrument = [&](bool on) {
        if (edition == Edition::Ulvan) {
            // Shown on every row; a row with a symbol gives it back after a derivative row.
            show(menus::mniInstrument, true);
            if (on) {
                enable(menus::mniInstrument, true);
            }
        } else {
            enable(menus::mniInstrument, on);
        }
    };
    if (rowCommands) {
        // Every row with a symbol first (edition 4 shows the item, so a derivative row's
        // greys it rather than leaving it hidden); the row's kind then.
        instrument(true);
        enable(menus::miOptionChain, derivMark.trimmed() == QLatin1String("+"));
        const bool derivative = IsDerivative(inSymbol);
        enable(menus::miNBDepth, !derivative);
        enable(menus::mniContractDet, derivative);
        if (derivative) {
            enable(menus::mniInstrument, false);
        } else {
            instrument(true);
        }
        // Must follow the "+" test above, which would otherwise leave the option chain enabled on
        // a spread marked that way.
        if (kind == RowKind::Spread) {
            enable(menus::miOptionChain, false);
        }
        if (kind == RowKind::Ipo) {
            enable(menus::mPriceGraph, false);
            enable(menus::miNBDepth, false);
        }
    } else {
        for (const char* item : {menus::miOptionChain, menus::miNBDepth, menus::mniContractDet}) {
            enable(item, false);
        }
        instrument(false);
    }
    if (slSegmentEnabled) {
        for (const char* item : {menus::mniContractDet, menus::miOptionChain, menus::miNBDepth}) {
            show(item, false);
        }
    }
    return m;
}

}  // namespace watch

namespace watch {

// Works in twips and only tightens: top and left can grow, width and height can shrink. Example: a
// client height of 9000, a tool bar shown with height 0, no status bar and one visible ticker of
// 500 give a limit of 8500 and a least top of 500, so a watch at top 0 and 9000 high becomes 8500
// high at top 500.
WatchRect SizeMe(const MainArea& a, WatchRect w) {
    if (a.minimised) {
        return w;
    }
    double width = a.scaleWidth;
    double height = a.scaleHeight;
    // Without a client height the outer window stands in, and the watch's own size is replaced
    // before the limits apply. An outer height of 10000 gives a watch of 8000 and a starting limit
    // of 7400.
    if (a.scaleHeight <= 0) {
        w.height = a.height - 2000;
        w.width = a.width - 240;
        width = a.width;
        height = w.height - 600;
    }
    if (!a.messageEnlarged && a.messageCentre) {
        height = std::abs(height - a.messageHeight);
    }
    // A hidden tool bar still costs 360. The absolute value keeps the limit from going negative.
    height = std::abs(height - (a.toolBar ? a.toolBarHeight : 360));
    if (a.statusBar) {
        height = std::abs(height - a.statusHeight);
    }
    const auto& T = a.ticker;
    const auto& R = a.rolling;
    const auto& C = a.custom;
    double minTop = 0;
    const auto band = [&](const MainArea::Ticker& t) {
        if (t.visible) {
            minTop = t.height;
            height = std::abs(height - t.height);
        }
    };
    // With both strips visible their heights add up, 500 and 300 putting the top at 800; with only
    // the custom one visible, its height alone counts.
    const auto withCustom = [&](const MainArea::Ticker& t) {
        if (t.visible && C.visible) {
            minTop = t.height + C.height;
            height = std::abs(height - minTop);
        } else if (!t.visible && C.visible) {
            minTop = C.height;
            height = std::abs(height - C.height);
        }
    };
    // Open and visible are separate: open windows choose the branch, and a strip takes room only
    // if it is also visible. With T and R both open, T decides and R is not counted.
    if (T.open && !C.open) {
        band(T);
    } else if (R.open && !C.open) {
        band(R);
    } else if (C.open && !T.open && !R.open) {
        band(C);
    } else if (T.open && C.open) {
        withCustom(T);
    } else if (R.open && C.open) {
        withCustom(R);
    }
    // Rounded before the comparisons, so that a fraction of a twip does not move or shrink the
    // watch.
    width = std::nearbyint(width);
    height = std::nearbyint(height);
    minTop = std::nearbyint(minTop);
    if (w.height > height) {
        w.height = height;
    }
    if (w.top < minTop) {
        w.top = minTop;
    }
    if (w.left < 0) {
        w.left = 0;
    }
    if (w.width > width) {
        w.width = width;
    }
    return w;
}

}  // namespace watch
