/*
 * Builds the order ticket's widgets on a given window, lays them out in twips and chains them for
 * the Tab key. The constructor creates every control first, then places them, then sets the tab
 * order, since the later steps use the pointers set by the first. The Qt widgets are children of
 * the window, which deletes them, so the struct's raw pointers must not be used after the window
 * is gone. Once built, an event filter keeps two overlapping fields apart, lot() reads the current
 * box texts on each call, and the caption functions recolour single labels.
 */
#include "entry/OrderTicketControls.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "entry/OrderRecords.h"
#include "widgets/LookAheadList.h"

namespace entry {

using forms::Twips::Place;

// Works on a copy of the label's palette and sets it back, so the other colour roles keep their
// values. White, at lightness 255, gets a disabled shade of about 228; black and pure red are not
// above 128 and take the fixed dark grey.
void CaptionColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    // A disabled caption stays readable on the ticket's buy and sell colours: a shade off its
    // own colour, never a grey that sinks into the blue.
    const QColor disabled = colour.lightness() > 128 ? colour.darker(112) : QColor(64, 64, 64);
    // Must follow the call without a colour group, which sets the text colour for all groups,
    // Disabled included, and would overwrite this shade.
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    label->setPalette(p);
}

// Black needs both the caller's flag and the edition; in any other case the caption goes back to
// the white that Label() gave it.
void NormalCaption(QLabel* label, bool blackInEdition3) {
    CaptionColour(label, blackInEdition3 && session::IsEdition(session::Edition::Mbrtl)
                             ? QColor(Qt::black)
                             : QColor(Qt::white));
}

QLabel* OrderTicketControls::Label(QWidget& window, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, &window);
    label->setObjectName(QString::fromLatin1(name));
    CaptionColour(label, Qt::white);
    return label;
}
QLineEdit* OrderTicketControls::Edit(QWidget& window, const char* name) {
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}
forms::VbComboBox* OrderTicketControls::Combo(QWidget& window, const char* name) {
    auto* combo = new forms::VbComboBox(&window);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setDropDownList(true);
    return combo;
}

namespace {

// On the BSE market a checked short sale shows its reference box and the Bw class list at once,
// in the one column the two share: the column is split between them while both are shown, so
// neither covers the other, and given back to the one shown alone.
class SharedColumn final : public QObject {
public:
    // The filter is a child of the class list and dies with it, so a plain reference to the list
    // is enough. The reference box can be destroyed first while the window deletes its children,
    // hence the guarded pointer.
    SharedColumn(QWidget& classList, QWidget& reference)
        : QObject(&classList), list_(classList), box_(&reference) {
        list_.installEventFilter(this);
        reference.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent whether or not the window itself is on the screen.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            Arrange();
        }
        // The filter only watches: the event still goes on to the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    // Brings the two geometries in line with what is shown now. It can run after any show or hide
    // of either widget, because it acts only when the answer differs from split_.
    void Arrange() {
        if (!box_) {
            return;  // the window is going
        }
        // isVisibleTo the parent asks about the widget's own hidden state. isVisible() would be
        // false for both while the window is off the screen, and the split would be missed.
        const bool both =
            list_.isVisibleTo(list_.parentWidget()) && box_->isVisibleTo(box_->parentWidget());
        // Without this test a second event with both shown would take the list's half for the
        // whole column and halve it again.
        if (both == split_) {
            return;
        }
        if (both) {
            // The column as the window's scaling left it.
            const QRect column = list_.geometry();
            const int half = column.width() / 2;
            // The two pixels between the halves come out of the column. At a width of 93, half is
            // 46: the list gets 45, and the box starts at offset 47 with 46.
            list_.setGeometry(column.x(), column.y(), half - 1, column.height());
            box_->setGeometry(column.x() + half + 1, column.y(), column.width() - half - 1,
                              column.height());
        } else {
            // Both halves together, as they stand now (a rescale moves them both).
            const QRect column = list_.geometry().united(box_->geometry());
            // Halves of 45 and 46 with their gap unite to 93 again. Both widgets get the full
            // column, so whichever is shown alone fills it.
            list_.setGeometry(column);
            box_->setGeometry(column);
        }
        split_ = both;
    }

    QWidget& list_;
    QPointer<QWidget> box_;
    bool split_ = false;
};

}  // namespace

// The members have no initialisers, so a control added to the struct must also be created here,
// before the placing and tab order that use it.
OrderTicketControls::OrderTicketControls(QWidget& window) {
    // Lets the window paint its palette's background even as a child widget, which would otherwise
    // show its parent's.
    window.setAutoFillBackground(true);
    // First row: where and what; second row: how much and for whom.
    lblexcode = Label(window, "lblexcode", QStringLiteral("Exchange"));
    cmbexcode = Combo(window, "cmbexcode");
    lblProduct = Label(window, "lblProduct", QStringLiteral("Product"));
    cmbProduct = Combo(window, "cmbProduct");
    lblSymbol = Label(window, "lblSymbol", QStringLiteral("Symbol"));
    edtSymbol = Edit(window, "edtSymbol");
    lbltxtBoard = Label(window, "lbltxtBoard", QString());
    lblmtype = Label(window, "lblmtype", QStringLiteral("Price Type"));
    cmbmtype = Combo(window, "cmbmtype");
    lblsettype = Label(window, "lblsettype", QStringLiteral("Segment"));
    cmbsettype = Combo(window, "cmbsettype");
    lblfilltype = Label(window, "lblfilltype", QStringLiteral("Fill Type"));
    cmbfilltype = Combo(window, "cmbfilltype");
    lblExpiryDt = Label(window, "lblExpiryDt", QStringLiteral("Validity Date"));
    ExpDT = new QDateEdit(&window);
    ExpDT->setObjectName(QStringLiteral("ExpDT"));
    ExpDT->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ExpDT->setCalendarPopup(true);
    lblQty = Label(window, "lblQty", QStringLiteral("Qty"));
    edtQty = Edit(window, "edtQty");
    lblPrice = Label(window, "lblPrice", QStringLiteral("Price"));
    edtprice = Edit(window, "edtprice");
    lbldqty = Label(window, "lbldqty", QStringLiteral("DisscQty"));
    edtdqty = Edit(window, "edtdqty");
    lblTriggerPrice = Label(window, "lblTriggerPrice", QStringLiteral("Trig Price"));
    edtTriggerPrice = Edit(window, "edtTriggerPrice");
    lblPercen = Label(window, "lblPercen", QStringLiteral("Protect %"));
    edtPercen = Edit(window, "edtPercen");
    lblinvestorid = Label(window, "lblinvestorid", QStringLiteral(" Investor ID"));
    edtInvestorID = Edit(window, "edtInvestorID");
    cmdIdBrowser = new QPushButton(QStringLiteral("..."), &window);
    cmdIdBrowser->setObjectName(QStringLiteral("cmdIdBrowser"));
    lblSettlerID = Label(window, "lblSettlerID", QStringLiteral("Settler ID"));
    edtSettlerID = Edit(window, "edtSettlerID");
    cmbBwClass = Combo(window, "cmbBwClass");
    chkShortSell = new forms::VbCheckBox(&window);
    chkShortSell->setObjectName(QStringLiteral("chkShortSell"));
    chkShortSell->setText(QStringLiteral("S&hortSell"));
    {
        QPalette p = chkShortSell->palette();
        // Set without a colour group, so the text colour is white in the disabled state too.
        p.setColor(QPalette::WindowText, Qt::white);
        chkShortSell->setPalette(p);
    }
    lblInvestName = Label(window, "lblInvestName", QString());
    lbltxtInvName = Label(window, "lbltxtInvName", QString());
    lnkInvesSearch = Label(window, "lnkInvesSearch", QStringLiteral("Investor Search"));
    Label1 = Label(window, "Label1", QStringLiteral("Indicative Margin"));
    lblBSEInvCompl = Label(window, "lblBSEInvCompl", QStringLiteral("Stock Grouping"));
    for (QLabel* link : {lnkInvesSearch, Label1, lblBSEInvCompl}) {
        // The anchor turns the caption into rich text, so that a click raises QLabel's
        // linkActivated signal. The colour is written inline because a link does not take the
        // WindowText colour that CaptionColour sets. A later setText with plain text would lose
        // both.
        link->setText(QStringLiteral("<a href=\"#\" style=\"color:white\">") + link->text() +
                      QStringLiteral("</a>"));
        link->setCursor(Qt::PointingHandCursor);
    }
    cmd_Order = new QPushButton(QStringLiteral("BUY"), &window);
    cmd_Order->setObjectName(QStringLiteral("cmd_Order"));
    {
        QFont f = cmd_Order->font();
        f.setBold(true);
        cmd_Order->setFont(f);
    }
    Command1 = new QPushButton(QStringLiteral("dntDelete"), &window);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Placed outside the window rather than hidden, since a hidden widget cannot take the keyboard
    // focus.
    Command1->setGeometry(-200, -200, 10, 10);  // only a focus relay
    // Captions that carry an access key ("&Settlor ID", "P&rice") underline it, not show "&".
    lblSettlerID->setBuddy(edtSettlerID);
    lblPrice->setBuddy(edtprice);
    // The look-ahead lists are created after the other controls because later siblings stack on
    // top; created earlier, they would open underneath the fields. They are hidden at once so that
    // they do not appear with the window.
    lstDisp = new widgets::LookAheadList(&window);
    lstDisp->setObjectName(QStringLiteral("lstDisp"));
    lstDisp->setColumns(2, forms::Twips::toPx(2200), 0);
    lstDisp->hide();
    lstInvID = new widgets::LookAheadList(&window);
    lstInvID->setObjectName(QStringLiteral("lstInvID"));
    lstInvID->hide();
    lstInvDisp = new widgets::LookAheadList(&window);
    lstInvDisp->setObjectName(QStringLiteral("lstInvDisp"));
    lstInvDisp->hide();

    // Positions in twips. A caption is 240 high and ends where its field begins: 60 + 240 = 300 in
    // the first row, 720 + 240 = 960 in the second.
    constexpr int kLabelTop1 = 60;
    constexpr int kTop1 = 300;
    constexpr int kLabelTop2 = 720;
    constexpr int kTop2 = 960;
    constexpr int kH = 330;
    // Gives a caption and its field the same left edge and width. Most columns stand 80 apart: the
    // first ends at 120 + 1400 = 1520 and the next starts at 1600.
    const auto column = [&](QLabel* label, QWidget* field, int left, int width, bool second) {
        Place(label, left, second ? kLabelTop2 : kLabelTop1, width, 240);
        Place(field, left, second ? kTop2 : kTop1, width, kH);
    };
    column(lblexcode, cmbexcode, 120, 1400, false);
    column(lblProduct, cmbProduct, 1600, 1150, false);
    // Wide enough for the longest contract, a calendar spread's, in the box's own font.
    column(lblSymbol, edtSymbol, 2830, 3950, false);
    Place(lbltxtBoard, 6810, kTop1 + 40, 420, 260);
    column(lblmtype, cmbmtype, 7250, 1050, false);
    column(lblsettype, cmbsettype, 8380, 1400, false);
    column(lblfilltype, cmbfilltype, 9860, 1050, false);
    column(lblExpiryDt, ExpDT, 10990, 1500, false);
    column(lblQty, edtQty, 120, 1150, true);
    column(lblPrice, edtprice, 1350, 1150, true);
    column(lbldqty, edtdqty, 2580, 1000, true);
    column(lblTriggerPrice, edtTriggerPrice, 3660, 1150, true);
    column(lblPercen, edtPercen, 4890, 900, true);
    // Its caption takes the gap before the next column: scaled up, the font outgrows 900 twips.
    Place(lblPercen, 4890, kLabelTop2, 980, 240);
    column(lblinvestorid, edtInvestorID, 5870, 1500, true);
    Place(cmdIdBrowser, 7380, kTop2, 330, kH);
    column(lblSettlerID, edtSettlerID, 7800, 1400, true);
    // The same rectangle as the settler box; the filter created next divides it while both are
    // shown.
    Place(cmbBwClass, 7800, kTop2, 1400, kH);
    new SharedColumn(*cmbBwClass, *edtSettlerID);
    Place(chkShortSell, 9300, kTop2, 1300, kH);
    // The investor's name beside the investor's fields, where the second row has room.
    Place(lblInvestName, 10700, kLabelTop2, 2500, 240);
    // Room for a wrapped name: 960 + 480 = 1440, where the search link below begins.
    Place(lbltxtInvName, 10700, kTop2, 2500, 480);
    lbltxtInvName->setWordWrap(true);
    Place(lnkInvesSearch, 10980, 1440, 1400, 260);
    Place(Label1, 120, 1440, 1900, 260);
    Place(lblBSEInvCompl, 2100, 1440, 1600, 260);
    // Spans both rows, from the first row's field top at 300 to the second row's field bottom at
    // 960 + 330 = 1290.
    Place(cmd_Order, 13300, 300, 1850, 990);
    // Both lists open under their own field at its width, with the top at 1240, 50 above the
    // field's bottom edge.
    Place(lstInvID, 5870, kTop2 + kH - 50, 1500, 275 * 3);
    Place(lstInvDisp, 7800, kTop2 + kH - 50, 1400, 275 * 3);

    // Each call puts its second widget right after its first, so the pairs must run in this order
    // to form one chain. A new field needs the pair around it split in two. The chain ends at the
    // off-window relay button.
    QWidget::setTabOrder(cmbexcode, cmbProduct);
    QWidget::setTabOrder(cmbProduct, edtSymbol);
    QWidget::setTabOrder(edtSymbol, cmbmtype);
    QWidget::setTabOrder(cmbmtype, cmbsettype);
    QWidget::setTabOrder(cmbsettype, cmbfilltype);
    QWidget::setTabOrder(cmbfilltype, ExpDT);
    QWidget::setTabOrder(ExpDT, edtQty);
    QWidget::setTabOrder(edtQty, edtprice);
    QWidget::setTabOrder(edtprice, edtdqty);
    QWidget::setTabOrder(edtdqty, edtTriggerPrice);
    QWidget::setTabOrder(edtTriggerPrice, edtPercen);
    QWidget::setTabOrder(edtPercen, edtInvestorID);
    QWidget::setTabOrder(edtInvestorID, Command1);
}

// The result starts at 0 and keeps that value when the symbol is empty or the product matches no
// branch.
int32_t OrderTicketControls::lot() const {
    int32_t lot = 0;
    err::Guard(QStringLiteral("frmEQOrderEntry.GetLot"), [&] {
        const QString symbol = vb::Trim(edtSymbol->text());
        if (symbol.isEmpty()) {
            // Leaves only the lambda; the method goes on to return 0.
            return;
        }
        const QString exchange = vb::Trim(cmbexcode->Text()).toUpper();
        const QString type = vb::Trim(cmbProduct->Text()).toUpper();
        // Equity must match the whole word, while the other products go by their first letter: "
        // Futures " becomes "FUTURES" and is looked up as "FX". Only the equity lookup converts
        // the symbol and passes the board shown beside it.
        if (type == QLatin1String("EQUITY")) {
            lot = mdlLineReader::GetLotSize(entry::MasterEquitySymbol(symbol), exchange,
                                            QStringLiteral("EQUITY"), lbltxtBoard->text());
        } else if (type.startsWith(QLatin1Char('F'))) {
            lot = mdlLineReader::GetLotSize(symbol, exchange, QStringLiteral("FX"));
        } else if (type.startsWith(QLatin1Char('O'))) {
            lot = mdlLineReader::GetLotSize(symbol, exchange, QStringLiteral("OP"));
        }
    });
    return lot;
}

}  // namespace entry
