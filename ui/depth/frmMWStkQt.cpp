#include "depth/frmMWStkQt.h"

#include <QBoxLayout>
#include <QFrame>
#include <QMdiArea>
#include <QTabBar>
#include <QVariant>

#include <algorithm>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/grid/DataGrid.h"

namespace {

// The sub-window's borders and a little room beside them.
constexpr int kFramePx = 16;

frmStkQt& Make(int instance) {
    return forms::FormRegistry::Instance<frmMWStkQt>(instance);
}

frmMWStkQt* FirstOpen() {
    for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
        if (auto* w = dynamic_cast<frmMWStkQt*>(frmStkQt::Window(i))) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

namespace pelkui_depth {

void RegisterFrmMWStkQt() {
    modules::RegisterWindow<frmMWStkQt>(QStringLiteral("frmMWStkQt"), []() -> forms::FormBase* {
        if (frmMWStkQt* w = FirstOpen()) {
            return w;
        }
        QString board;
        return frmMWStkQt::GETSYMBOLCODE(QString(), QString(), QString(), QString(), QString(),
                                         board);
    }).workspace();
}

}  // namespace pelkui_depth

frmMWStkQt::frmMWStkQt() : frmStkQt(QStringLiteral("frmMWStkQt")) {}

void frmMWStkQt::Load() {
    frmStkQt::Load();
    // Laid out once the window is scaled: whether the two fit side by side depends on it.
    QWidget* grid = &grdThis();
    QWidget* detail = &fraDetailSection();
    QWidget* select = &fraSymbolSelec();
    QWidget* tabs = &tabStkQt();
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    // A workspace too narrow for the two side by side keeps the statistics below the ladder.
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    const int room = area != nullptr && area->isVisible() ? area->contentsRect().width()
                                                          : forms::ScreenSize().width();
    if (column == nullptr || room < 2 * frmStkQt::WidthPx() + kFramePx) {
        return;
    }
    // The ladder with the symbol and tab strips under it, the statistics beside them: the two
    // columns stand about as high, so neither leaves a band empty under it.
    for (QWidget* w : {grid, detail, select, tabs}) {
        column->removeWidget(w);
    }
    auto* ladder = new QVBoxLayout();
    ladder->setSpacing(0);
    ladder->addWidget(grid, 1);
    ladder->addWidget(select);
    ladder->addWidget(tabs);
    auto* row = new QHBoxLayout();
    row->setSpacing(ScaledX(2));
    // The statistics keep the ladder's width.
    detail->setFixedWidth(frmStkQt::WidthPx() - ScaledX(6));
    row->addLayout(ladder, 1);
    row->addWidget(detail, 0, Qt::AlignTop);
    column->addLayout(row, 1);
    grid_ = grid;
    detail_ = detail;
}

frmStkQt* frmMWStkQt::GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                    const QString& exch, const QString& series,
                                    const QString& product, QString& board) {
    return frmStkQt::GETSYMBOLCODE(isymbol, iusymbol, 0, exch, series, product, board, &Make);
}

int frmMWStkQt::WidthPx() const {
    const int ladder = frmStkQt::WidthPx();
    return detail_ != nullptr && !detail_->isHidden() ? 2 * ladder : ladder;
}

int frmMWStkQt::DetailBelowPx() const {
    // Beside the ladder and its strips the statistics add only what they stand taller. The
    // strips' height counts the window's margins; the statistics stand under its top one.
    if (detail_ == nullptr || grid_ == nullptr) {
        return frmStkQt::DetailBelowPx();
    }
    const int top = layout()->contentsMargins().top();
    return std::max(0, frmStkQt::DetailBelowPx() + top - (grid_->minimumHeight() + StripsPx()));
}
