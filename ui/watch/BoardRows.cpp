/*
 * Turns incoming board rows into two in-memory tables per unique symbol, one of sides and one of
 * orders, and projects those onto two grids. The main grid has a row per symbol and quantity with
 * best prices; the depth grid shows the ladder of the selected group. A row enters through the
 * intake, which routes it by action and side to an add, modify or remove path, and those paths end
 * by rebuilding the ladder. The tables keep one filter, sort and cursor shared by the methods, so
 * each step sets the filter it needs before it reads. Two free functions at the end roll a log
 * file and compute a docked panel's place.
 */
#include "watch/BoardRows.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/err/Guard.h"
#include "pelk/common/exchanges.h"
#include "pelk/platform/paths.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"

using pelk::common::Exchange;

namespace board {
namespace {

using data::FieldType;

const QString kIntakeLabel = QStringLiteral("frmMwBoardTemplate.RandomAddRowsToGridDataSet");

// Gives the side and order tables the same columns, except that SellRefId exists only in the order
// table. Reading or writing SellRefId must therefore go through OrdersOf, as modifyOrder does when
// it takes an offer's reference.
void DefineRowTable(data::RecordSet& set, bool withSellRef) {
    set.AppendField(QStringLiteral("RefId"), FieldType::Text, 50);
    set.AppendField(QStringLiteral("Symbol"), FieldType::Text, 50);
    set.AppendField(QStringLiteral("Qty"), FieldType::Int64);
    set.AppendField(QStringLiteral("BuyPrice"), FieldType::Currency);
    set.AppendField(QStringLiteral("SellPrice"), FieldType::Currency);
    set.AppendField(QStringLiteral("Verb"), FieldType::Text, 4);
    set.AppendField(QStringLiteral("USymbol"), FieldType::Text, 50);
    set.AppendField(QStringLiteral("Series"), FieldType::Text, 50);
    set.AppendField(QStringLiteral("Exchange"), FieldType::Text, 50);
    set.AppendField(QStringLiteral("Board"), FieldType::Text, 50);
    set.AppendField(QStringLiteral("LTP"), FieldType::Currency);
    set.AppendField(QStringLiteral("LTPQty"), FieldType::Int64);
    if (withSellRef) {
        set.AppendField(QStringLiteral("SellRefId"), FieldType::Text, 50);
    }
}

// Builds the value kept in the main grid's InSymbol column: "ABC" with quantity 100 gives
// "ABC100". Rows are located by this text, so code that changes a row's quantity has to rewrite
// InSymbol as well.
QString Key(const QString& u, int32_t q) {
    return u + QString::number(q);
}

// Works on the current row of the set, so the caller positions it first through filter, sort or
// Find. A null QVariant converts to 0.0, which the callers also use to mean that there is no price
// on that side.
double Money(const data::RecordSet& set, const char* field) {
    return set.Value(QLatin1String(field)).toDouble();
}

QString Text(const data::RecordSet& set, const char* field) {
    return set.Value(QLatin1String(field)).toString();
}

// "USymbol='<u>' and Qty='<q>'": the group of one unique symbol and quantity.
QString Group(const QString& u, int32_t q) {
    return QStringLiteral("USymbol=") + Quoted(u) + QStringLiteral(" and Qty=") +
           Quoted(QString::number(q));
}

// One ladder order as the rebuild walks it.
struct LadderRow {
    qlonglong qty;
    double buy;
    double sell;
    QString ref;
};

}  // namespace

// Doubles each apostrophe so that the text stays one literal inside a filter expression: O'X
// becomes 'O''X'. Without it, a symbol containing an apostrophe would end the literal early.
QString Quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString Number(double value) {
    return modules::NumberText(value);
}

// Builds the main grid's columns from an empty list, so calling it again does not duplicate them.
// The table is opened after its columns exist and the key is named last. ID is filled from
// dblRowCounter when a row is appended, while InSymbol holds the text made by Key.
void PrepareMainFields(grid::MemTable& main) {
    using grid::FieldKind;
    main.clearFields();
    for (const char* text :
         {"Symbol", "USymbol", "InSymbol", "ScriptGroup", "Series", "Exchange"}) {
        main.addField(QLatin1String(text), FieldKind::Text, 80);
    }
    main.addField(QStringLiteral("Qty"), FieldKind::Int64);
    main.addField(QStringLiteral("BuyPrice"), FieldKind::Double);
    main.addField(QStringLiteral("SellPrice"), FieldKind::Double);
    main.addField(QStringLiteral("LTP"), FieldKind::Double);
    main.addField(QStringLiteral("RefId"), FieldKind::Text, 80);
    main.addField(QStringLiteral("ID"), FieldKind::Int64);
    main.open();
    main.setKeyField(QStringLiteral("ID"));
}

// Uses the four columns that SendDataToSubGrid writes for each ladder line. There is no key field:
// the ladder is cleared and refilled as a whole, so its lines need no identity.
void PrepareDepthFields(grid::MemTable& depth) {
    using grid::FieldKind;
    depth.clearFields();
    depth.addField(QStringLiteral("Qty"), FieldKind::Int64);
    depth.addField(QStringLiteral("BuyPrice"), FieldKind::Double);
    depth.addField(QStringLiteral("SellPrice"), FieldKind::Double);
    depth.addField(QStringLiteral("RefId"), FieldKind::Text, 80);
    depth.open();
}

BoardBook::BoardBook(grid::MemTable& main, grid::MemTable& depth) : main_(main), depth_(depth) {}

// Creates the table on first use: operator[] inserts an empty pointer for a new symbol, which is
// then filled. The table lives on the heap, so the returned reference survives later insertions
// into the map. It comes back with whatever filter and sort its last user left.
data::RecordSet& BoardBook::SidesOf(const QString& uniqueSymbol) {
    std::unique_ptr<data::RecordSet>& set = sides_[uniqueSymbol];
    if (!set) {
        set = std::make_unique<data::RecordSet>();
        DefineRowTable(*set, false);
    }
    return *set;
}

// Works like SidesOf, but keeps one row per order and includes SellRefId. Merely asking for a
// symbol creates its empty table.
data::RecordSet& BoardBook::OrdersOf(const QString& uniqueSymbol) {
    std::unique_ptr<data::RecordSet>& set = orders_[uniqueSymbol];
    if (!set) {
        set = std::make_unique<data::RecordSet>();
        DefineRowTable(*set, true);
    }
    return *set;
}

// Counts on clones with the filter lifted, so the total covers orders hidden by a current filter
// and the live tables keep their filter and cursor.
int BoardBook::OrderCount() const {
    int count = 0;
    for (const auto& [symbol, set] : orders_) {
        data::RecordSet all = set->Clone();
        all.SetFilter(QString());
        count += all.RecordCount();
    }
    return count;
}

// Reads the main grid's current row, so a locate has to come first. Null counts as 0.0, which
// modifyOrder treats as having no price yet.
double BoardBook::mainPrice(const char* field) const {
    const QVariant v = main_.fieldByName(QLatin1String(field));
    return v.isNull() ? 0.0 : v.toDouble();
}

// Entry point for one board row. A return inside the lambda ends the handling of this row, not
// just a step of it. The path is: choose by side and action, update the side table, then the order
// table, then the main grid, and lastly the ladder.
void BoardBook::RandomAddRowsToGridDataSet(const BoardRow& r) {
    err::Guard(kIntakeLabel, [&] {
        data::RecordSet& rsBoardSides = SidesOf(r.uniqueSymbol);
        rsBoardSides.SetFilter(QString());
        // Logged before any routing, so rows that return early appear too, with the price still
        // unscaled. The three texts go in through one arg call, so a "%5" inside the unique symbol
        // is not taken for the next slot.
        if (logRow) {
            logRow(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12;")
                       .arg(r.sequence)
                       .arg(r.exchange)
                       .arg(r.product)
                       .arg(r.uniqueSymbol, r.symbol, r.reference)
                       .arg(r.side)
                       .arg(r.quantity)
                       .arg(r.price)
                       .arg(r.action)
                       .arg(r.entryType)
                       .arg(r.series));
        }
        // Side 0 is a bid, 1 an offer, 2 a last trade, and 3 only clears the reference price.
        // Prices arrive in ten-thousandths, so 1234500 becomes 123.45. At most one of bid, ask and
        // last is non-zero, and later filters such as "SellPrice > 0" depend on the other side
        // being 0.
        const int32_t s = r.side;
        const double price = r.price / 10000.0;
        const double bid = s == 0 ? price : 0.0;
        const double ask = s == 1 ? price : 0.0;
        const double last = s == 2 ? price : 0.0;
        const QString xname = r.exchange == Exchange::Vey ? secondRixName : QString();
        const QString key = Key(r.uniqueSymbol, r.quantity);
        if (s == 3) {
            if (clearReferencePrice) {
                clearReferencePrice();
            }
            return;
        }
        // Ignores quantity on purpose of the next test: it asks whether this symbol has any row at
        // all for this side. removeOrder also relies on this filter still being set when it
        // updates a bid.
        rsBoardSides.SetFilter(QStringLiteral("USymbol=") + Quoted(r.uniqueSymbol) +
                               QStringLiteral(" and Verb=") + Quoted(QString::number(s)));
        const bool quote = s == 0 || s == 1;
        // A modification (action 1) counts as new as well when its side has no row yet. It then
        // takes the add path and does not reach modifyOrder.
        const bool newSide = rsBoardSides.Eof() && (r.action == 0 || r.action == 1) && quote;
        bool addSide = false;
        bool endMark = false;
        if (newSide) {
            // With nothing selected, the flag makes this row's group the selection further down,
            // once its order and grid row exist.
            if (strSelectedSymbol.isEmpty() && !blFirstEntry) {
                blFirstEntry = true;
            }
            addSide = true;
        } else {
            if (r.action == 2 && quote) {
                removeOrder(r, r.uniqueSymbol, r.reference);
                return;
            }
            // A false result means the reference is unknown, and the row then carries on below as
            // if it were a new order. True ends the row after the side upkeep.
            if (r.action == 1) {
                endMark = modifyOrder(r, bid, ask, last);
            } else if (s == 2 && r.quantity == 0) {
                if (main_.locate(QStringLiteral("InSymbol"), key)) {
                    main_.setFieldByName(QStringLiteral("LTP"), QString());
                    main_.post();
                }
                if (updateLtp) {
                    updateLtp(0, 0);
                }
                // A trade is no standing order: clearing the last price adds no order and no
                // grid row of quantity 0.
                endMark = true;
            } else if (s == 2) {
                endMark = true;
            } else {
                addSide = true;
            }
            // The side already has a row here, so actions 0 and 1 adjust it instead of adding a
            // second one. This also runs after modifyOrder and for trades, which is how a trade's
            // price reaches the orders and the grid.
            if (r.action == 0 || r.action == 1) {
                sideUpkeep(r, bid, ask, last);
                addSide = false;
            }
        }
        if (addSide) {
            addSideRow(r, bid, ask, last, xname);
        }
        if (endMark) {
            return;
        }
        // The order table has to be updated first, because mainGridRow reads the best prices of an
        // existing group from it. If the group's best bid is 10.00 and 10.50 arrives, reversing
        // the two calls would leave 10.00 in the grid.
        AddDataToSubGridDataSet(r);
        mainGridRow(r, key, bid, ask, last, xname);
        if (blFirstEntry) {
            strSelectedSymbol = r.uniqueSymbol;
            lngSelectedQty = r.quantity;
            strSelectedRefId = r.reference;
            blFirstEntry = false;
        }
        // Redraws the selected group, which may belong to a different symbol from the row just
        // handled. While the selection is empty this does nothing.
        SendDataToSubGrid(strSelectedSymbol, lngSelectedQty, strSelectedRefId);
    });
}

// Records the first price seen for a side of a symbol; sideUpkeep adjusts the row afterwards. The
// opposite price is stored as 0, and Verb holds the side number as text, which is what the side
// filters compare.
void BoardBook::addSideRow(const BoardRow& r, double bid, double ask, double last,
                           const QString& xname) {
    data::RecordSet& rsBoardSides = SidesOf(r.uniqueSymbol);
    rsBoardSides.SetFilter(QString());
    rsBoardSides.AddNew();
    rsBoardSides.SetValue(QStringLiteral("RefId"), r.reference);
    rsBoardSides.SetValue(QStringLiteral("Symbol"), r.symbol);
    rsBoardSides.SetValue(QStringLiteral("Qty"), r.quantity);
    rsBoardSides.SetValue(QStringLiteral("Verb"), QString::number(r.side));
    rsBoardSides.SetValue(QStringLiteral("BuyPrice"), bid);
    rsBoardSides.SetValue(QStringLiteral("SellPrice"), ask);
    rsBoardSides.SetValue(QStringLiteral("USymbol"), r.uniqueSymbol);
    rsBoardSides.SetValue(QStringLiteral("Series"), r.series);
    rsBoardSides.SetValue(QStringLiteral("Exchange"), xname);
    rsBoardSides.SetValue(QStringLiteral("LTP"), last);
    rsBoardSides.Update();
}

// Keeps the best price in the side row of the same symbol, side and quantity, or spreads a trade's
// price. A quote whose quantity has no such row changes nothing here.
void BoardBook::sideUpkeep(const BoardRow& r, double bid, double ask, double last) {
    data::RecordSet& rsBoardSides = SidesOf(r.uniqueSymbol);
    data::RecordSet& rsBoardOrders = OrdersOf(r.uniqueSymbol);
    const QString u = r.uniqueSymbol;
    const int32_t q = r.quantity;
    const QString sideGroup = QStringLiteral("USymbol=") + Quoted(u) +
                              QStringLiteral(" and Verb=") + Quoted(QString::number(r.side)) +
                              QStringLiteral(" and Qty=") + QString::number(q);
    rsBoardSides.SetFilter(QString());
    rsBoardSides.SetFilter(sideGroup);
    const bool matched = !rsBoardSides.Eof();
    // Raises the lowest positive bid when the new one is higher: a stored 10.00 becomes 10.50 on a
    // bid of 10.50 and stays as it is on 9.80.
    if (matched && r.side == 0) {
        rsBoardSides.SetFilter(sideGroup + QStringLiteral(" and BuyPrice > 0"));
        rsBoardSides.SetSort(QStringLiteral("BuyPrice ASC"));
        if (!rsBoardSides.Eof() && Money(rsBoardSides, "BuyPrice") < bid) {
            rsBoardSides.SetValue(QStringLiteral("BuyPrice"), bid);
            rsBoardSides.Update();
        }
        rsBoardSides.SetSort(QString());
    } else if (matched && r.side == 1) {
        // The matched test guarantees a row, so the price can be read without checking for the
        // end. A stored 0 means no offer yet and is replaced; otherwise only a lower offer wins,
        // so 11.00 becomes 10.80 but not 11.20.
        rsBoardSides.SetSort(QStringLiteral("SellPrice DESC"));
        const double first = Money(rsBoardSides, "SellPrice");
        if (first == 0 || first > ask) {
            rsBoardSides.SetValue(QStringLiteral("SellPrice"), ask);
            rsBoardSides.Update();
        }
        // Dropping the sort puts the table back in its own order for the next method that reads
        // it.
        rsBoardSides.SetSort(QString());
    } else if (!matched && r.side == 2) {
        // Trades come here because no side row is written with Verb 2. The last price goes to
        // every order of the same symbol and quantity, then to the callback, then to the group's
        // main grid row.
        rsBoardOrders.SetFilter(QString());
        rsBoardOrders.SetFilter(QStringLiteral("USymbol=") + Quoted(u) +
                                QStringLiteral(" and Qty=") + QString::number(q));
        // Only LTP is written during the walk. It is not part of the filter, so an updated row
        // stays in view and MoveNext goes on to the next order.
        for (rsBoardOrders.MoveFirst(); !rsBoardOrders.Eof(); rsBoardOrders.MoveNext()) {
            rsBoardOrders.SetValue(QStringLiteral("LTP"), last);
            rsBoardOrders.Update();
        }
        if (updateLtp) {
            updateLtp(last, q);
        }
        if (main_.locate(QStringLiteral("InSymbol"), Key(u, q))) {
            main_.setFieldByName(QStringLiteral("LTP"), last);
            main_.post();
        }
    }
}

// Writes one message into the main grid in one of three ways: append a row, refresh the best
// prices of its group, or take over a row found by reference and move it to the new quantity.
// AddDataToSubGridDataSet must have run before it.
void BoardBook::mainGridRow(const BoardRow& r, const QString& key, double bid, double ask,
                            double last, const QString& xname) {
    data::RecordSet& rsBoardOrders = OrdersOf(r.uniqueSymbol);
    const QString u = r.uniqueSymbol;
    const int32_t q = r.quantity;
    strRowKey = key;
    // The group's own row is preferred. The reference is the fallback for an order whose quantity
    // changed, since its row still carries the old key.
    bool located = main_.locate(QStringLiteral("InSymbol"), key);
    if (!located) {
        located = main_.locate(QStringLiteral("RefId"), r.reference);
    }
    // Fills a row from this message alone, so the opposite side's price becomes 0. That suits a
    // new row or one taken over, but not a group with several orders, which is why the
    // same-quantity case below reads the order table.
    const auto writeAll = [&] {
        main_.setFieldByName(QStringLiteral("InSymbol"), key);
        main_.setFieldByName(QStringLiteral("Symbol"), r.symbol);
        main_.setFieldByName(QStringLiteral("Qty"), q);
        main_.setFieldByName(QStringLiteral("BuyPrice"), bid);
        main_.setFieldByName(QStringLiteral("SellPrice"), ask);
        main_.setFieldByName(QStringLiteral("USymbol"), u);
        main_.setFieldByName(QStringLiteral("Series"), r.series);
        main_.setFieldByName(QStringLiteral("Exchange"), xname);
        main_.setFieldByName(QStringLiteral("RefId"), r.reference);
        main_.setFieldByName(QStringLiteral("LTP"), last);
    };
    if (!located) {
        // UpdateMainGridRow raises the same counter before it writes an ID, so rows appended from
        // either place get different keys.
        dblRowCounter += 1;
        main_.append();
        writeAll();
        main_.setFieldByName(QStringLiteral("ID"), static_cast<qlonglong>(dblRowCounter));
        main_.post();
        return;
    }
    // True whenever the row was found by key. A row found only by reference may hold another
    // quantity; it is then rewritten whole under the new key, unless the message is a trade.
    if (main_.fieldByName(QStringLiteral("Qty")).toLongLong() == q) {
        main_.edit();
        main_.setFieldByName(QStringLiteral("Qty"), q);
        if (r.side == 0 || r.side == 1) {
            // The highest bid is the first row of the descending sort. Offers in the group carry
            // BuyPrice 0 and sort last, so a group made only of offers correctly shows a bid of 0.
            rsBoardOrders.SetFilter(QString());
            rsBoardOrders.SetFilter(Group(u, q));
            rsBoardOrders.SetSort(QStringLiteral("BuyPrice  DESC"));
            main_.setFieldByName(QStringLiteral("BuyPrice"),
                                 rsBoardOrders.Eof() ? 0.0 : Money(rsBoardOrders, "BuyPrice"));
            rsBoardOrders.SetFilter(QString());
            // Bids carry SellPrice 0 and would come first in an ascending sort, so they have to be
            // filtered out before the lowest offer is read. The row takes that offer's reference;
            // with no offer it keeps the reference it had.
            rsBoardOrders.SetFilter(Group(u, q) + QStringLiteral(" and SellPrice > 0"));
            rsBoardOrders.SetSort(QStringLiteral("SellPrice ASC"));
            if (!rsBoardOrders.Eof()) {
                main_.setFieldByName(QStringLiteral("RefId"), Text(rsBoardOrders, "RefId"));
                main_.setFieldByName(QStringLiteral("SellPrice"),
                                     Money(rsBoardOrders, "SellPrice"));
            } else {
                main_.setFieldByName(QStringLiteral("SellPrice"), 0.0);
            }
            rsBoardOrders.SetSort(QString());
        } else if (r.side == 2) {
            main_.setFieldByName(QStringLiteral("LTP"), last);
        }
        main_.post();
    } else if (r.side != 2) {
        main_.edit();
        writeAll();
        main_.post();
    }
}

// Deletes the order with this reference, then works out the group's price again from what is left.
// An unknown reference changes nothing, not even the ladder. Expects the side table to be filtered
// as the intake leaves it.
void BoardBook::removeOrder(const BoardRow& r, const QString& u, const QString& ref) {
    data::RecordSet& rsBoardSides = SidesOf(r.uniqueSymbol);
    data::RecordSet& rsBoardOrders = OrdersOf(r.uniqueSymbol);
    rsBoardOrders.SetFilter(QStringLiteral("RefID=") + Quoted(ref));
    if (rsBoardOrders.Eof() || rsBoardOrders.Bof()) {
        return;
    }
    // QString compares case-sensitively, so this walk accepts only a row whose reference is
    // exactly equal to ref, whatever else the filter lets through.
    while (!rsBoardOrders.Eof() && Text(rsBoardOrders, "RefId") != ref) {
        rsBoardOrders.MoveNext();
    }
    if (rsBoardOrders.Eof()) {
        return;
    }
    // The quantity comes from the stored order, not the message, because it names the group that
    // the order is leaving. It has to be read before the delete.
    const auto q0 = static_cast<int32_t>(rsBoardOrders.Value(QStringLiteral("Qty")).toLongLong());
    strRowKey = Key(u, q0);
    bool located = main_.locate(QStringLiteral("InSymbol"), strRowKey);
    if (!located) {
        located = main_.locate(QStringLiteral("RefId"), ref);
    }
    rsBoardOrders.Delete();
    rsBoardOrders.SetFilter(QString());
    rsBoardOrders.SetFilter(Group(u, q0));
    // Removes the grid row and lets UpdateMainGridRow decide whether the group still deserves one.
    // If bids remain after the last offer is gone, the row is appended again with SellPrice 0 and
    // a new ID; if no order remains, it stays deleted.
    const auto dropRow = [&] {
        if (located) {
            main_.deleteRecord();
            main_.refresh();
            UpdateMainGridRow(u, q0);
        }
    };
    if (r.side == 0) {
        // No offer filter is applied here, so reaching the end means the whole group is empty. If
        // only offers remain, the best bid is 0 and the grid row takes the reference of one of
        // them.
        rsBoardOrders.SetSort(QStringLiteral("BuyPrice  DESC"));
        if (rsBoardOrders.Eof()) {
            dropRow();
        } else {
            const double best = Money(rsBoardOrders, "BuyPrice");
            if (!rsBoardSides.Eof()) {
                rsBoardSides.SetValue(QStringLiteral("BuyPrice"), best);
                rsBoardSides.Update();
            }
            if (located) {
                main_.setFieldByName(QStringLiteral("BuyPrice"), best);
                main_.setFieldByName(QStringLiteral("RefId"), Text(rsBoardOrders, "RefId"));
                main_.post();
            }
        }
    } else {
        // Reaching the end here means only that no offers are left. Bids of the same quantity may
        // still exist, and dropRow then rebuilds the row from them.
        rsBoardOrders.SetFilter(Group(u, q0) + QStringLiteral(" and SellPrice > 0"));
        rsBoardOrders.SetSort(QStringLiteral("SellPrice ASC"));
        if (rsBoardOrders.Eof()) {
            dropRow();
        } else {
            const double best = Money(rsBoardOrders, "SellPrice");
            rsBoardSides.SetFilter(QStringLiteral("USymbol=") + Quoted(u));
            if (!rsBoardSides.Eof()) {
                rsBoardSides.SetValue(QStringLiteral("SellPrice"), best);
                rsBoardSides.Update();
            }
            if (located) {
                main_.setFieldByName(QStringLiteral("SellPrice"), best);
                main_.setFieldByName(QStringLiteral("RefId"), Text(rsBoardOrders, "RefId"));
                main_.post();
            }
        }
    }
    rsBoardOrders.SetSort(QString());
    ClearDxDbGrid();
    SendDataToSubGrid(strSelectedSymbol, lngSelectedQty, strSelectedRefId);
}

// Changes the price or quantity of a known order, with q0 as its old quantity and q as the new
// one. Returns false before changing any order when the reference is unknown, so that the intake
// adds it. True means the reference was found and the intake adds nothing further.
bool BoardBook::modifyOrder(const BoardRow& r, double bid, double ask, double last) {
    data::RecordSet& rsBoardSides = SidesOf(r.uniqueSymbol);
    data::RecordSet& rsBoardOrders = OrdersOf(r.uniqueSymbol);
    const QString& u = r.uniqueSymbol;
    const QString& ref = r.reference;
    const int32_t q = r.quantity;
    const QString byRef = QStringLiteral("RefID=") + Quoted(ref);
    rsBoardOrders.SetFilter(byRef);
    if (rsBoardOrders.Eof() || rsBoardOrders.Bof()) {
        return false;
    }
    const auto q0 = static_cast<int32_t>(rsBoardOrders.Value(QStringLiteral("Qty")).toLongLong());
    const QString key = Key(u, q);
    strRowKey = key;
    bool located = main_.locate(QStringLiteral("InSymbol"), key);
    if (!rsBoardOrders.Find(QStringLiteral("RefId=") + Quoted(ref)) ||
        Text(rsBoardOrders, "RefId") != ref) {
        return false;
    }
    // A quote that moves to a new quantity may have no row there yet. The row of the old quantity
    // is used instead and can be rewritten to the new key.
    if (!located && (r.side == 0 || r.side == 1)) {
        located = main_.locate(QStringLiteral("InSymbol"), Key(u, q0));
    }
    if (r.side == 0 && located) {
        rsBoardOrders.SetFilter(QString());
        // The best offer of the new quantity is read before the filter narrows to the single
        // order, since both readings share one cursor.
        rsBoardOrders.SetFilter(Group(u, q) + QStringLiteral(" and SellPrice > 0"));
        double offer = 0;
        if (!rsBoardOrders.Eof()) {
            rsBoardOrders.SetSort(QStringLiteral("SellPrice ASC"));
            offer = Money(rsBoardOrders, "SellPrice");
            rsBoardOrders.SetSort(QString());
        }
        // Filtering by reference keeps the order in view while its Qty changes. Under a filter on
        // quantity it would drop out before its RefId is read for the grid below.
        rsBoardOrders.SetFilter(byRef);
        rsBoardOrders.SetValue(QStringLiteral("BuyPrice"), bid);
        rsBoardOrders.SetValue(QStringLiteral("Qty"), q);
        rsBoardOrders.Update();
        // A side row at exactly this price leaves the cursor on it, and it is not above the bid,
        // so the grid takes the bid. Otherwise the highest side bid is compared: 10.50 there keeps
        // a bid of 10.20 from being written directly.
        if (!rsBoardSides.Find(QStringLiteral("BuyPrice=") + Number(bid))) {
            rsBoardSides.MoveFirst();
            rsBoardSides.SetSort(QStringLiteral("BuyPrice DESC"));
        }
        const bool sideAbove = !rsBoardSides.Eof() && Money(rsBoardSides, "BuyPrice") > bid;
        if (mainPrice("BuyPrice") == 0 || !sideAbove) {
            main_.edit();
            main_.setFieldByName(QStringLiteral("BuyPrice"), bid);
            main_.setFieldByName(QStringLiteral("Qty"), q);
            main_.setFieldByName(QStringLiteral("RefId"), Text(rsBoardOrders, "RefId"));
            main_.setFieldByName(QStringLiteral("InSymbol"), key);
            main_.setFieldByName(QStringLiteral("SellPrice"), offer);
            main_.post();
        }
        rsBoardSides.SetSort(QString());
        // Settles the other group. When an order moves from 100 to 200, row ABC100 is rewritten as
        // ABC200, and this call recreates ABC100 from the orders still there or leaves it out. If
        // the write above was skipped and no ABC200 exists, that group is built instead.
        if (main_.locate(QStringLiteral("InSymbol"), key)) {
            UpdateMainGridRow(u, q0);
        } else {
            UpdateMainGridRow(u, q);
        }
    } else if (r.side == 1 && located) {
        rsBoardOrders.SetFilter(QString());
        rsBoardOrders.SetFilter(Group(u, q0) + QStringLiteral(" and BuyPrice >= 0"));
        double bestBid = 0;
        if (!rsBoardOrders.Eof()) {
            rsBoardOrders.SetSort(QStringLiteral("BuyPrice DESC"));
            bestBid = Money(rsBoardOrders, "BuyPrice");
            rsBoardOrders.SetSort(QString());
        }
        // As with a bid, the order is held by reference so that a new quantity does not take it
        // out of the filter.
        rsBoardOrders.SetFilter(byRef);
        rsBoardOrders.SetValue(QStringLiteral("SellPrice"), ask);
        rsBoardOrders.SetValue(QStringLiteral("Qty"), q);
        rsBoardOrders.Update();
        if (!rsBoardSides.Find(QStringLiteral("SellPrice=") + Number(ask))) {
            // Only offers with a price are compared; a side row holding 0 would otherwise sort
            // first and count as lower than the new offer.
            rsBoardSides.SetFilter(QStringLiteral("USymbol=") + Quoted(u) +
                                   QStringLiteral(" and Verb='1' and SellPrice > 0"));
            rsBoardSides.SetSort(QStringLiteral("SellPrice ASC"));
        }
        const bool sideBelow = !rsBoardSides.Eof() && Money(rsBoardSides, "SellPrice") < ask;
        if (mainPrice("SellPrice") <= 0 || !sideBelow) {
            main_.edit();
            main_.setFieldByName(QStringLiteral("SellPrice"), ask);
            main_.setFieldByName(QStringLiteral("Qty"), q);
            main_.setFieldByName(QStringLiteral("RefId"), Text(rsBoardOrders, "SellRefId"));
            main_.setFieldByName(QStringLiteral("InSymbol"), key);
            main_.setFieldByName(QStringLiteral("BuyPrice"), bestBid);
            main_.post();
        }
        rsBoardSides.SetSort(QString());
        // If the old key is still in the grid, the row was not moved, so the new quantity's group
        // is rebuilt. If it is gone, the old group is rebuilt from its remaining orders, or gets
        // no row when it has none.
        if (main_.locate(QStringLiteral("InSymbol"), Key(u, q0))) {
            UpdateMainGridRow(u, q);
        } else {
            UpdateMainGridRow(u, q0);
        }
    } else if (r.side == 2) {
        // The cursor is still on the order matched by reference above; only the side 0 and side 1
        // branches change the filter.
        rsBoardOrders.SetValue(QStringLiteral("LTP"), last);
        rsBoardOrders.SetValue(QStringLiteral("Qty"), q);
        rsBoardOrders.Update();
        if (located) {
            main_.setFieldByName(QStringLiteral("LTP"), last);
            main_.setFieldByName(QStringLiteral("Qty"), q);
            main_.post();
        }
        if (updateLtp) {
            updateLtp(last, q);
        }
    }
    SendDataToSubGrid(strSelectedSymbol, lngSelectedQty, strSelectedRefId);
    return true;
}

// Makes sure the order table holds this order, identified by symbol, reference and quantity
// together. The same reference under another quantity is therefore added as a separate row.
void BoardBook::AddDataToSubGridDataSet(const BoardRow& r) {
    err::Guard(QStringLiteral("AddDataToSubGridDataSet"), [&] {
        data::RecordSet& rsBoardOrders = OrdersOf(r.uniqueSymbol);
        rsBoardOrders.SetFilter(QString());
        rsBoardOrders.SetSort(QString());
        const double p = r.price / 10000.0;
        const double b = r.side == 0 ? p : 0.0;
        const double a = r.side == 1 ? p : 0.0;
        rsBoardOrders.SetFilter(QStringLiteral("USymbol=") + Quoted(r.uniqueSymbol) +
                                QStringLiteral(" and RefID=") + Quoted(r.reference) +
                                QStringLiteral(" and Qty=") + Quoted(QString::number(r.quantity)));
        if (rsBoardOrders.Eof() || Text(rsBoardOrders, "RefId") != r.reference) {
            // RefId and SellRefId both start as the message's reference. LTP is not set, so it
            // stays null until a trade on this symbol and quantity fills it, which
            // UpdateMainGridRow allows for.
            rsBoardOrders.SetFilter(QString());
            rsBoardOrders.AddNew();
            rsBoardOrders.SetValue(QStringLiteral("RefId"), r.reference);
            rsBoardOrders.SetValue(QStringLiteral("Symbol"), r.symbol);
            rsBoardOrders.SetValue(QStringLiteral("Qty"), r.quantity);
            rsBoardOrders.SetValue(QStringLiteral("Verb"), QString::number(r.side));
            rsBoardOrders.SetValue(QStringLiteral("BuyPrice"), b);
            rsBoardOrders.SetValue(QStringLiteral("SellPrice"), a);
            rsBoardOrders.SetValue(QStringLiteral("USymbol"), r.uniqueSymbol);
            rsBoardOrders.SetValue(QStringLiteral("Series"), r.series);
            // The market's own display name, as the rows made from a delivered order show it:
            // a group rebuilt from these orders would otherwise name another market.
            rsBoardOrders.SetValue(QStringLiteral("Exchange"),
                                   r.exchange == Exchange::Vey ? secondRixName : QString());
            rsBoardOrders.SetValue(QStringLiteral("SellRefId"), r.reference);
            rsBoardOrders.Update();
            return;
        }
        // A repeated bid only raises the stored price: 10.00 becomes 10.20, while a later 9.90 is
        // ignored.
        if (r.side == 0 && Money(rsBoardOrders, "BuyPrice") < b) {
            rsBoardOrders.SetValue(QStringLiteral("BuyPrice"), b);
            rsBoardOrders.SetValue(QStringLiteral("RefId"), r.reference);
            rsBoardOrders.Update();
        } else if (r.side == 1 && Money(rsBoardOrders, "SellPrice") < a) {
            rsBoardOrders.SetValue(QStringLiteral("SellPrice"), a);
            rsBoardOrders.SetValue(QStringLiteral("SellRefId"), r.reference);
            rsBoardOrders.Update();
        }
    });
}

// Rebuilds one main grid row purely from the order table, so it can be called whenever a group may
// have gained or lost orders. It deletes the row of an empty group. Otherwise it leaves the order
// table filtered to offers and sorted, so the next reader has to set its own filter and sort.
void BoardBook::UpdateMainGridRow(const QString& u, int32_t q) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.UpdateMainGridRow"), [&] {
        data::RecordSet& rsBoardOrders = OrdersOf(u);
        const QString group = QStringLiteral("USymbol=") + Quoted(u) +
                              QStringLiteral(" AND Qty =") + QString::number(q);
        rsBoardOrders.SetFilter(QString());
        rsBoardOrders.SetSort(QString());
        rsBoardOrders.SetFilter(group);
        const QString k = Key(u, q);
        if (rsBoardOrders.Eof()) {
            if (main_.locate(QStringLiteral("InSymbol"), k)) {
                main_.deleteRecord();
                main_.refresh();
                ClearDxDbGrid();
            }
            return;
        }
        // These values come from the group's first order in table order, so they are read before
        // the sorts below move the cursor.
        const QString symbol = Text(rsBoardOrders, "Symbol");
        const QString series = Text(rsBoardOrders, "Series");
        const QString exchange = Text(rsBoardOrders, "Exchange");
        const QVariant ltp = rsBoardOrders.Value(QStringLiteral("LTP"));
        // The best bid and its reference are read before the filter narrows to offers, which would
        // hide plain bids. In a group with offers only, the bid is 0 and the reference belongs to
        // one of those offers.
        rsBoardOrders.SetSort(QStringLiteral("BuyPrice DESC"));
        const double bestBid = Money(rsBoardOrders, "BuyPrice");
        const QString bestRef = Text(rsBoardOrders, "RefId");
        rsBoardOrders.SetFilter(QString());
        rsBoardOrders.SetFilter(group + QStringLiteral(" and SellPrice > 0"));
        rsBoardOrders.SetSort(QStringLiteral("SellPrice ASC"));
        const double bestOffer = rsBoardOrders.Eof() ? 0.0 : Money(rsBoardOrders, "SellPrice");
        // The locate also makes the row current, so the writes below land on it. An existing row
        // keeps its ID; only an appended one takes the next number.
        const bool found = main_.locate(QStringLiteral("InSymbol"), k);
        if (found) {
            main_.edit();
        } else {
            main_.append();
            dblRowCounter += 1;
            main_.setFieldByName(QStringLiteral("ID"), static_cast<qlonglong>(dblRowCounter));
        }
        main_.setFieldByName(QStringLiteral("InSymbol"), k);
        main_.setFieldByName(QStringLiteral("Symbol"), symbol);
        main_.setFieldByName(QStringLiteral("Qty"), q);
        main_.setFieldByName(QStringLiteral("BuyPrice"), bestBid);
        main_.setFieldByName(QStringLiteral("SellPrice"), bestOffer);
        main_.setFieldByName(QStringLiteral("USymbol"), u);
        main_.setFieldByName(QStringLiteral("Series"), series);
        main_.setFieldByName(QStringLiteral("Exchange"), exchange);
        main_.setFieldByName(QStringLiteral("RefId"), bestRef);
        // An order added after the group's last trade has no LTP: the row's stays empty.
        main_.setFieldByName(QStringLiteral("LTP"), ltp.isNull() ? QVariant(QString()) : ltp);
        main_.post();
    });
}

// Empties only the displayed ladder. The orders and the selection remain, so SendDataToSubGrid can
// refill it.
void BoardBook::ClearDxDbGrid() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.ClearDxDbGrid"), [&] { depth_.clearRows(); });
}

// Rebuilds the ladder of one symbol and quantity from scratch: it copies the group's orders, sorts
// one copy by bid and one by offer, and pairs them line by line. It does not change the selection
// and only reads the main grid.
void BoardBook::SendDataToSubGrid(const QString& strMySymbol, int32_t strMyQty, const QString&) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.SendDataToSubGrid"), [&] {
        // An empty symbol is no selection yet: the ladder is left alone.
        if (strMySymbol.isEmpty()) {
            return;
        }
        ClearDxDbGrid();
        data::RecordSet& rsBoardOrders = OrdersOf(strMySymbol);
        // The group's orders in table order; the two stable sorts below give the same order
        // and ties as sorting copies of the table would.
        rsBoardOrders.SetSort(QString());
        rsBoardOrders.SetFilter(QStringLiteral("USymbol = ") + Quoted(strMySymbol) +
                                QStringLiteral(" AND Qty =") + QString::number(strMyQty));
        std::vector<LadderRow> bids;
        for (rsBoardOrders.MoveFirst(); !rsBoardOrders.Eof(); rsBoardOrders.MoveNext()) {
            bids.push_back({rsBoardOrders.Value(QStringLiteral("Qty")).toLongLong(),
                            Money(rsBoardOrders, "BuyPrice"), Money(rsBoardOrders, "SellPrice"),
                            Text(rsBoardOrders, "RefId")});
        }
        // The rows are copied by now, so the filter is lifted at once and later readers do not
        // inherit this group's view.
        rsBoardOrders.SetFilter(QString());
        std::vector<LadderRow> offers;
        // Despite its name, bids holds every order of the group, and offers is the part of it with
        // a sell price. Pure offers have a buy price of 0 and sink to the end of the descending
        // sort.
        std::copy_if(bids.begin(), bids.end(), std::back_inserter(offers),
                     [](const LadderRow& o) { return o.sell > 0; });
        std::stable_sort(bids.begin(), bids.end(),
                         [](const LadderRow& a, const LadderRow& b) { return a.buy > b.buy; });
        std::stable_sort(offers.begin(), offers.end(),
                         [](const LadderRow& a, const LadderRow& b) { return a.sell < b.sell; });
        const auto add = [this](const QVariant& qty, const QVariant& buy, const QVariant& sell,
                                const QVariant& ref) {
            depth_.append();
            depth_.setFieldByName(QStringLiteral("Qty"), qty);
            depth_.setFieldByName(QStringLiteral("BuyPrice"), buy);
            depth_.setFieldByName(QStringLiteral("SellPrice"), sell);
            depth_.setFieldByName(QStringLiteral("RefId"), ref);
            depth_.post();
        };
        // Tied to the scope of the lambda, so it covers both ways out: the single fallback line
        // and the full ladder.
        grid::MemTable::UpdateGuard quiet(depth_);
        if (bids.empty()) {
            // No order of the group: the main grid's current line, when there is one.
            if (!main_.eof() && !main_.bof()) {
                add(main_.fieldByName(QStringLiteral("Qty")),
                    main_.fieldByName(QStringLiteral("BuyPrice")),
                    main_.fieldByName(QStringLiteral("SellPrice")),
                    main_.fieldByName(QStringLiteral("RefId")));
            }
            return;
        }
        // Bids 10 and 9 with one offer at 11 give bids {10, 9, 0} and offers {11}. Line one pairs
        // 10 with 11, line two shows 9 with 0, and the third is skipped because its buy price is
        // 0. A paired line takes its quantity and reference from the offer. As offers is a subset
        // of bids, i stays within bids.
        for (size_t i = 0; i < bids.size() || i < offers.size(); ++i) {
            const LadderRow& bid = bids[std::min(i, bids.size() - 1)];
            if (i < offers.size()) {
                add(offers[i].qty, bid.buy, offers[i].sell, offers[i].ref);
            } else if (bid.buy > 0) {
                add(bid.qty, bid.buy, 0.0, bid.ref);
            }
        }
    });
}

// Makes the main grid's current row the selection and shows its ladder. Returns false when there
// is no current row, when a needed field is null, or when the symbol is empty.
bool BoardBook::OnMainGridClick() {
    bool shown = false;
    err::Guard(QStringLiteral("frmMwBoardTemplate.OnMainGridClick"), [&] {
        if (main_.eof() || main_.bof()) {
            return;
        }
        const QVariant qty = main_.fieldByName(QStringLiteral("Qty"));
        const QVariant u = main_.fieldByName(QStringLiteral("USymbol"));
        const QVariant ref = main_.fieldByName(QStringLiteral("RefId"));
        // Checked before the selection is touched, so an incomplete row leaves the earlier
        // selection in place.
        if (qty.isNull() || u.isNull() || ref.isNull()) {
            return;
        }
        // An empty symbol is stored even though the call then returns false. With the selection
        // empty, the next new side that the intake sees can become the selected group.
        strSelectedSymbol = u.toString();
        lngSelectedQty = static_cast<int32_t>(std::llround(qty.toDouble()));
        strSelectedRefId = ref.toString();
        if (strSelectedSymbol.isEmpty()) {
            return;
        }
        SendDataToSubGrid(strSelectedSymbol, lngSelectedQty, strSelectedRefId);
        // SendDataToSubGrid does not move the main grid, so this is still the clicked row. A null
        // last price is reported as 0.
        const QVariant ltp = main_.fieldByName(QStringLiteral("LTP"));
        if (updateLtp) {
            updateLtp(ltp.isNull() ? 0.0 : ltp.toDouble(), static_cast<int32_t>(qty.toLongLong()));
        }
        shown = true;
    });
    return shown;
}

// Writes text to StructData.log, first rolling the file once it has reached bound bytes. The name
// is appended to folder directly, so folder has to end with a separator. An empty folder turns the
// logging off.
void AppendStructLog(const QString& folder, const QString& text, qint64 bound) {
    if (folder.isEmpty()) {
        return;
    }
    // The mapped path serves only the size check and the rename; LogMessage is given the unmapped
    // one.
    const QString file = folder + QStringLiteral("StructData.log");
    const QString local = QString::fromStdString(platform::MapPath(file.toStdString()).string());
    if (local.isEmpty()) {
        return;
    }
    // QFileInfo reports size 0 for a missing file, so with a positive bound the first write rolls
    // nothing. One old file is kept, and it has to be removed first because QFile::rename does not
    // overwrite an existing target.
    if (QFileInfo(local).size() >= bound) {
        QFile::remove(local + QStringLiteral(".001"));
        QFile::rename(local, local + QStringLiteral(".001"));
    }
    mdlGenericCodes::LogMessage(text, file);
}

}  // namespace board

namespace board {

// Computes where the docked panel goes: below the strips shown at the top, over the full inner
// width, and with the height left once the other bars are taken off. It uses only its inputs, so
// equal inputs give equal places.
DockPlace DockPlacement(const DockInputs& in) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 becomes 2 and
    // 3.5 becomes 4. std::round would give 3 and 4.
    const auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    DockPlace p;
    int top = 0;
    // The mode decides which strip counts, the rolling one or the ticker; a hidden strip adds
    // nothing.
    if (in.rollingMode ? in.rollingVisible : in.tickerVisible) {
        top = in.rollingMode ? in.rollingHeight : in.tickerHeight;
    }
    if (in.customiseOpen && in.customiseVisible) {
        top += in.customiseHeight;
    }
    p.top = top;
    p.width = in.innerWidth;
    // A minimised window gets top and width only; the height keeps the value DockPlace starts
    // with.
    if (in.minimised) {
        return p;
    }
    double h = in.innerHeight > 0 ? in.innerHeight - 300 : in.outerHeight - 2000;
    // Subtracts an amount only if something is left afterwards, and rounds at each step. From 700,
    // taking 200 leaves 500, and taking 600 next is skipped, so 500 stays. The order of the calls
    // below therefore affects the result when space is short.
    const auto take = [&h, &round](double amount) {
        const double d = h - amount;
        if (d > 0) {
            h = round(d);
        }
    };
    take(in.messagesEnlarged ? 1350 * in.verticalFactor : in.messagesHeight);
    take(in.toolBarHeight);
    take(in.bottomBarHeight);
    const bool tickerShown = in.rollingMode ? in.rollingVisible : in.tickerVisible;
    take(tickerShown ? (in.rollingMode ? in.rollingHeight : in.tickerHeight) : 0);
    if (in.customiseOpen) {
        take(in.customiseVisible ? in.customiseHeight : 0);
    }
    // With h at 3100, a panel height of 500 and a title height of 300, c is 3600 and the result is
    // 3600 - 550 = 3050. If c is not positive, h is used as it stands.
    const double c = h + in.panelHeight;
    if (c > 0) {
        h = c - (in.titleHeight + 250);
    }
    p.height = round(h);
    return p;
}

}  // namespace board
