/*
 * Lays out and fills the two grids beside a watch, and reads order values back from the quick
 * depth. The Define functions come first and make the columns; DefineQuickDepth also adds the five
 * rows that FillQuickDepth later rewrites in place. Depth texts are split into tokens, turned into
 * numbers for the tests and running totals, and stored as cell text, which LevelOf parses again.
 * Text that is not a number counts as 0, so it shows as a blank price or quantity.
 */
#include "watch/WatchSubGrids.h"

#include <QColor>

#include <charconv>
#include <cmath>

#include "core/err/Guard.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/modStrings.h"
#include "pelk/controls/quote_grid.h"
#include "widgets/grid/DataGrid.h"

namespace watch {
namespace {

// Also the distance from a level's price to its quantity among the tokens of a depth text.
constexpr int kLevels = kQuickDepthLevels;

QStringList Tokens(const QString& joined) {
    QStringList t = modStrings::SplitString(joined, u"|", u"\\", true);
    for (QString& s : t) {
        s.remove(modStrings::kTerminator);
        s = s.trimmed();
    }
    return t;
}

// A plain decimal ("-12.50") is read directly: the reading is exact to the nearest double
// either way, and the depth's texts are all of this form. Anything else goes the general way.
bool PlainDecimal(QStringView text, double& value) {
    char digits[32];
    if (text.isEmpty() || text.size() >= static_cast<qsizetype>(sizeof digits)) {
        return false;
    }
    bool point = false;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (!(c == u'-' && i == 0)) {
            return false;
        }
        digits[i] = static_cast<char>(c);
    }
    // A lone "-" or "." gets through the loop but is no number.
    if (!digit) {
        return false;
    }
    const auto [end, error] = std::from_chars(digits, digits + text.size(), value);
    return error == std::errc() && end == digits + text.size();
}

double Number(const QString& text) {
    const QString trimmed = text.trimmed();
    double v = 0;
    if (PlainDecimal(trimmed, v)) {
        return std::isfinite(v) ? v : 0;
    }
    bool ok = false;
    v = trimmed.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

}  // namespace

void DefineFieldGrid(controls::IQuoteGrid& fields) {
    fields.AddField(QStringLiteral("Index"), QStringLiteral("Index"), 30, 1, 0, false, false);
    fields.AddField(QStringLiteral("Field Name"), QStringLiteral("Field Name"), 100, 1, 0, true,
                    true);
    fields.AddField(QStringLiteral("Field Value"), QStringLiteral("Field Value"), 180, 1, 0, false,
                    true);
    fields.Initialise();
    fields.put_FixedCols(1);
}

void FillSubGridFieldNames(controls::IQuoteGrid& fields, const QStringList& names) {
    // The heading counts as a row: with 12 names a count of 13 means they are already there, and
    // calling again adds nothing.
    if (fields.RowCount() >= names.size() + 1) {
        return;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        fields.Append();
        fields.FieldVByName(QStringLiteral("Index"), QString::number(i + 1));
        fields.FieldVByName(QStringLiteral("Field Name"), names[i]);
        fields.FieldVByName(QStringLiteral("Field Value"), QStringLiteral(" "));
        fields.Post();
    }
}

void FillUpSubGrid(controls::IQuoteGrid& fields, controls::IQuoteGrid& watch,
                   const QStringList& names) {
    const bool rows = watch.RowCount() > 1;
    for (const QString& name : names) {
        // One bad entry is journalled and does not stop the others.
        err::GuardSilent(QStringLiteral("frmMW.FillUpSubGrid"), [&] {
            if (!fields.Locate(name)) {
                return;
            }
            // Without instrument rows the values are blanked, so those of a removed instrument do
            // not linger.
            const QString value = rows ? watch.GetFieldbyName(name).trimmed() : QString();
            fields.FieldVByName(QStringLiteral("Field Value"),
                                value.isEmpty() ? QStringLiteral(" ") : value);
            fields.Post();
        });
    }
}

QColor QuickDepthSideColour(bool buy) {
    return buy ? QColor(0, 0, 255) : QColor(255, 0, 0);
}

// The columns are what the grid shows and the table's fields what it stores; they meet by field
// name, so a field added to one list belongs in the other. BuyCumQty and SellCumQty stay hidden
// and serve the order taken from a clicked level.
void DefineQuickDepth(grid::DataGrid& depth) {
    struct Column {
        const char* field;
        const char* caption;
        bool shown;
        int colour;  // 0 default, 1 blue, 2 red
    };
    const Column columns[] = {
        {"#Buy", "#Buy", false, 0},
        {"BuyPrice", "Buy Price", true, 1},
        {"BuyQty", "Buy Qty", true, 1},
        {"#Sell", "#Sell", false, 0},
        {"SellPrice", "Sell Price", true, 2},
        {"SellQty", "Sell Qty", true, 2},
        {"Depth", "Depth", false, 0},
        {"BuyCumQty", "BuyCumQty", false, 0},
        {"SellCumQty", "SellCumQty", false, 0},
    };
    const int band = depth.addBand({QStringLiteral("Band0"), QStringLiteral("Quick Depth")});
    for (const Column& c : columns) {
        grid::GridColumn g;
        g.name = QString::fromLatin1(c.field);
        g.fieldName = g.name;
        g.caption = QString::fromLatin1(c.caption);
        g.width = 62;
        g.visible = c.shown;
        g.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The rows are the levels, best first: a header click never reorders them.
        g.disableSorting = true;
        g.band = band;
        if (c.colour != 0) {
            g.textColour = QuickDepthSideColour(c.colour == 1);
        }
        depth.addColumn(g);
    }
    auto& t = depth.table();
    for (const char* f : {"#Buy", "BuyPrice", "BuyQty", "#Sell", "SellPrice", "SellQty", "Depth",
                          "SellCumQty", "BuyCumQty"}) {
        const QString name = QString::fromLatin1(f);
        t.addField(name, grid::FieldKind::Text, name.startsWith(QLatin1Char('#')) ? 20 : 50);
    }
    t.open();
    t.setKeyField(QStringLiteral("Depth"));
    // Row i carries Depth i from the start, so a row's position is its level, which LevelOf relies
    // on.
    for (int i = 0; i < kLevels; ++i) {
        t.append();
        t.setFieldByName(QStringLiteral("Depth"), QString::number(i));
        t.post();
    }
    t.first();
}

void FillQuickDepth(grid::DataGrid& depth, const QString& symbol, const QString& instrument,
                    const QString& depthBuy, const QString& depthSell) {
    auto& t = depth.table();
    const grid::MemTable::UpdateGuard batch(t);
    const auto row = [&t](int i) {
        // A table of exactly five rows is edited in place. An emptied one is rebuilt by appending:
        // its count reaches five only after the last row, so all five calls take the other branch.
        if (t.recordCount() == kLevels) {
            t.setRecNo(i);
            t.edit();
        } else {
            t.append();
        }
    };
    const QString blank = QStringLiteral(" ");
    if (symbol.trimmed().isEmpty()) {
        for (int i = 0; i < kLevels; ++i) {
            row(i);
            for (const char* f : {"BuyPrice", "BuyQty", "SellPrice", "SellQty"}) {
                t.setFieldByName(QString::fromLatin1(f), blank);
            }
            t.setFieldByName(QStringLiteral("Depth"), QString::number(i));
            t.post();
        }
        t.first();
        return;
    }
    const QStringList buy = Tokens(depthBuy);
    const QStringList sell = Tokens(depthSell);
    double buyTotal = 0;
    double sellTotal = 0;
    // Level i takes token i as its price and token i + 5 as its quantity; a token missing from a
    // short text reads as empty and leaves a blank. For
    // "101.5|101.4|101.3|101.2|101.1|50|25|10|5|5|" level 1 gets 101.4 and 25, and its cumulative
    // quantity is 50 + 25 = 75.
    const auto side = [&](const QStringList& tokens, int i, const char* price, const char* qty,
                          const char* cum, double& total) {
        const double p = Number(tokens.value(i));
        const QString q = tokens.value(i + kLevels);
        const double qv = Number(q);
        t.setFieldByName(QString::fromLatin1(price),
                         p > 0 ? mdlGenericCodes::MarketPrice(p, instrument) : blank);
        t.setFieldByName(QString::fromLatin1(qty), qv > 0 ? q : blank);
        total += std::round(qv);
        // Written even where the quantity is blank: quantities 100, 0 and 50 give 100, 100 and
        // 150. The total runs on from call to call, so the levels must be filled in order.
        t.setFieldByName(QString::fromLatin1(cum), QString::number(static_cast<qint64>(total)));
    };
    for (int i = 0; i < kLevels; ++i) {
        row(i);
        if (!depthBuy.trimmed().isEmpty()) {
            side(buy, i, "BuyPrice", "BuyQty", "BuyCumQty", buyTotal);
        }
        if (!depthSell.trimmed().isEmpty()) {
            side(sell, i, "SellPrice", "SellQty", "SellCumQty", sellTotal);
        }
        t.setFieldByName(QStringLiteral("Depth"), QString::number(i));
        t.post();
    }
    t.first();
}

DepthLevel LevelOf(const grid::DataGrid& depth, int row) {
    const auto& t = depth.table();
    const auto v = [&](const char* f) {
        const int index = t.fieldIndex(QString::fromLatin1(f));
        // A row outside the table, such as -1, or an unknown field gives 0, and so does a blank
        // cell.
        return index < 0 || row < 0 || row >= t.recordCount()
                   ? 0.0
                   : Number(t.value(row, index).toString());
    };
    return {v("BuyPrice"), v("BuyQty"),    v("SellPrice"),
            v("SellQty"),  v("BuyCumQty"), v("SellCumQty")};
}

}  // namespace watch
