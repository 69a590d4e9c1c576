/*
 * Lets the user choose which columns a market watch shows. Load opens the table and PrepareData
 * fills it with one unticked row per offered name; UpdateGrid then copies the visible state of the
 * watch's quote grid into the ticks. Clicks and the space bar change only this window's table, and
 * cmdApply_Click carries the ticks back to a quote grid. Rows and quote grid columns are matched
 * by header text alone, so the offered names must equal the headers letter for letter.
 */
#include "watch/frmMWConfig.h"

#include <QPushButton>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/WindowRegistration.h"
#include "watch/frmMW.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace pelkui_watch {

void RegisterFrmMWConfig() {
    modules::RegisterWindow<frmMWConfig>(QStringLiteral("frmMWConfig"));
}

}  // namespace pelkui_watch

namespace {

// The stored markers (a ticked and an empty box) and what the grid shows for them.
const QString kTicked = QStringLiteral("\u00FE");
// A plain letter, not a blank: toggle refuses a row whose marker is empty text, so an unticked row
// still needs one.
const QString kEmpty = QStringLiteral("q");
const QString kTickedBox = QStringLiteral("\u2611");
const QString kEmptyBox = QStringLiteral("\u2610");
// Unscaled size; Load multiplies it by the screen ratio.
constexpr double kListPoints = 9;  // the column names, on the design screen

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

}  // namespace

// Builds the controls at their design size in twips. The table gets its fields here but is opened
// and filled in Load, so there are no rows to read before that.
frmMWConfig::frmMWConfig() : forms::VbForm(QStringLiteral("frmMWConfig")) {
    setCaption(QStringLiteral("Column Customization"));
    setHideOnClose(true);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdthis"));
    grid_->setSpareWidthShared(true);
    grid_->setGeometry(Px(60), Px(60), Px(3300), Px(4700));
    grid::GridColumn index;
    index.name = QStringLiteral("Index");
    index.fieldName = QStringLiteral("Index");
    index.caption = QStringLiteral("List Of Columns");
    index.width = Px(2400);
    // Giving the column a font of its own is what lets Load find and scale it.
    index.font = QFont(QStringLiteral("Arial"));
    index.font->setPointSizeF(kListPoints);
    grid_->addColumn(index);
    grid::GridColumn select;
    select.name = QStringLiteral("Select");
    // The column is named Select but draws the Box field: the grid shows the box character while
    // the marker in the Select field stays out of sight.
    select.fieldName = QStringLiteral("Box");
    select.caption = QString();
    select.width = Px(600);
    select.alignment = Qt::AlignCenter;
    grid_->addColumn(select);
    auto& t = grid_->table();
    t.addField(QStringLiteral("Index"), grid::FieldKind::Text, 50);
    t.addField(QStringLiteral("Select"), grid::FieldKind::Text, 1);
    t.addField(QStringLiteral("Box"), grid::FieldKind::Text, 1);
    // OnClick carries no coordinates, so moves and button releases keep the last pointer position
    // for it.
    grid_->events.OnMouseMove = [this](int, int, int x, int y) { pointer_ = QPoint(x, y); };
    grid_->events.OnMouseUp = [this](int, int, int x, int y) { pointer_ = QPoint(x, y); };
    grid_->events.OnClick = [this] {
        err::Guard(QStringLiteral("frmMWConfig.grdThis_OnClick"), [this] {
            const int row = grid_->rowAt(pointer_);
            // The column is looked up one pixel up and left of the pointer, the row at the pointer
            // itself: at (200, 40) the row comes from (200, 40) and the column from (199, 39).
            const int column = grid_->columnAt(pointer_ - QPoint(1, 1));
            // The tick column is known by its missing caption. Clicks on the names, or outside the
            // rows and columns, change nothing; giving the tick column a caption would stop clicks
            // from ticking.
            if (row < 0 || column < 0 || !grid_->column(column).caption.isEmpty()) {
                return;
            }
            toggle(row);
        });
    };
    grid_->events.OnKeyDown = [this](int16_t& key, int16_t) {
        err::Guard(QStringLiteral("frmMWConfig.grdthis_OnKeyDown"), [&] {
            // Space toggles the focused row; toggle checks the range, so having no focused row is
            // harmless.
            if (key == 32) {
                toggle(grid_->focusedRow());
            }
        });
    };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        // Esc goes straight to unloadForm and not through cmdApply_Click, where ticks reach the
        // watch.
        if (key == 27) {
            unloadForm();
        }
    };
    apply_ = new QPushButton(QStringLiteral("Apply Now"), this);
    apply_->setObjectName(QStringLiteral("cmdApply"));
    apply_->setGeometry(Px(1140), Px(4860), Px(1200), Px(380));
    connect(apply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    setFixedSize(Px(3420), Px(5340));
}

// List order is row order. Ulvan gets the 9 common names and 22 more, 31 in all; the other
// editions get Series and Ratings, the 9 common and 20 more, also 31, and Mbrtl adds 5 for 36.
// Signs such as the star in "NetChange*" are part of the name to be matched.
QStringList frmMWConfig::OfferedColumns(int32_t edition) {
    const QStringList common = {"BuyPrice", "BuyQty",     "SellPrice", "SellQty",        "LTP",
                                "LTQ",      "NetChange*", "Volume",    "LastUpdatedTime"};
    if (edition == Edition::Ulvan) {
        return common + QStringList{"Open",
                                    "High",
                                    "Low",
                                    "PCP",
                                    "%Change",
                                    "WAP",
                                    "TotalBuyQty",
                                    "TotalSellQty",
                                    "NoOfTrades",
                                    "TradedValue",
                                    "TotalTradeValue",
                                    "LastTradedTime",
                                    "Unique Symbol",
                                    "Expiry Date",
                                    "Close",
                                    "ScripGroup",
                                    "Board",
                                    "Symbol Status",
                                    "MarketPE",
                                    "BuyVWAP",
                                    "SellVWAP",
                                    "Sector ID"};
    }
    QStringList list = QStringList{"Series", "Ratings"} + common +
                       QStringList{"Open",
                                   "High",
                                   "Low",
                                   "ULTP",
                                   "PCP",
                                   "%Change",
                                   "CPAction",
                                   "WAP",
                                   "OI",
                                   "TotalBuyQty",
                                   "TotalSellQty",
                                   "NoOfTrades",
                                   "TradedValue",
                                   "TotalTradeValue",
                                   "LowOI",
                                   "HighOI",
                                   "LastTradedTime",
                                   "Unique Symbol",
                                   "Expiry Date",
                                   "Close"};
    if (edition == Edition::Mbrtl) {
        list << "Sector"
             << "Board"
             << "Symbol Status"
             << "ForeignBuy"
             << "ForeignSell";
    }
    return list;
}

void frmMWConfig::Load() {
    err::Guard(QStringLiteral("frmMWConfig.Form_Load"), [this] {
        grid_->table().open();
        // Its place, then scaled with its controls, and whole on any screen.
        Move(11000, 6000);
        forms::ScaleFormToScreen(*this);
        // Runs after the scaling, since that changes the size that has to fit.
        forms::KeepOnScreen(*this);
        // The list's own font follows the window's other text.
        grid::GridColumn names = grid_->column(0);
        // The column is changed in a copy and handed back with setColumn. The size is worked out
        // from the constant, not from the current font, so loading again does not scale it twice:
        // ratios 1.5 and 1.25 give 9 * 1.25 = 11.25 points.
        if (names.font) {
            names.font->setPointSizeF(kListPoints *
                                      std::min(forms::ScaleRatioX(), forms::ScaleRatioY()));
            grid_->setColumn(0, names);
        }
        PrepareData();
    });
}

// Starts the list afresh, so earlier ticks are lost; UpdateGrid has to run afterwards to show a
// watch's state.
void frmMWConfig::PrepareData() {
    err::Guard(QStringLiteral("frmMWConfig.PrepareData"), [this] {
        auto& t = grid_->table();
        // Lives to the end of the lambda, so it spans the clearing, the appends and the move to
        // the first row.
        const grid::MemTable::UpdateGuard batch(t);
        t.clearRows();
        for (const QString& name : OfferedColumns(session::Session().Edition)) {
            t.append();
            t.setFieldByName(QStringLiteral("Index"), name.trimmed());
            t.setFieldByName(QStringLiteral("Select"), kEmpty);
            t.setFieldByName(QStringLiteral("Box"), kEmptyBox);
            t.post();
        }
        t.first();
    });
}

int frmMWConfig::rowCount() const {
    return grid_->table().recordCount();
}

QString frmMWConfig::rowName(int row) const {
    const auto& t = grid_->table();
    return t.value(row, t.fieldIndex(QStringLiteral("Index"))).toString().trimmed();
}

// Only the exact ticked marker counts; other text reads as unticked.
bool frmMWConfig::ticked(int row) const {
    const auto& t = grid_->table();
    return t.value(row, t.fieldIndex(QStringLiteral("Select"))).toString() == kTicked;
}

// Writes marker and box character together: ticked reads the one and the user sees the other, so
// changing a single field would make them disagree.
void frmMWConfig::setTick(int row, bool on) {
    auto& t = grid_->table();
    t.setValue(row, t.fieldIndex(QStringLiteral("Select")), on ? kTicked : kEmpty);
    t.setValue(row, t.fieldIndex(QStringLiteral("Box")), on ? kTickedBox : kEmptyBox);
}

void frmMWConfig::toggle(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const auto& t = grid_->table();
    if (t.value(row, t.fieldIndex(QStringLiteral("Select"))).toString().isEmpty()) {
        return;
    }
    setTick(row, !ticked(row));
}

// Loads first, because the ticks need the rows that Load creates. Headers that are not in the
// offered list are passed over.
void frmMWConfig::UpdateGrid(frmMW& watch) {
    ensureLoaded();
    // A QPointer turns null when the watch is destroyed, which cmdApply_Click tests for before
    // using it.
    target_ = &watch;
    err::Guard(QStringLiteral("frmMWConfig.UpdateGrid"), [&] {
        controls::IQuoteGrid& g = watch.grdMW();
        for (int i = 0; i < g.ColCount(); ++i) {
            const QString header = g.GetColHeader(i);
            for (int r = 0; r < rowCount(); ++r) {
                if (rowName(r) == header) {
                    setTick(r, g.IsColumnVisible(header));
                    break;
                }
            }
        }
        grid_->table().first();
    });
}

void frmMWConfig::cmdApply_Click() {
    err::Guard(QStringLiteral("frmMWConfig.cmdApply_Click"), [this] {
        // The focused watch, which is the one the window was opened for.
        frmMW* watch = frmMW::Window(frmMW::FocusedWatch());
        // With no focused watch, the one last given to UpdateGrid is used. If that is gone too,
        // the window stays open and nothing is applied.
        if (watch == nullptr) {
            watch = target_.data();
        }
        if (watch == nullptr) {
            return;
        }
        controls::IQuoteGrid& g = watch->grdMW();
        for (int r = 0; r < rowCount(); ++r) {
            const QString name = rowName(r);
            if (ticked(r)) {
                // A column already visible is left alone, while HideColumn below is called for
                // every unticked row without asking first.
                if (!g.IsColumnVisible(name)) {
                    g.ShowColumn(name);
                }
            } else {
                g.HideColumn(name);
            }
        }
        Hide();
    });
}
