// The investor picker of the quick order entry: the investors whose id begins with the typed
// text drop down under the box, a pick fills the box, and the name shows beside the ticket.

#include <QGuiApplication>
#include <QPoint>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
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

void frmQOrderEntry::TakeLastInvestor(const QString& last, bool onlyWhenEnabled) {
    if (!onlyWhenEnabled || edtInvestorid_->isEnabled()) {
        edtInvestorid_->setText(last);
    }
    lstInvID_->hide();
}

void frmQOrderEntry::BuildInvestorPicker() {
    lstInvID_ = new widgets::LookAheadList(this);
    lstInvID_->setObjectName(QStringLiteral("lstInvID"));
    // Like the symbol list, its own small window under the one-row ticket.
    lstInvID_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    lstInvID_->setAttribute(Qt::WA_ShowWithoutActivating);
    lstInvID_->setColumns(1);
    lstInvID_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstInvID_->hide();

    connect(edtInvestorid_, &QLineEdit::textChanged, this, [this] { InvestorTyped(); });
    onKeyPress(edtInvestorid_, [this](int16_t& k) {
        err::Guard(Location("edtInvestorID_KeyPress"), [&] {
            if (k >= 'a' && k <= 'z') {
                k = static_cast<int16_t>(k - 'a' + 'A');
            }
            if (k == forms::vbKeyReturn) {
                k = 0;
                // A row reached with the arrows is taken, as Enter in the list takes it.
                if (invStepped_ && lstInvID_->isVisible() && lstInvID_->SelectedItem() > 0) {
                    PickInvestor();
                    invPicked_ = true;
                    return;
                }
                if (chkShortSell_->isVisible()) {
                    chkShortSell_->setFocus();
                    return;
                }
                if (cmd_Order_->isEnabled()) {
                    cmd_Order_->setFocus();
                }
                lstInvID_->hide();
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
    onKeyDown(edtInvestorid_, [this](int16_t& k, int16_t) {
        err::Guard(Location("edtinvestorid_KeyDown"), [&] {
            if (k != forms::vbKeyDown && k != forms::vbKeyUp) {
                return;
            }
            if (k == forms::vbKeyDown) {
                invPicked_ = false;
                invListHide_ = false;
                invListIndex_ = 0;
            }
            StepList(*lstInvID_, k, invStepped_);
            k = 0;
        });
    });
    onGotFocus(edtInvestorid_, [this] {
        err::Guard(Location("edtinvestorid_GotFocus"), [&] {
            lbltxtInvName_->clear();
            lblInvestName_->clear();
            if (edtInvestorid_->text() == QLatin1String("INVESTOR ID")) {
                edtInvestorid_->clear();
            }
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            if (d.RetainOfficeId == 1 && d.RetainAccountCode == 0) {
                edtInvestorid_->end(false);
            } else {
                edtInvestorid_->selectAll();
            }
        });
    });
    onLostFocus(edtInvestorid_, [this] {
        if (invListHide_) {
            lstInvID_->hide();
        }
    });
    lstInvID_->events.Click = [this] { invPicked_ = true; };
    lstInvID_->events.MouseDown = [this](int, int, int, int) {
        invPicked_ = true;
        invListHide_ = false;
        invListIndex_ = lstInvID_->SelectedItem();
    };
    lstInvID_->events.GotFocus = [this] {
        if (invListIndex_ > 0 && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
            lstInvID_->Select(invListIndex_);
        }
    };
    lstInvID_->events.DblClick = [this] { PickInvestor(); };
    lstInvID_->events.KeyPress = [this](int16_t& k) {
        if (k == forms::vbKeyReturn) {
            k = 0;
            invPicked_ = true;
            PickInvestor();
        }
    };
    // The investor list closes when the order side of the ticket takes the focus.
    onGotFocus(chkShortSell_, [this] { lstInvID_->hide(); });
    onGotFocus(cmd_Order_, [this] {
        err::Guard(Location("cmd_Order_GotFocus"), [&] {
            lstInvID_->hide();
            ShowInvestorName(false);
        });
    });
}

// Every change of the investor text: the investors whose id begins with it, in master order.
void frmQOrderEntry::InvestorTyped() {
    err::Guard(Location("edtInvestorID_Change"), [&] {
        if (session::Session().InvestorLogin) {
            return;
        }
        const QString typed = vb::Trim(edtInvestorid_->text()).toUpper();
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
        lstInvID_->setItems(std::move(rows));
        if (lstInvID_->ListCount() > 0) {
            lstInvID_->Select(1);
            lstInvID_->setFixedSize(edtInvestorid_->width(), forms::Twips::toPx(400));
            lstInvID_->setColumnWidth(0, edtInvestorid_->width());
            PlaceList(*lstInvID_, *edtInvestorid_);
            lstInvID_->show();
            lstInvID_->raise();
        } else {
            lstInvID_->hide();
        }
        lbltxtInvName_->clear();
        lblInvestName_->clear();
    });
}

// Enter or a double click in the investor list: its row into the box, then on to the order.
void frmQOrderEntry::PickInvestor() {
    err::Guard(Location("lstInvID_DblClick"), [&] {
        const int item = lstInvID_->SelectedItem();
        const QString id = item > 0 ? vb::Trim(lstInvID_->ItemText(item)) : QString();
        if (InvestorMasterLoaded() && !id.isEmpty()) {
            edtInvestorid_->setText(id);
        }
        lstInvID_->hide();
        if (chkShortSell_->isVisible()) {
            chkShortSell_->setFocus();
        } else if (cmd_Order_->isEnabled()) {
            cmd_Order_->setFocus();
        }
    });
}

// The investor's name (and client code of the market) beside the ticket, yellow for a flagged
// investor. On activation the caption is left as it is.
void frmQOrderEntry::ShowInvestorName(bool onActivation) {
    if (!InvestorMasterLoaded()) {
        return;
    }
    const QString id = vb::Trim(edtInvestorid_->text());
    if (id.isEmpty() || id == QLatin1String("INVESTOR ID")) {
        lbltxtInvName_->clear();
        lblInvestName_->clear();
        return;
    }
    const bool flagged = vb::Trim(mdlLineReader::GetInvestorFlag(id)) == QLatin1String("Y");
    lbltxtInvName_->setStyleSheet(flagged
                                      ? QStringLiteral("color: rgb(255,255,0); font-weight: bold;")
                                      : QStringLiteral("color: rgb(0,255,0); font-weight: bold;"));
    lbltxtInvName_->setText(mdlLineReader::GetUniqueNameUcc(id, Exchange(), Product()));
    lbltxtInvName_->show();
    if (!onActivation) {
        lblInvestName_->setText(QStringLiteral("Investor Name"));
    }
}
