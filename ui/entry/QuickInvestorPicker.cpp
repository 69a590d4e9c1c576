#include "entry/QuickInvestorPicker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbKeys.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "entry/frmQOrderEntry.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "widgets/LookAheadList.h"

namespace {

bool InvestorMasterLoaded() {
    return startup::State().IsInvestorMasterLoaded;
}

QString Location(const char* procedure) {
    return QStringLiteral("frmQOrderEntry.") + QLatin1String(procedure);
}

}  // namespace

namespace entry {

QuickInvestorPicker::QuickInvestorPicker(frmQOrderEntry& ticket) : w_(ticket) {}

void QuickInvestorPicker::build() {
    w_.lstInvID_ = new widgets::LookAheadList(&w_);
    w_.lstInvID_->setObjectName(QStringLiteral("lstInvID"));
    // Like the symbol list, its own small window under the one-row ticket.
    w_.lstInvID_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    w_.lstInvID_->setAttribute(Qt::WA_ShowWithoutActivating);
    w_.lstInvID_->setColumns(1);
    w_.lstInvID_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w_.lstInvID_->hide();

    QObject::connect(w_.edtInvestorid_, &QLineEdit::textChanged, &w_, [this] { Typed(); });
    w_.onKeyPress(w_.edtInvestorid_, [this](int16_t& k) {
        err::Guard(Location("edtInvestorID_KeyPress"), [&] {
            if (k >= 'a' && k <= 'z') {
                k = static_cast<int16_t>(k - 'a' + 'A');
            }
            if (k == forms::vbKeyReturn) {
                k = 0;
                // A row reached with the arrows is taken, as Enter in the list takes it.
                if (invStepped_ && w_.lstInvID_->isVisible() && w_.lstInvID_->SelectedItem() > 0) {
                    Pick();
                    invPicked_ = true;
                    return;
                }
                if (w_.chkShortSell_->isVisible()) {
                    w_.chkShortSell_->setFocus();
                    return;
                }
                if (w_.cmd_Order_->isEnabled()) {
                    w_.cmd_Order_->setFocus();
                }
                w_.lstInvID_->hide();
                invPicked_ = true;
                return;
            }
            const bool kept =
                (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == forms::vbKeyBack;
            if (!kept) {
                k = 0;
            }
        });
    });
    w_.onKeyDown(w_.edtInvestorid_, [this](int16_t& k, int16_t) {
        err::Guard(Location("edtinvestorid_KeyDown"), [&] {
            if (k != forms::vbKeyDown && k != forms::vbKeyUp) {
                return;
            }
            if (k == forms::vbKeyDown) {
                invPicked_ = false;
                invListHide_ = false;
                invListIndex_ = 0;
            }
            w_.StepList(*w_.lstInvID_, k, invStepped_);
            k = 0;
        });
    });
    w_.onGotFocus(w_.edtInvestorid_, [this] {
        err::Guard(Location("edtinvestorid_GotFocus"), [&] {
            w_.lbltxtInvName_->clear();
            w_.lblInvestName_->clear();
            if (w_.edtInvestorid_->text() == QLatin1String("INVESTOR ID")) {
                w_.edtInvestorid_->clear();
            }
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            if (d.RetainOfficeId == 1 && d.RetainAccountCode == 0) {
                w_.edtInvestorid_->end(false);
            } else {
                w_.edtInvestorid_->selectAll();
            }
        });
    });
    w_.onLostFocus(w_.edtInvestorid_, [this] {
        if (invListHide_) {
            w_.lstInvID_->hide();
        }
    });
    w_.lstInvID_->events.Click = [this] { invPicked_ = true; };
    w_.lstInvID_->events.MouseDown = [this](int, int, int, int) {
        invPicked_ = true;
        invListHide_ = false;
        invListIndex_ = w_.lstInvID_->SelectedItem();
    };
    w_.lstInvID_->events.GotFocus = [this] {
        if (invListIndex_ > 0 && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
            w_.lstInvID_->Select(invListIndex_);
        }
    };
    w_.lstInvID_->events.DblClick = [this] { Pick(); };
    w_.lstInvID_->events.KeyPress = [this](int16_t& k) {
        if (k == forms::vbKeyReturn) {
            k = 0;
            invPicked_ = true;
            Pick();
        }
    };
    // The investor list closes when the order side of the ticket takes the focus.
    w_.onGotFocus(w_.chkShortSell_, [this] { w_.lstInvID_->hide(); });
    w_.onGotFocus(w_.cmd_Order_, [this] {
        err::Guard(Location("cmd_Order_GotFocus"), [&] {
            w_.lstInvID_->hide();
            showName(false);
        });
    });
}

// Every change of the investor text: the investors whose id begins with it, in master order.
void QuickInvestorPicker::Typed() {
    err::Guard(Location("edtInvestorID_Change"), [&] {
        if (session::Session().InvestorLogin) {
            return;
        }
        const QString typed = vb::Trim(w_.edtInvestorid_->text()).toUpper();
        invPicked_ = false;
        invStepped_ = false;
        invListHide_ = true;
        invListIndex_ = 0;
        std::vector<widgets::LookAheadModel::Row> rows;
        if (InvestorMasterLoaded() && !typed.isEmpty()) {
            // The box takes letters and digits only: the ids are compared as bytes, without
            // a text copy per investor (20,000 of them on every key).
            const QByteArray prefix = typed.toLatin1();
            const refdata::InvestorTable& investors = mdlLineReader::InvestorMaster();
            for (int r = 0; r < investors.RowCount(); ++r) {
                const std::string_view id = investors.View(r, refdata::InvestorCol::InvestorId);
                if (id.size() < static_cast<size_t>(prefix.size())) {
                    continue;
                }
                bool match = true;
                for (qsizetype i = 0; i < prefix.size() && match; ++i) {
                    const char c = id[static_cast<size_t>(i)];
                    match =
                        (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == prefix[i];
                }
                if (match) {
                    rows.emplace_back(investors.Text(r, refdata::InvestorCol::InvestorId),
                                      QString());
                }
            }
        }
        w_.lstInvID_->setItems(std::move(rows));
        if (w_.lstInvID_->ListCount() > 0) {
            w_.lstInvID_->Select(1);
            w_.lstInvID_->setFixedSize(w_.edtInvestorid_->width(), forms::Twips::toPx(400));
            w_.lstInvID_->setColumnWidth(0, w_.edtInvestorid_->width());
            w_.PlaceList(*w_.lstInvID_, *w_.edtInvestorid_);
            w_.lstInvID_->show();
            w_.lstInvID_->raise();
        } else {
            w_.lstInvID_->hide();
        }
        w_.lbltxtInvName_->clear();
        w_.lblInvestName_->clear();
    });
}

// Enter or a double click in the investor list: its row into the box, then on to the order.
void QuickInvestorPicker::Pick() {
    err::Guard(Location("lstInvID_DblClick"), [&] {
        const int item = w_.lstInvID_->SelectedItem();
        const QString id = item > 0 ? vb::Trim(w_.lstInvID_->ItemText(item)) : QString();
        if (InvestorMasterLoaded() && !id.isEmpty()) {
            w_.edtInvestorid_->setText(id);
        }
        w_.lstInvID_->hide();
        if (w_.chkShortSell_->isVisible()) {
            w_.chkShortSell_->setFocus();
        } else if (w_.cmd_Order_->isEnabled()) {
            w_.cmd_Order_->setFocus();
        }
    });
}

// The investor's name (and client code of the market) beside the ticket, yellow for a flagged
// investor. On activation the caption is left as it is.
void QuickInvestorPicker::showName(bool onActivation) {
    if (!InvestorMasterLoaded()) {
        return;
    }
    const QString id = vb::Trim(w_.edtInvestorid_->text());
    if (id.isEmpty() || id == QLatin1String("INVESTOR ID")) {
        w_.lbltxtInvName_->clear();
        w_.lblInvestName_->clear();
        return;
    }
    const bool flagged = vb::Trim(mdlLineReader::GetInvestorFlag(id)) == QLatin1String("Y");
    w_.lbltxtInvName_->setStyleSheet(
        flagged ? QStringLiteral("color: rgb(255,255,0); font-weight: bold;")
                : QStringLiteral("color: rgb(0,255,0); font-weight: bold;"));
    w_.lbltxtInvName_->setText(mdlLineReader::GetUniqueNameUcc(id, w_.Exchange(), w_.Product()));
    w_.lbltxtInvName_->show();
    if (!onActivation) {
        w_.lblInvestName_->setText(QStringLiteral("Investor Name"));
    }
}

}  // namespace entry
