// The investor trade book split by side: buys in grdThis, every other side in grdThis1, and the
// hidden print grid grdThis2 (which also takes every trade in edition 4). The three grids keep
// their columns alike; the export writes both visible grids into one file.

#include <QHBoxLayout>

#include "shell/notification/QueryRows.h"

#include "books/InvestorIdBox.h"
#include "books/frmInvestorTradeBook.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/Items.h"
#include "widgets/grid/GridCsvExport.h"
#include "widgets/print/ReportArea.h"

using session::Edition;

namespace books {

frmInvestorTradeBook_Split::frmInvestorTradeBook_Split()
    : InvestorTradeBookBase(QStringLiteral("frmInvestorTradeBook_Split"), true) {
    // The designed width: both grids side by side (Form_Position keeps it).
    resize(forms::Twips::toPx(14055), forms::Twips::toPx(4185));
    auto* layout = new QHBoxLayout(gridArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const char* const names[] = {"grdThis", "grdThis1", "grdThis2"};
    for (int i = 0; i < 3; ++i) {
        grids_[i] = new grid::DataGrid(gridArea_);
        grids_[i]->setObjectName(QLatin1String(names[i]));
        if (i < 2) {
            layout->addWidget(grids_[i], 1);
        } else {
            grids_[i]->hide();  // the print grid is never shown
        }
    }
    for (int i = 0; i < 3; ++i) {
        grid::DataGrid& g = *grids_[i];
        const QString prefix = QStringLiteral("frmInvestorTradeBook_Split.") +
                               QLatin1String(names[i]) + QLatin1Char('_');
        g.events.GotFocus = [this, &g] { cmdExport_->setEnabled(g.table().recordCount() > 0); };
        g.events.OnChangeNode = [this, &g, i](int, int) {
            if (!cmdrefresh_->isEnabled()) {
                return;
            }
            const bool rows = g.table().recordCount() > 0;
            cmdExport_->setEnabled(rows);
            if (i != 1) {
                cmd_print_->setEnabled(rows);
            }
        };
        g.events.OnKeyPress = [this, i, prefix](int16_t& key) {
            err::Guard(prefix + QStringLiteral("OnKeyPress"), [&] { GridKeyPress(i, key); });
        };
        g.events.OnColumnHidden = [this, i](int column) { Mirror(i, column, false); };
        g.events.OnColumnShown = [this, i](int column) { Mirror(i, column, true); };
    }
    grids_[2]->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("SERVER TRADE BOOK"),
                                    QStringLiteral("Investor ID :") + PrintInvestor(),
                                    mdlMain::PrintDateTimeLine());
    };
    Initialise();
}

QString frmInvestorTradeBook_Split::CaptionWordOf(int edition) const {
    return edition == Edition::Mbrtl   ? QStringLiteral("Execution ")
           : edition == Edition::Ulvan ? QStringLiteral("Server Trade Book ")
                                       : QStringLiteral("Trade Book ");
}

void frmInvestorTradeBook_Split::CallResponse(const notification::TradeQueryItem& row) {
    err::Guard(QStringLiteral("frmInvestorTradeBook_Split.CallResponse"), [&] {
        const notification::TradeQueryItem* item = &row;
        ensureLoaded();
        const bool buy = CountTrade(*item);
        if (g_ShowTotals()) {
            FillTotals(false);
        }
        RandomAddRowsToGridDataSet(buy ? *grids_[0] : *grids_[1], *item);
        if (edition_ == 4) {
            RandomAddRowsToGridDataSet(*grids_[2], *item);
        }
        cmdExport_->setEnabled(true);
        SetPrintEnabled();
    });
}

void frmInvestorTradeBook_Split::BeforeUnLoad() {
    ResetCommon();
    if (edtInvestorID_->isEnabled()) {
        edtInvestorID_->setText(QString());
    }
}

void frmInvestorTradeBook_Split::cmdExport_Click() {
    err::GuardSilent(QStringLiteral("frmInvestorTradeBook_Split.cmdExport_Click"),
                     [&] { grid::GridCsvExport(*grids_[0], *grids_[1]); });
}

void frmInvestorTradeBook_Split::cmd_print_Click() {
    err::Guard(QStringLiteral("frmInvestorTradeBook_Split.cmd_print_Click"), [&] {
        mdlGenericCodes::SetupPrintGrid(*grids_[0], *grids_[1], *grids_[2]);
        mdlMain::ShowGridPrintPreview(*grids_[2]);
    });
}

void frmInvestorTradeBook_Split::Mirror(int source, int column, bool visible) {
    // The program's own changes raise no column events, so the mirrored change does not echo.
    static const int kOthers[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    const QString name = grids_[source]->column(column).name;
    const int position = grids_[source]->visualIndex(column);
    for (const int other : kOthers[source]) {
        grid::DataGrid& g = *grids_[other];
        const int c = g.columnByName(name);
        if (c < 0) {
            continue;
        }
        g.setColumnVisible(c, visible);
        if (visible) {
            g.moveColumn(c, position);
        }
    }
}

void frmInvestorTradeBook_Split::CloseByKey() {
    forms::FormBase* totals = modules::FormNamed(QStringLiteral("frmTotal"));
    if (totals != nullptr) {
        totals->Hide();
    }
    cmd_print_->setEnabled(false);
    unloadForm(forms::UnloadMode::Code);
    BeforeUnLoad();
    Hide();
    if (totals != nullptr) {
        totals->Hide();
    }
}

void frmInvestorTradeBook_Split::GridKeyPress(int index, int16_t& key) {
    if (key == 'T' || key == 't') {
        g_ShowTotals() = true;
        FillTotals(true);
        ShowTotalsWindow(
            edition_ == 3 ? QStringLiteral("Execution Summary") : QStringLiteral("Trade Summary"),
            index != 1);
    } else if (key == 13) {
        if (index == 2 || edition_ != 4) {
            cmdExport_Click();
        }
    } else if (key == 27 && cmdrefresh_->isEnabled()) {
        CloseByKey();
    }
}

void frmInvestorTradeBook_Split::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 'T' || keyAscii == 't') {
        g_ShowTotals() = true;
        forms::FormBase* totals = modules::FormNamed(QStringLiteral("frmTotal"));
        const bool wasHidden = totals != nullptr && !totals->Visible();
        FillTotals(true);
        ShowTotalsWindow(
            edition_ == 3 ? QStringLiteral("Execution Summary") : QStringLiteral("Trade Summary"),
            true);
        if (wasHidden && focusWidget() == edtInvestorID_) {
            keyAscii = 0;
        }
    }
    if (keyAscii == 27 && cmdrefresh_->isEnabled()) {
        BeforeUnLoad();
        if (forms::FormBase* totals = modules::FormNamed(QStringLiteral("frmTotal"))) {
            totals->Hide();
        }
        cmd_print_->setEnabled(false);
        Hide();
        blIsShown = false;
    }
}

void RegisterFrmInvestorTradeBook_Split() {
    modules::RegisterWindow<frmInvestorTradeBook_Split>(
        QStringLiteral("frmInvestorTradeBook_Split"))
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmInvestorTradeBook_Split::QueryWaitEnded)
        .workspace(menus::mniInvestorTradeBook, modules::Placement::Single);
}

}  // namespace books
