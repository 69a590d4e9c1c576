/*
 * Finds, raises or opens the depth window for a watch row. The openers reach windows only through
 * Depths(), which yields the program's own registry or an installed replacement. Market, spread
 * and IPO go the same way: take the count, compare window captions with the row, raise the first
 * match, and only then test the limit and open a new window. Two-exchange depth instead closes its
 * windows and opens afresh. Windows are addressed by kind and position, and positions are worked
 * out anew on each call, so one holds only until a window is loaded or unloaded.
 */
#include "watch/WatchDepth.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainRoutines.h"

using session::Edition;

namespace watch {
namespace {

// The market depth window in its split layout: a market depth window too.
const QString kSplitDepth = QStringLiteral("frmMWStkQt");

// The program's registry of a kind: its loaded windows in load order; new windows come from the
// window reached by the kind's form name (one log line when that window is not built).
class ProgramDepths final : public DepthWindows {
public:
    // Counts the same filtered list that at() indexes, so 0 to Count - 1 are exactly the positions
    // that reach a window.
    int Count(DepthKind kind) override { return static_cast<int>(windows(kind).size()); }
    QString Caption(DepthKind kind, int position) override {
        forms::FormBase* w = at(kind, position);
        return w != nullptr ? w->Caption() : QString();
    }
    QString UniqueSymbol(DepthKind kind, int position) override {
        forms::FormBase* w = at(kind, position);
        return w != nullptr ? modules::Depth().DepthSymbol(*w) : QString();
    }
    // A negative position themes the opener, any other one a listed window. Either may be absent,
    // and then nothing is done.
    void ApplyTheme(DepthKind kind, int position, const QString& theme) override {
        forms::FormBase* w = position < 0 ? opener(kind) : at(kind, position);
        if (w == nullptr) {
            return;
        }
        modules::Depth().ApplyDepthTheme(*w, theme);
    }
    void Raise(DepthKind kind, int position) override {
        if (forms::FormBase* w = at(kind, position)) {
            w->Show();
            w->widget()->setFocus();
        }
    }
    void Hide(DepthKind kind, int position) override {
        if (forms::FormBase* w = at(kind, position)) {
            w->Hide();
        }
    }
    void CloseAll(DepthKind kind) override {
        // windows() returns a vector of its own, so unloading a form cannot disturb this loop even
        // if the registry's list changes.
        for (forms::FormBase* w : windows(kind)) {
            w->Hide();
            w->unloadForm();
        }
    }
    void SetSharedSymbol(DepthKind kind, const QString& symbol) override {
        // The symbol is shared by the two-exchange windows alone; other kinds are ignored, and so
        // is a call made while no such window is built.
        if (kind == DepthKind::TwoExchange && opener(kind) != nullptr) {
            modules::Depth().SetTwoExchangeSymbol(symbol);
        }
    }
    void Open(DepthKind kind, const DepthRequest& r) override {
        // The kind's opener; the defaults' depth split opens the market depth in its split
        // layout.
        const bool split =
            kind == DepthKind::Market && mdlMain::OrderEntryDefaults().DepthSplit != 0;
        modules::DepthCalls& depths = modules::Depth();
        bool ok = false;
        switch (kind) {
            case DepthKind::Market:
                // Split windows have a form name of their own, which windows() also takes as
                // Market, so both layouts share one search and one limit.
                ok = split ? depths.OpenSplitDepth(r) : depths.OpenMarketDepth(r);
                break;
            case DepthKind::Spread:
                ok = depths.OpenSpreadDepth(r);
                break;
            case DepthKind::Ipo:
                ok = modules::Ipo().OpenIpoDepth(r);
                break;
            case DepthKind::TwoExchange:
                ok = depths.OpenTwoExchangeDepth(r);
                break;
        }
        // A failure is told by a log line alone; a caller can notice it only by Count not having
        // grown.
        if (!ok) {
            mdlMainGenericCode::Log(DepthFormName(kind) +
                                    QStringLiteral(".GETSYMBOLCODE is not available; no depth"));
        }
    }

private:
    static std::vector<forms::FormBase*> windows(DepthKind kind) {
        std::vector<forms::FormBase*> out;
        const QString name = DepthFormName(kind);
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            // A kind's opener instance only makes windows: it is not one of them.
            const bool ofKind =
                f->name() == name || (kind == DepthKind::Market && f->name() == kSplitDepth);
            // A form marked unloaded may still be listed; it must take no position and not count
            // towards the limit.
            if (ofKind && !f->isUnloaded() &&
                !(kind == DepthKind::Ipo && modules::Ipo().IsIpoDepthOpener(*f))) {
                out.push_back(f);
            }
        }
        return out;
    }
    static forms::FormBase* at(DepthKind kind, int position) {
        const auto all = windows(kind);
        return position >= 0 && position < static_cast<int>(all.size())
                   ? all[static_cast<size_t>(position)]
                   : nullptr;
    }
    // A window of the kind that is there already, never one made for the asking: the market
    // depth's opener would open an empty depth window when none is open.
    static forms::FormBase* opener(DepthKind kind) {
        switch (kind) {
            case DepthKind::Market:
                return modules::Depth().BuiltDepthWindow(modules::DepthWindowKind::Market);
            case DepthKind::Spread:
                return modules::Depth().BuiltDepthWindow(modules::DepthWindowKind::Spread);
            case DepthKind::Ipo:
                return modules::Ipo().BuiltIpoDepth();
            case DepthKind::TwoExchange:
                break;
        }
        return modules::Depth().BuiltDepthWindow(modules::DepthWindowKind::TwoExchange);
    }
};

// Not owned: whoever installs a replacement keeps it alive until another pointer or null takes its
// place.
DepthWindows* g_installed = nullptr;

// The symbol with its series, as "ABC" and "EQ" give "ABC (EQ)"; a blank series adds no brackets.
QString DisplaySymbol(const DepthRow& row) {
    const QString series = row.series.trimmed();
    return series.isEmpty() ? row.inSymbol
                            : row.inSymbol + QStringLiteral(" (") + series + QLatin1Char(')');
}

// The instrument part of a caption: "[NSE/N] - ABC (EQ)" gives "ABC (EQ)". The last " - " counts,
// and a caption without one is returned whole.
QString BehindLastDash(const QString& caption) {
    const qsizetype at = caption.lastIndexOf(QStringLiteral(" - "));
    return at < 0 ? caption.trimmed() : caption.mid(at + 3).trimmed();
}

// The exchange part of a caption: "[NSE] - ABC" with length 3 gives "NSE". Empty when there is no
// bracket.
QString AfterBracket(const QString& caption, qsizetype length) {
    const qsizetype at = caption.indexOf(QLatin1Char('['));
    return at < 0 ? QString() : caption.mid(at + 1, length);
}

void Info(const QString& text, const QString& title) {
    prompt::MsgBox(text, prompt::vbInformation | prompt::vbOKOnly, title);
}

}  // namespace

DepthWindows& Depths() {
    // Holds no state of its own, as each call reads the form registry, so switching between it and
    // a replacement loses nothing.
    static ProgramDepths program;
    return g_installed != nullptr ? *g_installed : program;
}

DepthWindows* InstallDepths(DepthWindows* depths) {
    DepthWindows* old = g_installed;
    g_installed = depths;
    return old;
}

QString DepthFormName(DepthKind kind) {
    switch (kind) {
        case DepthKind::Market:
            return QStringLiteral("frmStkQt");
        case DepthKind::Spread:
            return QStringLiteral("frmStkQtSpread");
        case DepthKind::Ipo:
            return QStringLiteral("frmIPOStkQt");
        case DepthKind::TwoExchange:
            return QStringLiteral("frmNBStkQt");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// For "[NSE/N] - ABC (EQ)" and length 3, the three characters ending just before " (" are "ABC".
// Without the bracket part the caption already ends in the symbol, so its right end is taken.
QString CaptionTail(const QString& caption, qsizetype length) {
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    if (open < 0) {
        return caption.right(length);
    }
    const qsizetype end = open - 1;  // just before " ("
    // When less text than `length` stands before the bracket, all of it is returned, and its
    // shorter size makes the comparison with the symbol fail. The max covers a caption starting
    // with "(", where end is -1 and left(-1) would return the whole caption.
    return end - length < 0 ? caption.left(std::max<qsizetype>(end, 0))
                            : caption.mid(end - length, length);
}

QString DepthProduct(const QString& symbol, const QString& series) {
    return mdlMain::GetInstrumentTypeFromSymbol(symbol, series);
}

bool MarketDepthShows(const QString& caption, const QString& uniqueShown, const DepthRow& row,
                      int32_t edition) {
    // In this edition the unique symbol decides alone and the caption is not looked at.
    if (edition == Edition::Ulvan) {
        return uniqueShown == row.uniqueSymbol;
    }
    const QString c = caption.trimmed();
    if (CaptionTail(c, row.inSymbol.size()) != row.inSymbol) {
        return false;
    }
    const qsizetype open = c.indexOf(QLatin1Char('['));
    const qsizetype slash = c.indexOf(QLatin1Char('/'));
    // The exchange stands between "[" and the caption's first "/": in "[NSE/N] - ABC" open is 0
    // and slash is 4, so three characters from position 1 give "NSE". A missing slash is -1, which
    // the test slash < open also catches.
    if (open < 0 || slash < open || c.mid(open + 1, slash - open - 1) != row.exchange) {
        return false;
    }
    // A caption without "(" names no series, so it matches the row whatever series the row has.
    // With one, symbol and series must both agree.
    return !c.contains(QLatin1Char('(')) ||
           BehindLastDash(c) == row.inSymbol + QStringLiteral(" (") + row.series + QLatin1Char(')');
}

QString OpenMktDepth(const DepthRow& row, const QString& theme, int32_t edition) {
    DepthWindows& d = Depths();
    const DepthKind kind = DepthKind::Market;
    const int count = d.Count(kind);
    // The search comes before the limit, so an instrument that already has a window is raised even
    // when five are open.
    for (int i = 0; i < count; ++i) {
        if (MarketDepthShows(d.Caption(kind, i), d.UniqueSymbol(kind, i), row, edition)) {
            d.ApplyTheme(kind, i, theme);
            d.Raise(kind, i);
            return {};
        }
    }
    if (count >= kMaxDepthWindows) {
        const QString text =
            QStringLiteral("Maximum Depths Opened. Please close anyone and try again.");
        Info(text, QStringLiteral("Pelk Desktop Workstation"));
        return text;
    }
    // The row's other symbol stands in when inSymbol is blank. The series is added in the " (EQ)"
    // form that the caption comparison expects.
    QString symbol = row.inSymbol.trimmed().isEmpty() ? row.symbol : row.inSymbol;
    const QString series = row.series.trimmed();
    if (!series.isEmpty()) {
        symbol += QStringLiteral(" (") + series + QLatin1Char(')');
    }
    // The opener gets the theme before it makes the window, and the new window gets it again
    // below.
    d.ApplyTheme(kind, -1, theme);
    d.Open(kind, {symbol, row.uniqueSymbol, row.exchange, row.series,
                  DepthProduct(symbol, row.series), row.board});
    // Windows are listed in load order, so the new one is last. With none listed the position
    // would be -1, which ApplyTheme takes as the opener, hence the test.
    const int newest = d.Count(kind) - 1;
    if (newest >= 0) {
        d.ApplyTheme(kind, newest, theme);
    }
    return {};
}

namespace {

// Spread and IPO windows: the first window passing `passes` is raised; a window passed over for
// its tail that never got a symbol is hidden.
QString FindOrOpen(DepthKind kind, const std::function<int(const QString& caption)>& passes,
                   const QString& full, const DepthRequest& request) {
    DepthWindows& d = Depths();
    const int count = d.Count(kind);
    for (int i = 0; i < count; ++i) {
        const QString caption = d.Caption(kind, i);
        const int verdict = passes(caption.trimmed());
        if (verdict == 1) {
            d.Raise(kind, i);
            return {};
        }
        // The untrimmed caption is tested, since trimming would remove the space after the dash
        // that marks a window without a symbol. Hiding does not lower `count`, which was taken
        // before the loop.
        if (verdict < 0 && caption.endsWith(QLatin1String("- "))) {
            d.Hide(kind, i);
        }
    }
    if (count >= kMaxDepthWindows) {
        Info(full, QStringLiteral("Pelk Kvo"));
        return full;
    }
    d.Open(kind, request);
    return {};
}

}  // namespace

QString OpenMktSpdDepth(const DepthRow& row) {
    const QString display = DisplaySymbol(row);
    // Without a series the product is the first six characters of the symbol, so "ABCDEFGH" gives
    // "ABCDEF"; with one it is a plain equity.
    const QString product =
        row.series.trimmed().isEmpty() ? display.left(6) : QStringLiteral("EQUITY");
    return FindOrOpen(
        DepthKind::Spread,
        [&row](const QString& c) {
            if (CaptionTail(c, row.inSymbol.size()) != row.inSymbol) {
                return -1;
            }
            // Here the exchange is the three characters after "[", with no "/" needed behind it,
            // unlike in the market depth's captions.
            if (AfterBracket(c, 3) != row.exchange) {
                return 0;
            }
            return !c.contains(QLatin1Char('(')) ||
                           BehindLastDash(c) ==
                               row.inSymbol + QStringLiteral(" (") + row.series + QLatin1Char(')')
                       ? 1
                       : 0;
        },
        QStringLiteral("Maximum Spread Depths Opened. Please close anyone and try again."),
        {display, row.uniqueSymbol, row.exchange, row.series, product, {}});
}

QString OpenIPODepth(const DepthRow& row) {
    // The part before the first dash, so "ABC-IPO" gives "ABC". The caption search compares this
    // base and checks the ending separately.
    const QString base = row.inSymbol.section(QLatin1Char('-'), 0, 0).trimmed();
    const QString series = row.series.trimmed();
    const QString symbol =
        series.isEmpty() ? row.inSymbol : base + QStringLiteral(" (") + series + QLatin1Char(')');
    return FindOrOpen(
        DepthKind::Ipo,
        [&row, &base](const QString& c) {
            // In "[NSE] - ABC-IPO" the three characters before "-IPO" are "ABC". If fewer
            // characters than the base has stand before "-IPO", max and min keep the cut within
            // them, and the shorter tail cannot equal the base.
            const qsizetype ipo = c.indexOf(QLatin1String("-IPO"));
            const QString tail = ipo < 0 ? c.right(base.size())
                                         : c.mid(std::max<qsizetype>(ipo - base.size(), 0),
                                                 std::min<qsizetype>(ipo, base.size()));
            if (tail != base) {
                return -1;
            }
            if (AfterBracket(c, 3) != row.exchange) {
                return 0;
            }
            // A caption with "-IPO" must also end like the row's symbol: the text from its last
            // dash, "-IPO", is compared with the last four characters of "ABC-IPO".
            return ipo < 0 || c.mid(c.lastIndexOf(QLatin1Char('-'))).trimmed() ==
                                  row.inSymbol.trimmed().right(4)
                       ? 1
                       : 0;
        },
        QStringLiteral("Maximum IPO Depths Opened. Please close anyone and try again."),
        {symbol, row.uniqueSymbol, row.exchange, row.series, QStringLiteral("IPO"), {}});
}

// Neither search nor limit is needed, as the windows of this kind are closed first. The shared
// symbol is handed over before Open, so that it is in place when the new window is made.
void OpenNBDepth(const DepthRow& row) {
    DepthWindows& d = Depths();
    d.CloseAll(DepthKind::TwoExchange);
    d.SetSharedSymbol(DepthKind::TwoExchange, row.inSymbol);
    d.Open(DepthKind::TwoExchange,
           {row.inSymbol, row.uniqueSymbol, row.exchange, row.series, {}, {}});
}

}  // namespace watch
