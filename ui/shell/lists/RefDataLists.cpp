/*
 * Moves choices worked out elsewhere into the windows' controls: each filler empties its combo or
 * list, adds the entries and then makes a selection, because a selection needs its entry in place.
 * AddToSymbol builds the look-ahead rows without showing them; RollInTheList later finds a typed
 * text among those rows and decides on visibility. Some fillers run inside refdata::Handled under
 * a fixed name, while AddMostActiveProduct, AddQueryProduct and FillGroupCombo have no such
 * wrapper. The rest adds trades to a totals row and changes window state, restoring the row
 * position or the geometry it disturbed.
 */
#include "shell/lists/RefDataLists.h"

#include <QLabel>
#include <QLineEdit>

#include "core/forms/KeyState.h"
#include "core/forms/VbControls.h"
#include "core/refdata/Report.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/MemTable.h"

namespace mdlEnum {

void SetFocusCues(QWidget* window, bool show) {
    if (window == nullptr) {
        return;
    }
    // The styles draw focus rectangles once the keyboard has moved the focus in the window.
    window->setAttribute(Qt::WA_KeyboardFocusChange, show);
    // Setting the attribute does not repaint by itself, so a repaint is scheduled here.
    window->update();
}

bool IsTabKeyDown() {
    return forms::KeyState::IsTabKeyDown();
}

bool IsShiftKeyDown() {
    return forms::KeyState::IsShiftKeyDown();
}

}  // namespace mdlEnum

namespace mdlGenericCodes {

using refdata::Handled;

void AddToSymbol(const QString& marketKey, const QLineEdit& symbolBox, widgets::LookAheadList& list,
                 const QComboBox& productCombo, int16_t typedLength) {
    Handled(QStringLiteral("frmGenericCodes.AddToSymbol"), [&] {
        LookAheadFill fill =
            SymbolLookAhead(marketKey, symbolBox.text(), productCombo.currentText(), typedLength);
        // An unknown market key leaves before Clear, so the rows already in the list stay.
        if (!fill.knownKey) {
            return;
        }
        list.Clear();
        if (fill.hide) {
            list.setVisible(false);
            return;
        }
        if (fill.boardColumn) {
            list.setColumns(2, 0, 0);  // the board code stays in a column of no width
        }
        std::vector<widgets::LookAheadModel::Row> rows;
        rows.reserve(fill.items.size());
        // The fill is local to this call, so its strings can be moved into the rows; the loop
        // variable must stay non-const for that.
        for (LookAheadItem& item : fill.items) {
            rows.emplace_back(std::move(item.text), std::move(item.subItem));
        }
        list.setItems(std::move(rows));
        // List items count from 1, so this is the first row; the count test covers a fill that
        // asks for a selection but found no items.
        if (fill.selectFirst && list.ListCount() > 0) {
            list.Select(1);
        }
    });
}

void RollInTheList(const QString& typedText, widgets::LookAheadList& list,
                   const QString& boardCode) {
    Handled(QStringLiteral("frmGenericCodes.RollInTheList"), [&] {
        const QString typed = vb::Trim(typedText);
        // Hidden before the checks, so every early return below leaves the list hidden.
        list.setVisible(false);
        if (typed.isEmpty()) {
            return;
        }
        const int item = list.FindItem(typed);
        if (item == 0) {
            return;
        }
        // The board is compared with the first match alone. With ALPHA on NR and ALPINE on SP,
        // "ALPI" for board "nr" finds ALPINE and the list stays hidden.
        if (!boardCode.isEmpty() && boardCode.toLower() != list.SubItemText(item).toLower()) {
            return;
        }
        list.Select(item);
        list.EnsureVisible(item);
        list.setVisible(true);
    });
}

namespace {

void Fill(forms::VbComboBox& combo, const ComboFill& fill) {
    combo.Clear();
    for (const QString& entry : fill.entries) {
        combo.AddItem(entry);
    }
    if (fill.select) {
        // The entries must already be in: a drop-down list raises an error for a text it lacks.
        combo.setText(fill.selected);
    }
}

}  // namespace

void AddExch(forms::VbComboBox& exchangeCombo) {
    Handled(QStringLiteral("frmGenericCodes.AddExch"), [&] {
        exchangeCombo.Clear();
        for (const QString& entry : ExchangeChoices().entries) {
            exchangeCombo.AddItem(entry);
        }
        // With no market enabled there is nothing to select, and the combo stays empty.
        if (exchangeCombo.ListCount() > 0) {
            exchangeCombo.setListIndex(0);
        }
    });
}

void AddProduct(forms::VbComboBox& productCombo, const QComboBox& exchangeCombo) {
    Handled(QStringLiteral("mdlGenericCodes.AddProduct"),
            [&] { Fill(productCombo, ProductChoices(exchangeCombo.currentText())); });
}

// An error from selecting a missing entry reaches the caller from here, unlike in AddProduct.
void AddMostActiveProduct(forms::VbComboBox& productCombo, const QComboBox& exchangeCombo) {
    Fill(productCombo, MostActiveProductChoices(exchangeCombo.currentText()));
}

void AddQueryProduct(forms::VbComboBox& productCombo, const QComboBox& exchangeCombo) {
    ComboFill fill = QueryProductChoices(exchangeCombo.currentText());
    // The books empty their exchange box on the way out at log-off: a selection the list then
    // lacks is not made, where a drop-down list would raise error 383 for it.
    if (fill.select && productCombo.isDropDownList() &&
        !fill.entries.contains(fill.selected, Qt::CaseInsensitive)) {
        fill.select = false;
    }
    Fill(productCombo, fill);
}

void RemoveEquityProduct(const forms::VbComboBox& exchangeCombo, forms::VbComboBox& product) {
    if (exchangeCombo.List(0) == u"NSE") {
        QStringList entries;
        for (int i = 0; i < product.ListCount(); ++i) {
            entries << product.List(i);
        }
        // The entries are rebuilt from one blank-separated text, so a product code must not
        // contain a blank itself. "EQUITY FUTIDX OPTIDX" comes back as FUTIDX and OPTIDX.
        const QString joined = vb::Trim(entries.join(u' '));
        product.Clear();
        for (const QString& word : vb::Split(joined, QStringLiteral(" "))) {
            if (word != u"EQUITY") {
                product.AddItem(word);
            }
        }
    }
    // Runs for other exchanges too, so the first product gets selected even when nothing was
    // removed.
    if (product.ListCount() > 0) {
        product.setListIndex(0);
    }
}

void FillGroupCombo(const GroupBox& box, const QStringList& groupList, int groupRecordCount) {
    forms::VbComboBox& combo = box.combo;
    QLabel& label = box.caption;
    // Emptied and hidden first, so a record count of zero leaves no old group behind.
    combo.Clear();
    combo.setVisible(false);
    label.setVisible(false);
    if (groupRecordCount <= 0) {
        return;
    }
    for (const QString& entry : groupList) {
        // Blank entries are passed over before the search for the bar, which would otherwise raise
        // an error for them.
        if (vb::Trim(entry).isEmpty()) {
            continue;
        }
        const qsizetype bar = entry.indexOf(u'|');
        if (bar < 0) {
            err::Raise(err::kInvalidCall);  // the group name is the text before its "|"
        }
        // For "G1|1" the bar is at 2, so the two characters "G1" become the entry.
        combo.AddItem(entry.left(bar));
    }
    if (combo.ListCount() > 0) {
        combo.setListIndex(0);
    }
    // A single group is still selected above, but it offers no choice and so stays hidden.
    if (combo.ListCount() >= 2) {
        combo.setVisible(true);
        label.setVisible(true);
    }
}

void AddToTradeTotals(grid::MemTable& totals, const TradeTotalsRec& trade) {
    try {
        // Locating moves the current row, so both normal exits go back to this bookmark.
        const grid::MemTable::Bookmark position = totals.bookmark();
        if (!totals.locate(QStringLiteral("ExchProd"), trade.Key)) {
            totals.gotoBookmark(position);
            return;
        }
        const auto value = [&](const char* field) {
            return vb::Val(totals.fieldByName(QLatin1String(field)).toString());
        };
        // Fifteen digits keep large totals out of exponent form: 1234567 stays "1234567", where
        // six digits would give "1.23457e+06".
        const auto number = [](double v) { return QString::number(v, 'g', 15); };
        totals.edit();
        totals.setFieldByName(QStringLiteral("TBQty"), number(value("TBQty") + trade.BuyQty));
        totals.setFieldByName(QStringLiteral("TSQty"), number(value("TSQty") + trade.SellQty));
        // Currency futures in four decimals, everything else in two.
        const int16_t flag =
            totals.fieldByName(QStringLiteral("Prod")).toString() == u"FUTCUR" ? 1 : 2;
        // Net is added with its sign, so a sell lowers it. A stored 1.5 plus 100.123456 becomes
        // "101.6235" for FUTCUR, and 20.0051 becomes "20.01" elsewhere.
        const std::pair<const char*, double> amounts[] = {{"TBVal", trade.BuyValue},
                                                          {"TSVal", trade.SellValue},
                                                          {"Net", trade.Net},
                                                          {"TT", trade.TurnOver}};
        for (const auto& [field, add] : amounts) {
            totals.setFieldByName(QLatin1String(field),
                                  FormatPrice(number(value(field) + add), flag));
        }
        totals.post();
        totals.gotoBookmark(position);
    } catch (...) {
        refdata::ShowMessage(QStringLiteral("1 ") + err::FromCurrentException().description);
    }
}

void SetTopMost(QWidget& window, int16_t& flag) {
    // Both must be read before the flag changes, since that change hides the window.
    const QRect geometry = window.geometry();
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, flag != 0);
    // Changing the flags hides the window; it keeps its place and size.
    window.setGeometry(geometry);
    if (visible) {
        window.show();
    }
    // The flag now reports success, not the state: it is 1 even after leaving the topmost band, so
    // callers set it again before each call.
    flag = 1;
}

}  // namespace mdlGenericCodes
