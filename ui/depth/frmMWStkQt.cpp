#include "depth/frmMWStkQt.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

#include <algorithm>

#include "core/forms/FormRegistry.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

namespace P = mdlMainGenericCode::Procedures;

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

const bool kRegistered = [] {
    forms::FormRegistry::RegisterFactory(QStringLiteral("frmMWStkQt"), []() -> forms::FormBase* {
        if (frmMWStkQt* w = FirstOpen()) {
            return w;
        }
        QString board;
        return frmMWStkQt::GETSYMBOLCODE(QString(), QString(), QString(), QString(), QString(),
                                         board);
    });
    P::Register(QStringLiteral("frmMWStkQt.GETSYMBOLCODE"), [](const QVariantList& a) {
        QString board = a.value(6).toString();
        frmStkQt* w = frmMWStkQt::GETSYMBOLCODE(a.value(0).toString(), a.value(1).toString(),
                                                a.value(3).toString(), a.value(4).toString(),
                                                a.value(5).toString(), board);
        return QVariant(w != nullptr ? w->slot() : -1);
    });
    return true;
}();

}  // namespace

frmMWStkQt::frmMWStkQt() : frmStkQt(QStringLiteral("frmMWStkQt")) {
    grid_ = findChild<QWidget*>(QStringLiteral("grdThis"));
    detail_ = findChild<QWidget*>(QStringLiteral("fraDetailSection"));
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    // A screen too narrow for the two side by side keeps the statistics below the ladder.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool fits =
        screen == nullptr || screen->availableGeometry().width() >= 2 * frmStkQt::WidthPx() + 40;
    if (grid_ == nullptr || detail_ == nullptr || column == nullptr || !fits) {
        grid_ = detail_ = nullptr;
        return;
    }
    // The ladder and the statistics side by side, at the head of the window's column.
    column->removeWidget(grid_);
    column->removeWidget(detail_);
    auto* row = new QHBoxLayout();
    row->setSpacing(2);
    // The statistics keep the ladder's width; the ladder takes the rest.
    detail_->setFixedWidth(frmStkQt::WidthPx() - 6);
    row->addWidget(grid_, 1, Qt::AlignTop);
    row->addWidget(detail_, 0, Qt::AlignTop);
    column->insertLayout(0, row, 1);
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
    // Beside the ladder the statistics add only what they stand taller than it.
    if (detail_ == nullptr || grid_ == nullptr) {
        return frmStkQt::DetailBelowPx();
    }
    return std::max(0, detail_->maximumHeight() - grid_->minimumHeight());
}
