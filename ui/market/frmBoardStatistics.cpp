/*
 * Lays out a fixed grid of one heading row and eight market board rows in a workspace window. The
 * constructor creates the widgets, Load has SetupGrid write headings, names and codes and then
 * fits the window to the rows, and Activate refreshes the hidden workspace label. The figures are
 * not written here: other code reaches the grid through grdBoardStatistics.
 */
#include "market/frmBoardStatistics.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/grid/FlexGrid.h"

using session::Edition;

namespace pelkui_market {

void RegisterFrmBoardStatistics() {
    modules::RegisterWindow<frmBoardStatistics>(QStringLiteral("frmBoardStatistics"))
        .workspace(menus::mniBoardStatistics, modules::Placement::Single);
}

}  // namespace pelkui_market

namespace {

struct Board {
    const char* name;
    const char* code;
};
// The order is the row order: entry i fills grid row i + 1. SetupGrid hides Norrent and Default by
// row number, so moving an entry means changing those numbers too.
constexpr Board kBoards[8] = {{"Normal", "NR"},  {"Norrent", "DR"}, {"Default", "DF"},
                              {"Spot", "SP"},    {"OddLot", "OD"},  {"Bulk", "BK"},
                              {"Auction", "AU"}, {"Foreign", "FR"}};

}  // namespace

frmBoardStatistics::frmBoardStatistics() : VbForm(QStringLiteral("frmBoardStatistics")) {
    setMdiChild(true);
    setHideOnClose(true);
    setCaption(QStringLiteral("Board Statistics"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new grid::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("grdBoardStatistics"));
    layout->addWidget(grid_);
    lblWSIndex_ = new QLabel(this);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();
    grid_->events.KeyPress = [this](int16_t& key) {
        // 27 is Esc. The key is passed by reference and zeroed, so code reading it afterwards
        // finds no key.
        if (key == 27) {
            key = 0;
            Hide();
        }
    };
}

void frmBoardStatistics::SetupGrid() {
    grid_->setRows(9);
    grid_->setCols(5);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    // The turnover column is wider than the old 1500 twips, which cut a day's turnover.
    const int widths[5] = {1000, 0, 1300, 2100, 0};
    // A width of 0 hides Total Trades and ID, yet both columns still hold text.
    for (int col = 0; col < 5; ++col) {
        grid_->setColWidth(col, widths[col]);
    }
    const char* const headers[5] = {"", "Total Trades", "Total Volume", "Total TurnOver", "ID"};
    for (int col = 0; col < 5; ++col) {
        grid_->setTextMatrix(0, col, QString::fromLatin1(headers[col]));
    }
    // Row 0 holds the headings, hence row - 1: row 1 is Normal with NR in column 4, row 8 is
    // Foreign with FR.
    for (int row = 1; row <= 8; ++row) {
        grid_->setTextMatrix(row, 0, QString::fromLatin1(kBoards[row - 1].name));
        grid_->setTextMatrix(row, 4, QString::fromLatin1(kBoards[row - 1].code));
    }
    if (session::IsEdition(Edition::Ulvan)) {
        // Height 0 hides the rows without renumbering the boards below them.
        grid_->setRowHeight(2, 0);
        grid_->setRowHeight(3, 0);
    }
}

void frmBoardStatistics::Load() {
    err::Guard(QStringLiteral("frmBoardStatistics.Form_Load"), [&] {
        SetupGrid();
        int height = 0;
        for (int row = 0; row < grid_->Rows(); ++row) {
            height += grid_->RowHeight(row);
        }
        // The sum repeats the visible widths of SetupGrid plus a margin, 4550 in all; change both
        // together.
        Move(Left(), Top(), 1000 + 1300 + 2100 + 150, height + 120);
        forms::ScaleFormToScreen(*this);
        // The rows follow the scaled text, not the grid's own row grown with the screen; the
        // window holds them all.
        const int row = grid_->fontMetrics().height() + 6;
        int shown = 0;
        for (int r = 0; r < grid_->Rows(); ++r) {
            // Rows hidden by SetupGrid must stay hidden and uncounted: with two hidden, 7 rows of
            // 20 pixels give 140.
            if (grid_->rowHeight(r) > 0) {
                // The qualified call goes past the grid's own setRowHeight, because this height is
                // already in pixels.
                grid_->QTableView::setRowHeight(r, row);
                shown += row;
            }
        }
        resize(width(), shown + 2 * grid_->frameWidth() + 2);
    });
}

void frmBoardStatistics::Activate() {
    lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    if (session::IsEdition(Edition::Mbrtl)) {
        grid_->setStyleSheet(QStringLiteral("background: rgb(255, 202, 228);"));
    }
}
