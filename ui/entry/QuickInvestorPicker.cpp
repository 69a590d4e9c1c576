/*
 * Connects the investor box of the quick ticket to a drop-down list of matching ids, to the name
 * labels and to the order button. A change of text runs Typed(), which filters the investor master
 * and shows or hides the list. Return, or a double click in the list, leads to Pick(), which
 * writes the chosen id into the box and moves the focus on; focus on the order button then runs
 * showName(). The handlers share a few flags about the list, and build() must come first because
 * it creates the list they use.
 */
#include "entry/QuickInvestorPicker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/VbKeys.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "entry/QuickTicketControls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "widgets/LookAheadList.h"

namespace {

bool InvestorMasterLoaded() {
    return startup::State().IsInvestorMasterLoaded;
}

// Gives err::Guard names such as "frmQOrderEntry.cmd_Order_GotFocus". The names passed are those
// of control events, so Typed() goes under edtInvestorID_Change and Pick() under
// lstInvID_DblClick.
QString Location(const char* procedure) {
    return QStringLiteral("frmQOrderEntry.") + QLatin1String(procedure);
}

}  // namespace

namespace entry {

// Both arguments are kept as references and the handlers capture this, so controls and form must
// outlive the picker, and the picker must live as long as events can arrive.
QuickInvestorPicker::QuickInvestorPicker(QuickTicketControls& controls, forms::VbForm& form)
    : c_(controls), form_(form) {}

// Call it once, after the box, labels, check box and button exist: a second call would make
// another list and connect textChanged again.
void QuickInvestorPicker::build() {
    c_.lstInvID = new widgets::LookAheadList(&form_);
    c_.lstInvID->setObjectName(QStringLiteral("lstInvID"));
    // Like the symbol list, its own small window under the one-row ticket.
    c_.lstInvID->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    c_.lstInvID->setAttribute(Qt::WA_ShowWithoutActivating);
    c_.lstInvID->setColumns(1);
    c_.lstInvID->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c_.lstInvID->hide();

    // textChanged also fires for setText() and clear() from code, so Pick() and the focus handler
    // below re-enter Typed().
    QObject::connect(c_.edtInvestorid, &QLineEdit::textChanged, &form_, [this] { Typed(); });
    form_.onKeyPress(c_.edtInvestorid, [this](int16_t& k) {
        err::Guard(Location("edtInvestorID_KeyPress"), [&] {
            // Upper-casing comes before the filter below, which therefore tests for A to Z only.
            if (k >= 'a' && k <= 'z') {
                k = static_cast<int16_t>(k - 'a' + 'A');
            }
            if (k == forms::vbKeyReturn) {
                k = 0;
                // A row reached with the arrows is taken, as Enter in the list takes it.
                if (invStepped_ && c_.lstInvID->isVisible() && c_.lstInvID->SelectedItem() > 0) {
                    Pick();
                    invPicked_ = true;
                    return;
                }
                // No hide is needed on this path, as the check box's own focus handler closes the
                // list. The button may be disabled and never get the focus, so that path hides the
                // list itself.
                if (c_.chkShortSell->isVisible()) {
                    c_.chkShortSell->setFocus();
                    return;
                }
                if (c_.cmd_Order->isEnabled()) {
                    c_.cmd_Order->setFocus();
                }
                c_.lstInvID->hide();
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
    form_.onKeyDown(c_.edtInvestorid, [this](int16_t& k, int16_t) {
        err::Guard(Location("edtinvestorid_KeyDown"), [&] {
            if (k != forms::vbKeyDown && k != forms::vbKeyUp) {
                return;
            }
            // Down clears the hide flag, so the list stays open if the box then loses the focus.
            if (k == forms::vbKeyDown) {
                invPicked_ = false;
                invListHide_ = false;
                invListIndex_ = 0;
            }
            // StepList needs the arrow's direction, so k is zeroed only afterwards.
            quick::StepList(*c_.lstInvID, k, invStepped_);
            k = 0;
        });
    });
    form_.onGotFocus(c_.edtInvestorid, [this] {
        err::Guard(Location("edtinvestorid_GotFocus"), [&] {
            c_.lbltxtInvName->clear();
            c_.lblInvestName->clear();
            if (c_.edtInvestorid->text() == QLatin1String("INVESTOR ID")) {
                c_.edtInvestorid->clear();
            }
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            // With "AB1" in the box, typing 7 gives "AB17" when the cursor is put at the end, but
            // "7" when the whole text is selected.
            if (d.RetainOfficeId == 1 && d.RetainAccountCode == 0) {
                c_.edtInvestorid->end(false);
            } else {
                c_.edtInvestorid->selectAll();
            }
        });
    });
    form_.onLostFocus(c_.edtInvestorid, [this] {
        if (invListHide_) {
            c_.lstInvID->hide();
        }
    });
    c_.lstInvID->events.Click = [this] { invPicked_ = true; };
    c_.lstInvID->events.MouseDown = [this](int, int, int, int) {
        invPicked_ = true;
        invListHide_ = false;
        invListIndex_ = c_.lstInvID->SelectedItem();
    };
    c_.lstInvID->events.GotFocus = [this] {
        // Rows count from 1, so 0 means no row was remembered.
        if (invListIndex_ > 0 && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
            c_.lstInvID->Select(invListIndex_);
        }
    };
    c_.lstInvID->events.DblClick = [this] { Pick(); };
    c_.lstInvID->events.KeyPress = [this](int16_t& k) {
        if (k == forms::vbKeyReturn) {
            k = 0;
            invPicked_ = true;
            Pick();
        }
    };
    // The investor list closes when the order side of the ticket takes the focus.
    form_.onGotFocus(c_.chkShortSell, [this] { c_.lstInvID->hide(); });
    form_.onGotFocus(c_.cmd_Order, [this] {
        err::Guard(Location("cmd_Order_GotFocus"), [&] {
            c_.lstInvID->hide();
            showName(false);
        });
    });
}

// Every change of the investor text: the investors whose id begins with it, in master order.
void QuickInvestorPicker::Typed() {
    err::Guard(Location("edtInvestorID_Change"), [&] {
        // In an investor's own login the list, the flags and the name labels stay as they are.
        if (session::Session().InvestorLogin) {
            return;
        }
        const QString typed = vb::Trim(c_.edtInvestorid->text()).toUpper();
        invPicked_ = false;
        invStepped_ = false;
        invListHide_ = true;
        invListIndex_ = 0;
        std::vector<widgets::LookAheadModel::Row> rows;
        // An empty prefix would match every investor, so empty text gives no rows.
        if (InvestorMasterLoaded() && !typed.isEmpty()) {
            // The box takes letters and digits only: the ids are compared as bytes, without
            // a text copy per investor (20,000 of them on every key).
            const QByteArray prefix = typed.toLatin1();
            const refdata::InvestorTable& investors = mdlLineReader::InvestorMaster();
            for (int r = 0; r < investors.RowCount(); ++r) {
                const std::string_view id = investors.View(r, refdata::InvestorCol::InvestorId);
                // Besides ruling out a match, this keeps id[i] below within the id.
                if (id.size() < static_cast<size_t>(prefix.size())) {
                    continue;
                }
                bool match = true;
                for (qsizetype i = 0; i < prefix.size() && match; ++i) {
                    // Typed "ab1" becomes "AB1": the id "ab12" matches, "AC10" fails at its second
                    // character, and "AB" was already skipped as too short.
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
        c_.lstInvID->setItems(std::move(rows));
        if (c_.lstInvID->ListCount() > 0) {
            // The first row is only highlighted: invStepped_ is false here, so Return in the box
            // does not take it until an arrow key has been used.
            c_.lstInvID->Select(1);
            c_.lstInvID->setFixedSize(c_.edtInvestorid->width(), forms::Twips::toPx(400));
            c_.lstInvID->setColumnWidth(0, c_.edtInvestorid->width());
            quick::PlaceList(*c_.lstInvID, *c_.edtInvestorid);
            c_.lstInvID->show();
            c_.lstInvID->raise();
        } else {
            c_.lstInvID->hide();
        }
        // The name shown belonged to the previous text.
        c_.lbltxtInvName->clear();
        c_.lblInvestName->clear();
    });
}

// Enter or a double click in the investor list: its row into the box, then on to the order.
void QuickInvestorPicker::Pick() {
    err::Guard(Location("lstInvID_DblClick"), [&] {
        // The id is read before setText(), which runs Typed() and so refills the list and changes
        // its selection.
        const int item = c_.lstInvID->SelectedItem();
        const QString id = item > 0 ? vb::Trim(c_.lstInvID->ItemText(item)) : QString();
        if (InvestorMasterLoaded() && !id.isEmpty()) {
            c_.edtInvestorid->setText(id);
        }
        // Must follow setText(): picking "AB12" after typing "AB" makes Typed() show the list
        // again for "AB12".
        c_.lstInvID->hide();
        if (c_.chkShortSell->isVisible()) {
            c_.chkShortSell->setFocus();
        } else if (c_.cmd_Order->isEnabled()) {
            c_.cmd_Order->setFocus();
        }
    });
}

// The investor's name (and client code of the market) beside the ticket, yellow for a flagged
// investor. On activation the caption is left as it is.
void QuickInvestorPicker::showName(bool onActivation) {
    if (!InvestorMasterLoaded()) {
        return;
    }
    const QString id = vb::Trim(c_.edtInvestorid->text());
    // The box's prompt is ordinary text, so it has to be treated as empty here.
    if (id.isEmpty() || id == QLatin1String("INVESTOR ID")) {
        c_.lbltxtInvName->clear();
        c_.lblInvestName->clear();
        return;
    }
    const bool flagged = vb::Trim(mdlLineReader::GetInvestorFlag(id)) == QLatin1String("Y");
    c_.lbltxtInvName->setStyleSheet(
        flagged ? QStringLiteral("color: rgb(255,255,0); font-weight: bold;")
                : QStringLiteral("color: rgb(0,255,0); font-weight: bold;"));
    // The lookup takes the ticket's current exchange and product, so the text can go out of date
    // when they change, until the next call.
    c_.lbltxtInvName->setText(mdlLineReader::GetUniqueNameUcc(id, c_.Exchange(), c_.Product()));
    c_.lbltxtInvName->show();
    if (!onActivation) {
        c_.lblInvestName->setText(QStringLiteral("Investor Name"));
    }
}

}  // namespace entry
