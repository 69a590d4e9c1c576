// The settlor box of the order ticket: the look-ahead over the investor's settlors for the
// market, its keys and the pick list under it.

#include "core/forms/Geometry.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/StartupValues.h"

namespace {

bool InvestorMaster() {
    return startup::State().IsInvestorMasterLoaded;
}

}  // namespace

void frmEQOrderEntry::WireSettlor() {
    lstInvDisp_->setColumns(1, edtSettlerID_->width());
    lstInvDisp_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(edtSettlerID_, &QLineEdit::textChanged, this, [this] { SettlorLookAhead(); });
    onKeyPress(edtSettlerID_, [this](int16_t& key) {
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 'a' + 'A');
        }
        if (key == 13) {
            const int item = lstInvDisp_->SelectedItem();
            const QString entry = item > 0 ? vb::Trim(lstInvDisp_->ItemText(item)) : QString();
            if (InvestorMaster() && !entry.isEmpty()) {
                edtSettlerID_->setText(entry);
            }
            AfterSettlor();
            lstInvDisp_->hide();
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    onKeyDown(edtSettlerID_, [this](int16_t& key, int16_t) {
        if (key != 40) {
            return;
        }
        if (lstInvDisp_->isHidden()) {
            key = 0;
        } else if (InvestorMaster()) {
            lstInvDisp_->setFocus();
        }
    });
    onGotFocus(edtSettlerID_, [this] {
        lstInvID_->hide();
        SetInvestersName(edtInvestorID_->text(), cmbexcode_->Text(), cmbProduct_->Text());
        edtSettlerID_->selectAll();
    });
    onGotFocus(cmbBwClass_, [this] {
        lstInvID_->hide();
        SetInvestersName(edtInvestorID_->text(), cmbexcode_->Text(), cmbProduct_->Text());
    });
    onKeyPress(cmbBwClass_, [this](int16_t& key) {
        if (key == 13) {
            AfterSettlor();
        }
    });
    lstInvDisp_->events.KeyDown = [this](int16_t& key, int16_t) {
        if (key == 13 || key == 32 || key == 9) {
            PickSettlor(false);
        }
    };
    lstInvDisp_->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            PickSettlor(true);
            AfterSettlor();
        }
    };
    lstInvDisp_->events.DblClick = [this] {
        PickSettlor(true);
        AfterSettlor();
    };
}

// The settlor ids of the investor for the market that begin with the typed text, without case.
void frmEQOrderEntry::SettlorLookAhead() {
    const QString settlors = mdlGenericCodes::GetSettlerID(edtInvestorID_->text(),
                                                           cmbexcode_->Text(), cmbProduct_->Text());
    if (!edtSettlerID_->isEnabled()) {
        return;
    }
    const QString typed = vb::Trim(edtSettlerID_->text()).toUpper();
    const qsizetype length = typed.size();
    lstInvDisp_->Clear();
    if (!vb::Trim(settlors).isEmpty()) {
        if (edtSettlerID_->text().isEmpty()) {
            lstInvDisp_->hide();
        } else {
            // "|S1|S2|": the empty text before the first "|" is no settlor; the one after the
            // last is listed like the others.
            const QStringList ids = settlors.split(QLatin1Char('|'));
            for (qsizetype i = 1; i < ids.size(); ++i) {
                if (ids[i].left(length).toUpper() == typed) {
                    lstInvDisp_->AddItem(ids[i]);
                }
            }
            if (lstInvDisp_->ListCount() > 0) {
                lstInvDisp_->Select(1);
            }
        }
    }
    const int count = lstInvDisp_->ListCount();
    if (count == 0) {
        lstInvDisp_->hide();
        return;
    }
    lstInvDisp_->setGeometry(edtSettlerID_->x(),
                             edtSettlerID_->y() + edtSettlerID_->height() - forms::Twips::toPx(50),
                             edtSettlerID_->width(), forms::Twips::toPx(count >= 2 ? 600 : 500));
    lstInvDisp_->show();
    lstInvDisp_->raise();
}

// A pick from the settlor list: its current entry into the box (empty when there is none).
void frmEQOrderEntry::PickSettlor(bool trimmed) {
    const int item = lstInvDisp_->SelectedItem();
    const QString entry = item > 0 ? lstInvDisp_->ItemText(item) : QString();
    if (InvestorMaster()) {
        edtSettlerID_->setText(trimmed ? vb::Trim(entry) : entry);
    }
    // The copy runs the look-ahead again; the pick closes the list after it.
    lstInvDisp_->hide();
}

// After the settlor or the class: the short-sell box when the side shows it, else the button.
void frmEQOrderEntry::AfterSettlor() {
    if (!chkShortSell_->isHidden()) {
        if (chkShortSell_->isEnabled()) {
            chkShortSell_->setFocus();
        }
    } else if (cmd_Order_->isEnabled()) {
        cmd_Order_->setFocus();
    }
}
