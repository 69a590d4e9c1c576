#include "entry/SettlorLookAhead.h"

#include <QLineEdit>

#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "entry/OrderTicketControls.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "widgets/LookAheadList.h"

namespace {

bool InvestorMaster() {
    return startup::State().IsInvestorMasterLoaded;
}

// Both id boxes take their letters in upper case.
void UpperCase(int16_t& key) {
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 'a' + 'A');
    }
}

bool ShownAndEnabled(const QWidget* w) {
    return !w->isHidden() && w->isEnabled();
}

}  // namespace

namespace entry {

SettlorLookAhead::SettlorLookAhead(frmEQOrderEntry& ticket, const OrderTicketControls& controls)
    : ticket_(ticket), c_(controls) {}

void SettlorLookAhead::wire() {
    c_.lstInvDisp->setColumns(1, c_.edtSettlerID->width());
    c_.lstInvDisp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(c_.edtSettlerID, &QLineEdit::textChanged, &ticket_, [this] { Update(); });
    ticket_.onKeyPress(c_.edtInvestorID, [this](int16_t& key) {
        UpperCase(key);
        if (key == 9 && InvestorMaster()) {
            if (const int item = c_.lstInvID->SelectedItem(); item > 0) {
                c_.edtInvestorID->setText(vb::Trim(c_.lstInvID->ItemText(item)));
            }
        }
        // The id stays as typed, even when it is only the beginning of a listed one.
        if (key == 13 && !c_.edtInvestorID->text().isEmpty()) {
            AfterInvestor();
            c_.lstInvID->hide();
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    ticket_.onKeyPress(c_.edtSettlerID, [this](int16_t& key) {
        UpperCase(key);
        if (key == 13) {
            const int item = c_.lstInvDisp->SelectedItem();
            const QString entry = item > 0 ? vb::Trim(c_.lstInvDisp->ItemText(item)) : QString();
            if (InvestorMaster() && !entry.isEmpty()) {
                c_.edtSettlerID->setText(entry);
            }
            After();
            c_.lstInvDisp->hide();
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    ticket_.onKeyDown(c_.edtSettlerID, [this](int16_t& key, int16_t) {
        if (key != 40) {
            return;
        }
        if (c_.lstInvDisp->isHidden()) {
            key = 0;
        } else if (InvestorMaster()) {
            c_.lstInvDisp->setFocus();
        }
    });
    ticket_.onGotFocus(c_.edtSettlerID, [this] {
        c_.lstInvID->hide();
        ticket_.SetInvestersName(c_.edtInvestorID->text(), c_.cmbexcode->Text(),
                                 c_.cmbProduct->Text());
        c_.edtSettlerID->selectAll();
    });
    ticket_.onGotFocus(c_.cmbBwClass, [this] {
        c_.lstInvID->hide();
        ticket_.SetInvestersName(c_.edtInvestorID->text(), c_.cmbexcode->Text(),
                                 c_.cmbProduct->Text());
    });
    ticket_.onKeyPress(c_.cmbBwClass, [this](int16_t& key) {
        if (key == 13) {
            After();
        }
    });
    c_.lstInvDisp->events.KeyDown = [this](int16_t& key, int16_t) {
        if (key == 13 || key == 32 || key == 9) {
            Pick(false);
        }
    };
    c_.lstInvDisp->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            Pick(true);
            After();
        }
    };
    c_.lstInvDisp->events.DblClick = [this] {
        Pick(true);
        After();
    };
}

// The settlor ids of the investor for the market that begin with the typed text, without case.
void SettlorLookAhead::Update() {
    const QString settlors = mdlGenericCodes::GetSettlerID(
        c_.edtInvestorID->text(), c_.cmbexcode->Text(), c_.cmbProduct->Text());
    if (!c_.edtSettlerID->isEnabled()) {
        return;
    }
    const QString typed = vb::Trim(c_.edtSettlerID->text()).toUpper();
    const qsizetype length = typed.size();
    c_.lstInvDisp->Clear();
    if (!vb::Trim(settlors).isEmpty()) {
        if (c_.edtSettlerID->text().isEmpty()) {
            c_.lstInvDisp->hide();
        } else {
            // "|S1|S2|": the empty text before the first "|" is no settlor; the one after the
            // last is listed like the others.
            const QStringList ids = settlors.split(QLatin1Char('|'));
            for (qsizetype i = 1; i < ids.size(); ++i) {
                if (ids[i].left(length).toUpper() == typed) {
                    c_.lstInvDisp->AddItem(ids[i]);
                }
            }
            if (c_.lstInvDisp->ListCount() > 0) {
                c_.lstInvDisp->Select(1);
            }
        }
    }
    const int count = c_.lstInvDisp->ListCount();
    if (count == 0) {
        c_.lstInvDisp->hide();
        return;
    }
    c_.lstInvDisp->setGeometry(
        c_.edtSettlerID->x(),
        c_.edtSettlerID->y() + c_.edtSettlerID->height() - forms::Twips::toPx(50),
        c_.edtSettlerID->width(), forms::Twips::toPx(count >= 2 ? 600 : 500));
    c_.lstInvDisp->show();
    c_.lstInvDisp->raise();
}

// A pick from the settlor list: its current entry into the box (empty when there is none).
void SettlorLookAhead::Pick(bool trimmed) {
    const int item = c_.lstInvDisp->SelectedItem();
    const QString entry = item > 0 ? c_.lstInvDisp->ItemText(item) : QString();
    if (InvestorMaster()) {
        c_.edtSettlerID->setText(trimmed ? vb::Trim(entry) : entry);
    }
    // The copy runs the look-ahead again; the pick closes the list after it.
    c_.lstInvDisp->hide();
}

// After the settlor or the class: the short-sell box when the side shows it, else the button.
void SettlorLookAhead::After() {
    if (!c_.chkShortSell->isHidden()) {
        if (c_.chkShortSell->isEnabled()) {
            c_.chkShortSell->setFocus();
        }
    } else if (c_.cmd_Order->isEnabled()) {
        c_.cmd_Order->setFocus();
    }
}

void SettlorLookAhead::AfterInvestor() {
    for (QWidget* w :
         {static_cast<QWidget*>(c_.edtSettlerID), static_cast<QWidget*>(c_.cmbBwClass)}) {
        if (ShownAndEnabled(w)) {
            w->setFocus();
            return;
        }
    }
    After();
}

}  // namespace entry
