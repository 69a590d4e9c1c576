// The tabbed depth window's ladder: the grid's columns and live feed, the levels and statistics
// drawn, and the up and down marks.
#include "depth/StkQtLadder.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/VbControls.h"
#include "core/notification/PaintTick.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/vb/VbError.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/StkQtLayout.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
using session::Edition;

constexpr int kColumnPx = 80;  // on the design screen

const char* const kFields[] = {"#Buy",    "BuyPrice", "BuyQty",    "#Sell",     "SellPrice",
                               "SellQty", "Depth",    "BuyCumQty", "SellCumQty"};
const char* const kCaptions[] = {"#Buy",     "Buy Price", "Buy Qty",   "#Sell",     "Sell Price",
                                 "Sell Qty", "Depth",     "BuyCumQty", "SellCumQty"};
enum Field {
    kBuyOrders,
    kBuyPrice,
    kBuyQty,
    kSellOrders,
    kSellPrice,
    kSellQty,
    kDepth,
    kBuyCum,
    kSellCum
};

// The up/down flag of the order-entry defaults as the dialog's list shows it (reading it loads
// the dialog, hidden: a window reads it first when it opens), and as its last save stored it.
// Read once in a beat of the live windows: nothing the dealer does comes between their draws
// in it.
QStringList UpDownModes() {
    static uint64_t readIn = 0;
    static QStringList kept;
    const uint64_t beat = notification::PaintTick::Running();
    if (beat != 0 && beat == readIn) {
        return kept;
    }
    QStringList modes;
    if (const std::optional<QString> shown =
            modules::Entry().EntryDefaultsText(modules::EntryDefaultsBox::DepthUpDown)) {
        modes << *shown;
    }
    modes << mdlMain::OrderEntryDefaults().DepthUpDownFlag;
    readIn = beat;
    kept = modes;
    return modes;
}

}  // namespace

namespace depth {

using Stat = StkQtLayout::Stat;

void TakeUpDownFlag() {
    if (session::IsEdition(Edition::Ulvan)) {
        (void)UpDownModes();
    }
}

int RixEquityRow(const QString& uniqueSymbol) {
    const auto& t = refdata::Master().RixVeyEquityMaster;
    const refdata::Arg key(uniqueSymbol.trimmed());
    return t.First(refdata::ix::kEqUniqueId, key, [&](int row) {
        return t.Text(row, refdata::EquityCol::UniqueId).trimmed() == uniqueSymbol.trimmed();
    });
}

StkQtLadder::StkQtLadder(StkQtLayout& layout, const forms::FormBase& window)
    : layout_(layout), window_(window) {}

void StkQtLadder::clearLevels() {
    view_ = DepthView{};
    levels_ = PendingLevels{};
}

void StkQtLadder::prepareColumns(const QString& theme) {
    err::Guard(QStringLiteral("frmStkQt.preparememorydata"), [&] {
        layout_.grid().clearColumns();
        grid::MemTable& t = layout_.grid().table();
        t.close();
        t.clearFields();
        for (int i = 0; i < 9; ++i) {
            grid::GridColumn c;
            c.name = c.fieldName = QString::fromLatin1(kFields[i]);
            c.caption = QString::fromLatin1(kCaptions[i]);
            c.width = layout_.scaledX(kColumnPx);
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.headerAlignment = Qt::AlignCenter;
            c.disableSorting = true;
            c.visible = i < kDepth;
            c.textColour = QColor(0, 0, 192);
            layout_.grid().addColumn(c);
            t.addField(c.fieldName, grid::FieldKind::Text,
                       i == kBuyOrders || i == kSellOrders ? 20 : 50);
        }
        t.open();
        t.setKeyField(QStringLiteral("Depth"));
        if (!session::IsEdition(Edition::Mbrtl)) {
            setRowCount(5);
        }
        if (session::IsEdition(Edition::Mbrtl)) {
            grid::GridAppearance a = layout_.grid().appearance();
            a.scrollBars = 2;
            layout_.grid().setAppearance(a);
        }
        layout_.applyTheme(theme);
        layout_.forgetNarrowed();  // the columns are new
        layout_.fitColumns();
    });
}

bool StkQtLadder::takeQueued(int32_t window) {
    // The five levels and the statistics of a record replace those of the ones before: only
    // the newest of a drain is read. The level lists of the other view add up and are each
    // taken.
    const bool allLevels = layout_.allLevelsView();
    bool newest = false;
    const bool taken = DrainQueue(window, [&](const rec::DepthUpdateRec& r) {
        if (allLevels) {
            take(r);
        } else {
            newest_ = r;
            newest = true;
        }
    });
    if (newest) {
        InterpretDepthRecord(newest_, view_);
    }
    if (!taken) {
        return false;
    }
    pending_ = true;
    return true;
}

void StkQtLadder::take(const rec::DepthUpdateRec& r) {
    QString error;
    if (!TakeMLRecord(r, view_, levels_, error)) {
        err::Guard(error, [] { err::Raise(9); });
    }
}

void StkQtLadder::draw() {
    pending_ = false;
    if (!view_.filled) {
        return;
    }
    if (layout_.allLevelsView()) {
        ResolveML(view_, levels_);
        drawAllLevels();
    } else if (session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
        const int n = view_.MLLevels;
        drawFiveLevels(n > 3 ? 5 : (n <= 1 ? 1 : n), false);
    } else {
        drawFiveLevels(5, true);
    }
    if (!layout_.depthButton().isEnabled()) {
        layout_.depthButton().setEnabled(true);
    }
}

void StkQtLadder::setRowCount(int rows) {
    grid::MemTable& t = layout_.grid().table();
    while (t.recordCount() > rows) {
        t.last();
        t.deleteRecord();
    }
    while (t.recordCount() < rows) {
        t.append();
        for (int f = 0; f < t.fieldCount(); ++f) {
            t.setFieldByName(t.field(f).name,
                             f == kDepth ? QString::number(t.recordCount()) : QString());
        }
        t.setFieldByName(QStringLiteral("Depth"), QString::number(t.recordCount()));
        t.post();
    }
}

const ParsedCaption& StkQtLadder::shownCaption() {
    const QString now = window_.Caption();
    if (!caption_.known || now != caption_.caption) {
        caption_ = {now, ParseCaption(now), true};
    }
    return caption_.parsed;
}

QString StkQtLadder::levelSymbol() {
    if (!session::IsEdition(Edition::Ulvan)) {
        return shownCaption().symbol;
    }
    const int row = RixEquityRow(uniqueId_);
    if (row >= 0) {
        return refdata::Master().RixVeyEquityMaster.Text(row, refdata::EquityCol::Symbol).trimmed();
    }
    return UnescapeAmpersands(layout_.tabs().tabText(layout_.tabs().currentIndex())).trimmed();
}

void StkQtLadder::drawFiveLevels(int rows, bool keepRows) {
    grid::MemTable& t = layout_.grid().table();
    const ParsedCaption caption{shownCaption().exchange, levelSymbol()};
    const int d = DecimalsOf(product_);
    if (keepRows && t.recordCount() == 5) {
        rows = 5;
    }
    // Nothing else wrote the table since: a cell whose level is as it was keeps its text.
    const bool known = drawn5_.version == t.version() && drawn5_.rows == rows &&
                       drawn5_.decimals == d && drawn5_.exchange == caption.exchange &&
                       drawn5_.symbol == caption.symbol;
    {
        const grid::MemTable::UpdateGuard guard(t);
        setRowCount(rows);
        // The quantities' texts of the levels drawn as they were are kept.
        const qsizetype listed = std::min(rows, 5);
        const bool listsKnown = known && lstBuy_.size() == listed && lstSell_.size() == listed;
        if (!listsKnown) {
            lstBuy_.clear();
            lstSell_.clear();
            lstBuy_.resize(listed);
            lstSell_.resize(listed);
        }
        const int fields[9] = {
            t.fieldIndex(QStringLiteral("#Buy")),      t.fieldIndex(QStringLiteral("BuyPrice")),
            t.fieldIndex(QStringLiteral("BuyQty")),    t.fieldIndex(QStringLiteral("#Sell")),
            t.fieldIndex(QStringLiteral("SellPrice")), t.fieldIndex(QStringLiteral("SellQty")),
            t.fieldIndex(QStringLiteral("Depth")),     t.fieldIndex(QStringLiteral("BuyCumQty")),
            t.fieldIndex(QStringLiteral("SellCumQty"))};
        const auto put = [&](int row, int field, const QString& text) {
            if (fields[field] >= 0) {
                t.setValue(row, fields[field], text);
            }
        };
        // One side's cells of a row; `before` is what the row showed (null: unknown).
        const auto side = [&](int r, const Level& l, const Level* before, int orders, int price,
                              int qty) {
            if (before == nullptr || before->orders != l.orders) {
                put(r, orders, OrdersCell(l.orders));
            }
            if (before == nullptr || before->price != l.price || before->qty != l.qty) {
                bool written = true;
                const QString text =
                    PriceCell(l.price, l.qty, caption.exchange, caption.symbol, d, written);
                if (written) {
                    put(r, price, text);
                }
            }
            if (before == nullptr || before->qty != l.qty) {
                put(r, qty, QtyCell(l.qty));
            }
        };
        double buyCum = 0, sellCum = 0;
        for (int r = 0; r < rows && r < 5; ++r) {
            const auto i = static_cast<size_t>(r);
            const Level& b = view_.buy5[i];
            const Level& s = view_.sell5[i];
            side(r, b, known ? &drawn5_.buy[i] : nullptr, kBuyOrders, kBuyPrice, kBuyQty);
            if (!listsKnown || drawn5_.buy[i].qty != b.qty) {
                lstBuy_[r] = QtyCell(b.qty);
            }
            side(r, s, known ? &drawn5_.sell[i] : nullptr, kSellOrders, kSellPrice, kSellQty);
            if (!listsKnown || drawn5_.sell[i].qty != s.qty) {
                lstSell_[r] = QtyCell(s.qty);
            }
            if (!known) {
                put(r, kDepth, QString::number(r));
            }
            buyCum += b.qty > 0 ? b.qty : 0;
            sellCum += s.qty > 0 ? s.qty : 0;
            if (!known || drawn5_.buyCum[i] != buyCum) {
                put(r, kBuyCum, PlainNumber(buyCum));
            }
            if (!known || drawn5_.sellCum[i] != sellCum) {
                put(r, kSellCum, PlainNumber(sellCum));
            }
            drawn5_.buy[i] = b;
            drawn5_.sell[i] = s;
            drawn5_.buyCum[i] = buyCum;
            drawn5_.sellCum[i] = sellCum;
        }
    }
    drawn5_.version = t.version();
    drawn5_.rows = rows;
    drawn5_.decimals = d;
    drawn5_.exchange = caption.exchange;
    drawn5_.symbol = caption.symbol;
    t.first();
    drawLabels(false);
}

void StkQtLadder::writeSide(bool buy, const std::vector<Level>& levels, int rows,
                            const QString& exchange, const QString& symbol, int decimals,
                            const std::vector<Level>* before) {
    grid::MemTable& t = layout_.grid().table();
    const int orders = t.fieldIndex(buy ? QStringLiteral("#Buy") : QStringLiteral("#Sell"));
    const int price = t.fieldIndex(buy ? QStringLiteral("BuyPrice") : QStringLiteral("SellPrice"));
    const int qty = t.fieldIndex(buy ? QStringLiteral("BuyQty") : QStringLiteral("SellQty"));
    const int level = t.fieldIndex(QStringLiteral("Depth"));
    const int cum = t.fieldIndex(buy ? QStringLiteral("BuyCumQty") : QStringLiteral("SellCumQty"));
    QStringList& list = buy ? lstBuy_ : lstSell_;
    // A level drawn before as it is keeps its quantity's text from then.
    const qsizetype known = list.size();
    list.resize(rows);
    const auto at = [](const std::vector<Level>& side, int i) {
        return i < static_cast<int>(side.size()) ? side[static_cast<size_t>(i)] : Level{};
    };
    const auto same = [](const Level& a, const Level& b) {
        return a.price == b.price && a.qty == b.qty && a.orders == b.orders;
    };
    // The cumulative quantity of a row holds while every level down to it is the same.
    bool sameSoFar = before != nullptr;
    int32_t c = 0;
    for (int i = 0; i < rows; ++i) {
        const Level l = at(levels, i);
        const bool kept = before != nullptr && same(at(*before, i), l);
        sameSoFar = sameSoFar && kept;
        const auto set = [&](int field, const QString& text) {
            if (field >= 0) {
                t.setValue(i, field, text);
            }
        };
        QString& q = list[i];
        if (!kept || i >= known) {
            q = QtyCell(l.qty);
        }
        if (!kept) {
            set(orders, l.orders > 0 ? PlainNumber(l.orders) : QString());
            bool written = true;
            const QString p = PriceCell(l.price, l.qty, exchange, symbol, decimals, written);
            if (written) {
                set(price, p);
            }
            set(qty, q);
            set(level, QString::number(i));
        }
        c = static_cast<int32_t>(std::nearbyint(c + l.qty));
        if (!sameSoFar) {
            set(cum, QString::number(c));
        }
    }
}

void StkQtLadder::drawAllLevels() {
    const ParsedCaption caption{shownCaption().exchange, levelSymbol()};
    if (caption.exchange.isEmpty()) {
        return;
    }
    grid::MemTable& t = layout_.grid().table();
    const int rows = view_.MLLevels;
    const int d = DecimalsOf(product_);
    // Nothing else wrote the table since: the rows show drawn_'s levels.
    const bool known = drawn_.version == t.version() && drawn_.rows == rows &&
                       drawn_.decimals == d && drawn_.exchange == caption.exchange &&
                       drawn_.symbol == caption.symbol;
    {
        const grid::MemTable::UpdateGuard guard(t);
        setRowCount(rows);
        writeSide(true, view_.buyML, rows, caption.exchange, caption.symbol, d,
                  known ? &drawn_.buy : nullptr);
        writeSide(false, view_.sellML, rows, caption.exchange, caption.symbol, d,
                  known ? &drawn_.sell : nullptr);
    }
    // In place: the levels' storage serves from draw to draw.
    drawn_.buy = view_.buyML;
    drawn_.sell = view_.sellML;
    drawn_.version = t.version();
    drawn_.exchange = caption.exchange;
    drawn_.symbol = caption.symbol;
    drawn_.decimals = d;
    drawn_.rows = rows;
    if (rows > 0) {
        t.first();
    }
    drawLabels(true);
}

void StkQtLadder::drawLabels(bool allLevels) {
    const DepthStats& s = view_.stats;
    const int d = DecimalsOf(product_);
    // `format` makes the text of `value`; it is not called while the label shows the text made
    // from the same value last time.
    const auto show = [this](Stat which, double value, int decimals, const auto& format) {
        ShownStat& kept = shownStats_[static_cast<std::size_t>(which)];
        QLabel* l = &layout_.stat(which);
        // The label keeps the very text it was given (shared, not copied) until it gets another.
        const QString now = l->text();
        if (kept.known && kept.value == value && kept.decimals == decimals &&
            now.constData() == kept.text.constData() && now.size() == kept.text.size()) {
            return;
        }
        const QString text = format(value);
        if (now != text) {
            l->setText(text);
        }
        kept.value = value;
        kept.decimals = decimals;
        kept.text = l->text();
        kept.known = true;
    };
    const auto number = [](double v) { return QString::number(static_cast<int32_t>(v)); };
    const auto price = [d](double v) { return RegionalNumber(v / 10000.0, d); };
    const auto plain = [](double v) { return PlainNumber(v); };
    show(Stat::tbq, s.totBuyQty, 0, number);
    show(Stat::tsq, s.totSellQty, 0, number);
    show(Stat::ltp, s.ltp, d, price);
    show(Stat::ltq, s.ltq, 0, number);
    show(Stat::op, s.open, d, price);
    show(Stat::hp, s.high, d, price);
    show(Stat::lp, s.low, d, price);
    show(Stat::cp, s.prevClose, d, price);
    show(Stat::atp, s.atp, d, price);
    show(Stat::H52, s.high52, d, price);
    show(Stat::L52, s.low52, d, price);
    show(Stat::CL, s.circuitLow, d, price);
    show(Stat::CH, s.circuitHigh, d, price);
    show(Stat::ltt, s.ltt, 0,
         [](double v) { return modStrings::DispTime(QString::number(static_cast<int32_t>(v))); });
    show(Stat::Vol, s.volume, 0, plain);
    show(Stat::Net, s.netChange, 0,
         [](double v) { return v == 0 ? QStringLiteral("0") : PlainNumber(v / 10000.0); });
    show(Stat::Netper, s.netChangePct, 0,
         [](double v) { return v == 0 ? QStringLiteral("0") : PlainNumber(v / 100.0); });
    show(Stat::BuyOrdVWAP, s.buyVwap, 0, plain);
    show(Stat::SellOrdVWAP, s.sellVwap, 0, plain);
    show(Stat::NoOfTrades, s.trades, 0, plain);
    const auto set = [this](Stat which, const QString& text) {
        QLabel& l = layout_.stat(which);
        if (l.text() != text) {
            l.setText(text);
        }
    };
    setIndicators();
    if (!allLevels) {
        return;
    }
    QString pe = QStringLiteral("0");
    const int row = RixEquityRow(uniqueId_);
    if (row >= 0) {
        const QString text =
            refdata::Master().RixVeyEquityMaster.Text(row, refdata::EquityCol::MarketPE).trimmed();
        if (!text.isEmpty()) {
            pe = text;
        }
    }
    set(Stat::MarketPE, pe);
    set(Stat::TotNoOfTrades, QString());
    const QString tabSymbol =
        UnescapeAmpersands(layout_.tabs().tabText(layout_.tabs().currentIndex()));
    // The tab shows "SYMBOL (SERIES)"; the equity masters hold the bare symbol, so a symbol
    // not found as shown is looked up without its series. A first Rix market tab may name its
    // equity bare, where the Rix lookups read the "SYMBOL (SERIES)" form: that tab is then looked
    // up in the form of the instrument it shows.
    const auto shownForm = [&] {
        const auto& t = refdata::Master().RixVeyEquityMaster;
        return t.Text(row, refdata::EquityCol::Symbol).trimmed() + QStringLiteral(" (") +
               t.Text(row, refdata::EquityCol::Series).trimmed() + QLatin1Char(')');
    };
    const auto found = [&](auto lookUp) {
        double value = lookUp(tabSymbol);
        if (value == 0) {
            value = lookUp(mdlMain::StripSeriesSuffix(tabSymbol));
        }
        if (value == 0 && row >= 0 && !mdlMain::HasSeriesSuffix(tabSymbol)) {
            value = lookUp(shownForm());
        }
        return value;
    };
    // The masters are looked up by the product's kind: a contract's lot and tick are in the
    // derivative and commodity masters, not the equity ones.
    const QString kind = mdlLineReader::KindOfProduct(layout_.product().Text());
    set(Stat::TickPrice, PlainNumber(found([&](const QString& symbol) {
            return mdlLineReader::GetTickSize(symbol, layout_.exchange().Text(), kind);
        })));
    set(Stat::MarketLot, PlainNumber(found([&](const QString& symbol) {
            return static_cast<double>(mdlLineReader::GetLotSize(symbol, layout_.exchange().Text(),
                                                                 kind, layout_.board().text()));
        })));
    // The master's face value; "0" for an instrument whose line gives none.
    const QString face = mdlLineReader::GetFaceValueByUniqueID(uniqueId_);
    set(Stat::FaceValue, face.isEmpty() ? QStringLiteral("0") : face);
}

void StkQtLadder::setIndicators() {
    const DepthStats& s = view_.stats;
    // The last traded price before the current one, for the "LTP" rule: the direction of the
    // last change of price (a redraw of the same price keeps it).
    if (tickSymbol_ != uniqueId_) {
        tickSymbol_ = uniqueId_;
        tickLtp_ = previousTickLtp_ = s.ltp;
    } else if (s.ltp != tickLtp_) {
        previousTickLtp_ = tickLtp_;
        tickLtp_ = s.ltp;
    }
    const auto show = [this, &s](double reference) {
        layout_.up().setVisible(s.ltp > reference);
        layout_.down().setVisible(s.ltp < reference);
    };
    if (!session::IsEdition(Edition::Ulvan)) {
        layout_.up().setVisible(s.netChange > 0);
        layout_.down().setVisible(s.netChange < 0);
        return;
    }
    // Each mode that applies sets the marks, a later one over an earlier one; none keeps them.
    const QStringList modes = UpDownModes();
    if (modes.contains(QLatin1String("Open"))) {
        show(s.open);
    }
    if (modes.contains(QLatin1String("LTP"))) {
        show(previousTickLtp_);
    }
    if (modes.contains(QLatin1String("PCP"))) {
        show(s.prevClose);
    }
}

}  // namespace depth
