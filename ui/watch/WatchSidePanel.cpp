/*
 * Builds the field grid and the quick depth beside a watch and copies the watch's selected row
 * into them through the WatchSubGrids helpers. A quick depth refill is skipped while its source
 * texts and its table are unchanged. applyTheme records the themed text size, from which fitText
 * works down to what the panel has room for. An order's level is read back out of the quick
 * depth's cells, at the focused row or at the point pointerUp stored.
 */
#include "watch/WatchSidePanel.h"

#include "pelk/controls/quote_grid.h"
#include "shell/modules/ThemeCalls.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace watch {
namespace {

// Smaller than this the levels are not read: the panel scrolls them instead.
constexpr double kLeastPoints = 6.5;

}  // namespace

WatchSidePanel::WatchSidePanel(QWidget& window) {
    fields_ = CreateQuoteGrid(&window);
    if (fields_ != nullptr) {
        fields_->widget()->setObjectName(QStringLiteral("grdMW1"));
        DefineFieldGrid(*fields_);
    }
    depth_ = new grid::DataGrid(&window);
    depth_->setObjectName(QStringLiteral("grdThis"));
    // The selected row's levels change with its prices, many times a second.
    depth_->setOwnCellLoop(true);
    DefineQuickDepth(*depth_);
}

void WatchSidePanel::fill(controls::IQuoteGrid& watch) {
    if (fields_ == nullptr) {
        return;
    }
    // Names go in first: FillUpSubGrid looks each row up by its name and skips a name that has no
    // row.
    FillSubGridFieldNames(*fields_, mdlMainGenericCode::WatchFieldNames());
    FillUpSubGrid(*fields_, watch, mdlMainGenericCode::WatchFieldNames());
}

void WatchSidePanel::fillFieldNames() {
    if (fields_ != nullptr) {
        FillSubGridFieldNames(*fields_, mdlMainGenericCode::WatchFieldNames());
    }
}

void WatchSidePanel::fillQuickDepth(controls::IQuoteGrid& watch) {
    const bool rows = watch.RowCount() > 1;
    const auto f = [&](const char* name) {
        return rows ? watch.GetFieldbyName(QString::fromLatin1(name)) : QString();
    };
    DepthSource from{f("Symbol"), f("InSymbol"), f("DepthBuy"), f("DepthSell"),
                     depth_->table().version()};
    if (filledFrom_ == from) {
        depth_->table().first();  // as the fill leaves it
        return;
    }
    FillQuickDepth(*depth_, from.symbol, from.instrument, from.buy, from.sell);
    // Taken again because the fill writes to the table: the version read before it would not
    // describe the table as filled, and the next call could not match.
    from.version = depth_->table().version();
    filledFrom_ = std::move(from);
}

void WatchSidePanel::applyTheme(const QString& theme, double scale) {
    modules::SetScaledGridColours(*depth_, theme, scale);
    // fitText starts from this size rather than the view's current one, so text shrunk for a small
    // panel grows back when the panel does.
    themePoints_ = depth_->view()->font().pointSizeF();
    // Blue buys and red sells, as light or dark as the theme's background needs.
    const QColor background = depth_->appearance().background;
    for (const auto& [field, buy] : {std::pair{"BuyPrice", true}, std::pair{"BuyQty", true},
                                     std::pair{"SellPrice", false}, std::pair{"SellQty", false}}) {
        const int c = depth_->columnByField(QString::fromLatin1(field));
        if (c < 0) {
            continue;
        }
        grid::GridColumn column = depth_->column(c);
        const QColor readable = style::ReadableOn(QuickDepthSideColour(buy), background);
        if (column.textColour != std::optional<QColor>(readable)) {
            column.textColour = readable;
            depth_->setColumn(c, column);
        }
    }
    fitText();
}

void WatchSidePanel::fitText() {
    if (themePoints_ <= 0 || !depth_->isVisible()) {
        return;
    }
    QTableView& view = *depth_->view();
    // At least 1, so that a grid with no visible columns cannot cause a division by zero. A
    // viewport 240 wide and 100 high with four columns gives 60 by 20 pixels a cell.
    const int columns = std::max(1, static_cast<int>(depth_->visibleColumns().size()));
    const int column = view.viewport()->width() / columns;
    const int level = view.viewport()->height() / kQuickDepthLevels;
    QFont font = view.font();
    double points = themePoints_;
    // From 9 points the sizes 9, 8.5 and so on down to 7 are measured; when none fits, the loop
    // ends at 6.5 without measuring it.
    for (; points > kLeastPoints; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        // A cell keeps its margins around the text.
        if (metrics.horizontalAdvance(QStringLiteral("99999.99")) + 8 <= column &&
            metrics.height() + 4 <= level) {
            break;
        }
    }
    if (std::abs(view.font().pointSizeF() - points) > 0.01) {
        font.setPointSizeF(points);
        view.setFont(font);
    }
    // The rows the screen scaled share the panel's height.
    if (QHeaderView* rows = view.verticalHeader();
        level > 0 && rows->defaultSectionSize() > level) {
        rows->setDefaultSectionSize(level);
    }
}

WatchSidePanel::Level WatchSidePanel::focusedLevel() const {
    const DepthLevel l = LevelOf(*depth_, depth_->focusedRow());
    return {l.buyPrice, l.buyQty, l.sellPrice, l.sellQty};
}

std::optional<WatchSidePanel::Pick> WatchSidePanel::pickAtPointer() const {
    const int row = depth_->rowAt(pointer_);
    if (row < 0) {
        return std::nullopt;
    }
    const DepthLevel l = LevelOf(*depth_, row);
    const int column = depth_->columnAt(pointer_);
    const QString caption = column >= 0 ? depth_->column(column).caption : QString();
    // The side is told by caption, so these texts must match the ones DefineQuickDepth gives. A
    // click off the columns has an empty caption and counts as sell.
    const bool buySide = caption == QLatin1String("#Buy") ||
                         caption == QLatin1String("Buy Price") ||
                         caption == QLatin1String("Buy Qty");
    // The cumulative quantities cover every level down to the picked one: buy quantities of 100,
    // 50 and 25 give 175 on the third row.
    return Pick{{l.buyPrice, l.buyCumQty, l.sellPrice, l.sellCumQty}, buySide};
}

}  // namespace watch
