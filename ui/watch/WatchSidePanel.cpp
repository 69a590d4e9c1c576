#include "watch/WatchSidePanel.h"

#include "pelk/controls/quote_grid.h"
#include "shell/modules/ThemeCalls.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "widgets/grid/DataGrid.h"

namespace watch {

WatchSidePanel::WatchSidePanel(QWidget& window) {
    fields_ = CreateQuoteGrid(&window);
    if (fields_ != nullptr) {
        fields_->widget()->setObjectName(QStringLiteral("grdMW1"));
        DefineFieldGrid(*fields_);
    }
    depth_ = new grid::DataGrid(&window);
    depth_->setObjectName(QStringLiteral("grdThis"));
    DefineQuickDepth(*depth_);
}

void WatchSidePanel::fill(controls::IQuoteGrid& watch) {
    if (fields_ == nullptr) {
        return;
    }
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
    FillQuickDepth(*depth_, f("Symbol"), f("InSymbol"), f("DepthBuy"), f("DepthSell"));
}

void WatchSidePanel::applyTheme(const QString& theme, double scale) {
    modules::SetScaledGridColours(*depth_, theme, scale);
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
    const bool buySide = caption == QLatin1String("#Buy") ||
                         caption == QLatin1String("Buy Price") ||
                         caption == QLatin1String("Buy Qty");
    return Pick{{l.buyPrice, l.buyCumQty, l.sellPrice, l.sellCumQty}, buySide};
}

}  // namespace watch
