// The order ticket offscreen: its lists and modes, the request records as they leave, every
// check with its message, the send and its answer, and modification.

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <memory>

#include "core/forms/Geometry.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmEntrySet.h"
#include "entry/frmOrderPreview.h"
#include "entry/frmQOrderEntry.h"
#include "entry/tests/SpreadChooser.h"
#include "entry/tests/TicketFixture.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/StartupValues.h"
#include "shell/notification/EntryRows.h"
#include "widgets/LookAheadList.h"

namespace tickettest {
namespace {

using pelk::gen::Segment;

// Returns the item texts in list order, so one comparison against an expected list covers the
// contents, the order and the count of a combo box together.
QStringList Entries(const forms::VbComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) {
        list << combo->itemText(i);
    }
    return list;
}

// ---- Lists and modes ----

TEST_F(TicketTest, ExchangeChoiceFillsProductsFillTypesAndPriceTypes) {
    // One market with the exact lists its choice must leave in the three combo boxes. The failure
    // text names the exchange, since the checks run in a loop.
    struct Case {
        QString exchange;
        QStringList products;
        QStringList fills;
        QStringList priceTypes;
    };
    const refdata::DisplayNameSet& n = Names();
    const QStringList standard = {"MKT", "LMT", "STPMKT", "STPLMT"};
    const std::vector<Case> cases = {
        {n.NseEquity,
         {"EQUITY", "FUTIDX", "FUTSTK", "FUTIRD", "OPTIDX", "OPTSTK", "FUTCUR", "OPTCUR"},
         {"DAY", "FOK"},
         standard},
        {n.BseEquity, {"EQUITY"}, {"DAY", "FOK", "GTS"}, standard},
        {n.Mcx, {"FUTCUR", "OPTCUR"}, {"DAY", "FOK"}, standard},
        {n.Ncd, {"FUTCOM"}, {"DAY", "FOK", "GTD", "GTC"}, standard},
        {n.RixFirst, {"EQUITY"}, {"GTC", "IOC", "DAY", "GTD", "FOK"}, {"LMT", "MKT"}},
    };
    for (const Case& c : cases) {
        // Refills the price types before each market is opened, so a row starts from the same full
        // list and not from whatever the row before left in the box.
        mdlEnum::FillOrderTypeCombo(*Control<forms::VbComboBox>("cmbmtype"));
        Open(QStringLiteral("BUY"), c.exchange);
        EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbProduct")), c.products)
            << qPrintable(c.exchange);
        EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbfilltype")), c.fills)
            << qPrintable(c.exchange);
        EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbmtype")), c.priceTypes)
            << qPrintable(c.exchange);
    }
    // The settlements follow the instrument type.
    Open(QStringLiteral("BUY"), n.NseEquity);
    // Choosing the instrument type refills the settlements, so the product has to be set before
    // the settlement list is read.
    Set("cmbProduct", QStringLiteral("EQUITY"));
    EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbsettype")),
              QStringList({"DELIVERY", "INTRADAY"}));
    // The preselected settlement is INTRADAY although DELIVERY stands first in the list, so code
    // that needs a delivery order has to choose it explicitly.
    EXPECT_EQ(Text("cmbsettype"), "INTRADAY");
    Set("cmbProduct", QStringLiteral("FUTIDX"));
    EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbsettype")),
              QStringList({"CARYFWD", "INTRADAY"}));
    Set("cmbProduct", QStringLiteral("OPTSTK"));
    EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbsettype")), QStringList({"CARYFWD"}));
}

// The price type decides which boxes take input. MKT leaves the protection percentage open and
// locks price and trigger; STPLMT turns all three round.
TEST_F(TicketTest, PriceTypeRulesAndEditionFourOrder) {
    Open(QStringLiteral("BUY"), Names().NseEquity);
    Set("cmbmtype", QStringLiteral("MKT"));
    EXPECT_FALSE(Enabled("edtprice"));
    EXPECT_FALSE(Enabled("edtTriggerPrice"));
    EXPECT_TRUE(Enabled("edtPercen"));
    Set("cmbmtype", QStringLiteral("STPLMT"));
    EXPECT_TRUE(Enabled("edtprice"));
    EXPECT_TRUE(Enabled("edtTriggerPrice"));
    EXPECT_FALSE(Enabled("edtPercen"));
    // PopulateEnums builds the list from the edition, so the edition is set before the call.
    // Edition four puts LMT in front of MKT and selects it.
    session::Session().Edition = 4;
    t_->PopulateEnums();
    EXPECT_EQ(Entries(Control<forms::VbComboBox>("cmbmtype")),
              QStringList({"LMT", "MKT", "STPMKT", "STPLMT"}));
    EXPECT_EQ(Text("cmbmtype"), "LMT");
}

TEST_F(TicketTest, SideColoursCaptionAndShortSellVisibility) {
    Open(QStringLiteral("BUY"), Names().NseEquity);
    EXPECT_EQ(t_->palette().color(QPalette::Window), QColor(38, 99, 189));
    EXPECT_EQ(Text("cmd_Order"), "Buy &Order");
    EXPECT_FALSE(Shown("chkShortSell"));
    Open(QStringLiteral("SELL"), Names().NseEquity);
    EXPECT_EQ(t_->palette().color(QPalette::Window), QColor(255, 128, 0));
    EXPECT_EQ(Text("cmd_Order"), "Sell &Order");
    // The short sell box needs three things together: the sell side, EQUITY and DELIVERY. With
    // INTRADAY it stays out of sight although the other two hold.
    Set("cmbProduct", QStringLiteral("EQUITY"));
    Set("cmbsettype", QStringLiteral("INTRADAY"));
    EXPECT_FALSE(Shown("chkShortSell"));
    Set("cmbsettype", QStringLiteral("DELIVERY"));
    EXPECT_TRUE(Shown("chkShortSell"));
    EXPECT_EQ(Text("lblSettlerID"), "Reference ID");
    EXPECT_FALSE(Enabled("edtSettlerID"));
    // Ticking the box is what opens the reference field; it was shown but locked a line earlier.
    Control<forms::VbCheckBox>("chkShortSell")->setValue(1);
    EXPECT_TRUE(Enabled("edtSettlerID"));
    // On the BSE market the Bw class list stays beside the reference box: both in sight, side by
    // side, and the list has its column back once the box goes.
    Open(QStringLiteral("SELL"), Names().BseEquity);
    Set("cmbProduct", QStringLiteral("EQUITY"));
    Set("cmbsettype", QStringLiteral("DELIVERY"));
    ASSERT_TRUE(Shown("chkShortSell"));
    auto* classes = Control<QWidget>("cmbBwClass");
    auto* reference = Control<QWidget>("edtSettlerID");
    // The geometry is taken before the tick, because the class list gives up part of its column to
    // the reference box. The saved rectangle serves twice: the reference box must lie inside it,
    // and the list must fill it again at the end.
    const QRect column = classes->geometry();
    Control<forms::VbCheckBox>("chkShortSell")->setValue(1);
    // isVisibleTo asks whether a box would show if the ticket did, so the check holds whether or
    // not the ticket is on screen.
    ASSERT_TRUE(classes->isVisibleTo(t_) && reference->isVisibleTo(t_));
    EXPECT_FALSE(classes->geometry().intersects(reference->geometry()))
        << "the reference box lies under the class list";
    EXPECT_TRUE(column.contains(reference->geometry()));
    // Hiding the reference box by itself has to widen the list again; no other call on the ticket
    // is made between the two lines.
    reference->hide();
    EXPECT_EQ(classes->geometry(), column);
    // An investor never sees it.
    Open(QStringLiteral("SELL"), Names().NseEquity);
    Set("cmbProduct", QStringLiteral("EQUITY"));
    session::Session().InvestorLogin = true;
    // Goes to INTRADAY and back so that the settlement really changes after the investor login is
    // set. Whichever of the two was selected, the last step is a change to DELIVERY, which would
    // show the box to a dealer.
    Set("cmbsettype", QStringLiteral("INTRADAY"));
    Set("cmbsettype", QStringLiteral("DELIVERY"));
    EXPECT_FALSE(Shown("chkShortSell"));
}

// The third value of an investor row picks the colour of the name: N gives green, Y gives yellow.
// An id that is not among the rows blanks the name and its caption, so no earlier client's name
// stays on screen.
TEST_F(TicketTest, InvestorNameInTheMarketsColours) {
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow("INV001", "Asha Rao", "N", "");
    mdlLineReader::AppendInvestorRow("INV009", "Vikram Shah", "Y", "");
    t_->SetInvestersName("INV001", Names().NseEquity, "EQUITY");
    EXPECT_EQ(Text("lbltxtInvName"), "Asha Rao");
    EXPECT_EQ(Text("lblInvestName"), "Investor Name");
    EXPECT_EQ(Colour("lbltxtInvName"), QColor(0, 255, 0));
    t_->SetInvestersName("INV009", Names().NseEquity, "EQUITY");
    EXPECT_EQ(Colour("lbltxtInvName"), QColor(255, 255, 0));
    t_->SetInvestersName("NOBODY", Names().NseEquity, "EQUITY");
    EXPECT_EQ(Text("lbltxtInvName"), "");
    EXPECT_EQ(Text("lblInvestName"), "");
    // Another text in the box (the retained office after a send) leaves no client's name by it,
    // and with the office retained alone the keyboard comes in after it, to type the rest.
    t_->SetInvestersName("INV001", Names().NseEquity, "EQUITY");
    QLineEdit* box = Control<QLineEdit>("edtInvestorID");
    // Writes to the box directly and not through SetInvestersName, so it is the change of text
    // itself that has to blank the name.
    box->setText(QStringLiteral("LOC001"));
    EXPECT_EQ(Text("lbltxtInvName"), "");
    EXPECT_EQ(Text("lblInvestName"), "");
    auto& d = mdlMain::OrderEntryDefaults();
    // With account 0 only the office is retained: nothing is selected and typing continues after
    // it. With account 1 the whole text is selected, so typing replaces it. The cursor stands at 6
    // in both passes, the length of LOC001, so the selection is what tells them apart.
    for (const int account : {0, 1}) {
        SCOPED_TRACE(account);
        d.RetainOfficeId = 1;
        d.RetainAccountCode = account;
        t_->show();
        // hasFocus is true only inside the active window, so the window is activated before the
        // focus is moved.
        QApplication::setActiveWindow(t_->window());
        // The focus is parked on the quantity first. In the second pass the investor box already
        // holds it, and without this detour no new focus event would arrive to apply the changed
        // flag.
        Control<QLineEdit>("edtQty")->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), account == 0 ? QString() : QStringLiteral("LOC001"));
        EXPECT_EQ(box->cursorPosition(), 6);
    }
    // The retain flags live outside the ticket, so the test puts back the two it changed.
    d.RetainOfficeId = 0;
    d.RetainAccountCode = 0;
}

// ---- Request records ----

TEST_F(TicketTest, AddRecordFieldByField) {
    // Starts from the fixture's complete buy order and changes price and protection to values with
    // decimals, so that the scaling shows in the record.
    FillNseBuy();
    Set("edtprice", QStringLiteral("12.35"));
    Set("edtPercen", QStringLiteral("2.5"));
    ASSERT_TRUE(t_->UpdateFormToRec());
    // The record starts zeroed, so a field not set below is expected to be 0. Prices are held in
    // 1/10000 and the protection in 1/100: 12.35 becomes 123500 and 2.5 becomes 250.
    pelk::records::OrderAddRec expected{};
    expected.Quantity = 100;
    expected.SegmentNo = 2;
    expected.InstrumentKind = 8;
    expected.Price = 123500;
    expected.ProtectionPct = 250;
    expected.OrderType = 1;
    expected.FillType = 0;
    expected.Exchange = 0;
    expected.Settlement = 0;
    expected.Side = 0;
    // A new order leaves with 1 here; the field drops to 0 when the dealer has answered the price
    // question with yes and the order is sent again.
    expected.PriceConfirmed = 1;
    const auto& got = t_->Records().add;
    // Compares the numeric part as raw bytes up to the first text field, which catches a shifted
    // field as well as a wrong value. The texts that follow are read through Text instead.
    EXPECT_EQ(std::memcmp(&got.rec, &expected, offsetof(pelk::records::OrderAddRec, InvestorId)),
              0);
    EXPECT_EQ(got.Text(entry::AddRecord::Investor), "INV001");
    EXPECT_EQ(got.Text(entry::AddRecord::Symbol), EquitySymbol(NseStock()));
    EXPECT_EQ(got.Text(entry::AddRecord::Settlor), "");
    EXPECT_EQ(got.Text(entry::AddRecord::ShortSell), "");
    // The wrapped record must have the size of the plain one, since its bytes are what goes out.
    EXPECT_EQ(sizeof got.rec, sizeof(pelk::records::OrderAddRec));
}

// The number sent for a fill type depends on the market: FOK goes as 2 on NSE but as 3 on BSE. The
// displayed word alone is therefore not enough to fill the record.
TEST_F(TicketTest, FillTypeRulesPerExchangeAndTheValidityDate) {
    struct Case {
        QString exchange;
        const char* fill;
        int32_t sent;
    };
    const refdata::DisplayNameSet& n = Names();
    for (const Case& c : std::vector<Case>{{n.NseEquity, "FOK", 2},
                                           {n.NseEquity, "DAY", 0},
                                           {n.BseEquity, "GTS", 5},
                                           {n.BseEquity, "FOK", 3},
                                           {n.Ncd, "GTD", 4},
                                           {n.Ncd, "GTC", 1}}) {
        Open(QStringLiteral("BUY"), c.exchange);
        Set("cmbfilltype", QString::fromLatin1(c.fill));
        // UpdateFormToRec is called directly, so the conversion is tested without the checks and
        // the sending that a press of the order button adds.
        ASSERT_TRUE(t_->UpdateFormToRec());
        EXPECT_EQ(t_->Records().add.rec.FillType, c.sent) << qPrintable(c.exchange) << c.fill;
    }
    // GTD on the commodity market: the picker is enabled and the date goes as yyyymmdd.
    Open(QStringLiteral("BUY"), n.Ncd);
    Set("cmbfilltype", QStringLiteral("GTD"));
    ASSERT_TRUE(Enabled("ExpDT"));
    Control<QDateEdit>("ExpDT")->setDate(QDate(2027, 7, 5));
    ASSERT_TRUE(t_->UpdateFormToRec());
    // The date is packed into one integer: 2027 * 10000 + 7 * 100 + 5 = 20270705.
    EXPECT_EQ(t_->Records().add.rec.ValidityDate, 20270705);
    // Going back to DAY must clear the date. The picker has held 5 July, and an old date must not
    // travel with an order that is valid for the day.
    Set("cmbfilltype", QStringLiteral("DAY"));
    ASSERT_TRUE(t_->UpdateFormToRec());
    EXPECT_EQ(t_->Records().add.rec.ValidityDate, 0);
    EXPECT_EQ(t_->Records().add.rec.SegmentNo, 0);  // blank symbol
}

// The side goes as 0 for a buy, 1 for a sale and 2 for a short sale. The short sale mark serves
// one order: building the record clears the tick and the reference.
TEST_F(TicketTest, ShortSaleSideReferenceAndTheNextOrder) {
    FillNseBuy();
    t_->SetasSell();
    // The detour over INTRADAY makes the settlement change after the side has become a sale, which
    // is the change that brings up the short sell box.
    Set("cmbsettype", QStringLiteral("INTRADAY"));
    Set("cmbsettype", QStringLiteral("DELIVERY"));
    Control<forms::VbCheckBox>("chkShortSell")->setValue(1);
    // The blanks round the reference are there on purpose: the record must hold the trimmed text
    // REF77.
    Set("edtSettlerID", QStringLiteral("  REF77 "));
    ASSERT_TRUE(t_->UpdateFormToRec());
    EXPECT_EQ(t_->Records().add.rec.Side, 2);
    EXPECT_EQ(t_->Records().add.Text(entry::AddRecord::ShortSell), "REF77");
    EXPECT_EQ(Text("edtSettlerID"), "");
    EXPECT_EQ(Control<forms::VbCheckBox>("chkShortSell")->Value(), 0);
    // Building the record a second time without touching the window gives an ordinary sale with no
    // reference, so a short sale cannot slip into the next order.
    ASSERT_TRUE(t_->UpdateFormToRec());
    EXPECT_EQ(t_->Records().add.rec.Side, 1);
    EXPECT_EQ(t_->Records().add.Text(entry::AddRecord::ShortSell), "");
}

TEST_F(TicketTest, LotRangeAndDatatypeOverflow) {
    // True means that the value fits. The accepted range ends one short of the largest 32-bit
    // number on both sides: 2147483646 passes and 2147483647 is refused, with or without the minus
    // sign.
    EXPECT_TRUE(frmEQOrderEntry::HandleDatatypeOverflow(2147483646.0));
    EXPECT_TRUE(frmEQOrderEntry::HandleDatatypeOverflow(-2147483646.0));
    EXPECT_FALSE(frmEQOrderEntry::HandleDatatypeOverflow(2147483647.0));
    EXPECT_FALSE(frmEQOrderEntry::HandleDatatypeOverflow(-2147483647.0));
    EXPECT_FALSE(frmEQOrderEntry::HandleDatatypeOverflow(1e12));
    Open(QStringLiteral("BUY"), Names().NseEquity);
    EXPECT_EQ(t_->GetLot(), 0);  // blank symbol
    const auto& future = First(Segment::NseFo, 2);
    // The first six letters of a contract name are its instrument type, as in
    // FUTIDX-NIFTY-JAN-FEB-SPD, so the product is taken from the contract itself.
    Set("cmbProduct", QString::fromStdString(future.contractName.substr(0, 6)));
    Set("edtSymbol", QString::fromStdString(future.contractName));
    EXPECT_EQ(t_->GetLot(), future.lotSize);
    // A protection beyond 32 bits cannot be put into the record: nothing half-filled stays.
    FillNseBuy();
    // Builds a good record first, so there is something for the failing call to leave untouched.
    ASSERT_TRUE(t_->UpdateFormToRec());
    // The quantity is changed to 5 along with the impossible protection. If the failing call wrote
    // fields before it found the overflow, the record would hold 5; the 100 from the call before
    // proves that it did not.
    Set("edtQty", QStringLiteral("5"));
    Control<QLineEdit>("edtPercen")->setText(QStringLiteral("99999999999"));
    EXPECT_FALSE(t_->UpdateFormToRec());
    EXPECT_EQ(t_->Records().add.rec.Quantity, 100);
}

// ---- Keys of the price and quantity boxes ----

void Press(QWidget* box, int key, const QString& text = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent delivers to the given widget at once, whether or not it has the focus, so the
    // result can be read on the next line. The release follows the press because a real key sends
    // both.
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(box, &up);
}

// The arrow keys, the key filter and the reformatting on leaving work on the same text, so the
// test takes them in turn on one ticket.
TEST_F(TicketTest, PriceStepsFiltersAndGuards) {
    Open(QStringLiteral("BUY"), Names().NseEquity);
    auto* price = Control<QLineEdit>("edtprice");
    struct Step {
        const char* from;
        int key;
        const char* to;
    };
    // A step is one tick of 0.05 and ends on a tick, rounded the way it goes: 100.03 less 0.05 is
    // 99.98 and lands on 99.95, while 100.03 plus 0.05 is 100.08 and lands on 100.10. A price
    // already on a tick moves by exactly one. 0.03 stops at 0, and a blank box counts as 0.
    for (const Step& s : std::vector<Step>{{"100.03", Qt::Key_Down, "99.95"},
                                           {"100.03", Qt::Key_Up, "100.10"},
                                           {"100.05", Qt::Key_Down, "100.00"},
                                           {"0.03", Qt::Key_Down, "0"},
                                           {"", Qt::Key_Up, "0.05"}}) {
        price->setText(QString::fromLatin1(s.from));
        Press(price, s.key);
        EXPECT_EQ(price->text(), s.to) << s.from;
    }
    // Currency futures step by 0.0025 and show four decimals, so the step follows the chosen
    // product within the same exchange.
    Set("cmbProduct", QStringLiteral("FUTCUR"));
    price->setText("82.5000");
    Press(price, Qt::Key_Up);
    EXPECT_EQ(price->text(), "82.5025");
    // Letters never enter; a value beyond 32 bits in 1/10000 is refused, typed or pasted.
    price->setText("12");
    Press(price, Qt::Key_A, "a");
    EXPECT_EQ(price->text(), "12");
    // 214748 is 2147480000 in 1/10000 and still fits into 32 bits. A further 5 would make 2147485,
    // far beyond the limit, so that key is dropped and the text stays as it was.
    price->setText("214748");
    Press(price, Qt::Key_5, "5");
    EXPECT_EQ(price->text(), "214748");
    price->clear();
    // insert brings the text in as one piece, as pasting does. 300000 is 3000000000 in 1/10000, so
    // the whole piece is refused and the box stays empty; it is not cut down to the part that
    // fits.
    price->insert("300000");
    EXPECT_EQ(price->text(), "");
    price->setText("12.5");
    Press(price, Qt::Key_Comma, ",");
    EXPECT_EQ(price->text(), "12.5");
    // Leaving a box writes the price with the market's decimals; what is no number goes.
    const auto leave = [](QLineEdit* box) {
        // Sends the focus event by hand, so the handler runs without a shown window or another box
        // to move to.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    };
    auto* trigger = Control<QLineEdit>("edtTriggerPrice");
    struct Leave {
        const char* product;
        const char* typed;
        const char* left;
    };
    // The product decides the decimals: 12.5 becomes 12.50 for a stock and 12.5000 for a currency
    // future. Surplus digits go, 82.50251 to 82.5025, and a typed 0 stays a price as 0.00 and is
    // not blanked.
    for (const Leave& l : std::vector<Leave>{{"EQUITY", "12.5", "12.50"},
                                             {"FUTCUR", "12.5", "12.5000"},
                                             {"OPTCUR", "82.50251", "82.5025"},
                                             {"EQUITY", "0", "0.00"}}) {
        Set("cmbProduct", QString::fromLatin1(l.product));
        // The trigger price follows the same rule as the price, so each row runs through both
        // boxes.
        for (QLineEdit* box : {price, trigger}) {
            box->setText(QString::fromLatin1(l.typed));
            leave(box);
            EXPECT_EQ(box->text(), l.left) << l.product << " " << l.typed;
        }
    }
}

// A key the filters drop is simply not typed; what is left is reformatted on leaving the box.
TEST_F(TicketTest, ADroppedKeyIsNotTypedAndTheRestStays) {
    FillNseBuy();
    const auto leave = [](QLineEdit* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    };
    struct Case {
        const char* box;
        const char* typed;
        const char* kept;
    };
    // The filter judges key by key. In 12.5.3 the second point is dropped and the 3 still arrives,
    // which gives 12.53. In 2147483648 the last digit would pass the 32-bit limit, so 214748364 is
    // left, while 2147483647 is taken whole. A quantity takes no point, so 1.5 becomes 15.
    for (const Case& c :
         {Case{"edtprice", "12.5.3", "12.53"}, Case{"edtprice", "99.5", "99.50"},
          Case{"edtprice", "-", ""}, Case{"edtQty", "1.5", "15"},
          Case{"edtQty", "2147483648", "214748364"}, Case{"edtQty", "2147483647", "2147483647"},
          Case{"edtQty", "150", "150"}}) {
        auto* box = Control<QLineEdit>(c.box);
        box->clear();
        // keyClicks sends one key event for each character, which a filter working on keys needs;
        // setText would put the whole text in at once.
        QTest::keyClicks(box, QLatin1String(c.typed));
        leave(box);
        EXPECT_EQ(box->text(), QLatin1String(c.kept)) << c.box << " " << c.typed;
    }
}

TEST_F(TicketTest, TheInvestorBoxTypesUpperCaseKeepsWhatItTypedOnEnterAndMovesOn) {
    FillNseBuy();
    auto* box = Control<QLineEdit>("edtInvestorID");
    // The star and the point are dropped, while blank, ampersand, brackets, plus and minus are
    // kept. The letters are raised to capitals as they are typed.
    for (const auto& [typed, kept] :
         {std::pair{"inv0001*.", "INV0001"}, std::pair{"a b&(x)+-", "A B&(X)+-"}}) {
        box->clear();
        QTest::keyClicks(box, QLatin1String(typed));
        EXPECT_EQ(box->text(), QLatin1String(kept)) << typed;
    }
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("inv0"));
    // Enter keeps the typed part INV0 as it stands and does not replace it with an entry of the
    // look-ahead list. It also closes the list and moves the focus to the order button.
    Press(box, Qt::Key_Return, "\r");
    EXPECT_EQ(box->text(), "INV0");
    EXPECT_TRUE(Control<QWidget>("lstInvID")->isHidden());
    // focusWidget is null when no child has the focus; the empty name then fails the comparison
    // instead of crashing the test.
    EXPECT_EQ(t_->focusWidget() ? t_->focusWidget()->objectName() : QString(), "cmd_Order");
}

// Up and Down move the quantity by the step from the defaults: 100 plus 25 is 125. From 10 a step
// down would give -15 and stops at 0.
TEST_F(TicketTest, QuantityStepsShortcutsAndGuards) {
    mdlMain::OrderEntryDefaults().IncrementQty = 25;
    mdlMain::OrderEntryDefaults().EquityOrderQty = 50;
    // One number for each letter from A to Z, divided by bars. The number is the power of ten that
    // the letter writes: the second place gives B a 3 and so 1000, the last gives Z a 6 and so
    // 1000000. A 0 means that the letter has no shortcut.
    mdlMain::OrderEntryDefaults().QuantityShortcuts =
        QStringLiteral("0|3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|");
    FillNseBuy();
    auto* qty = Control<QLineEdit>("edtQty");
    qty->setText("100");
    Press(qty, Qt::Key_Up);
    EXPECT_EQ(qty->text(), "125");
    qty->setText("10");
    Press(qty, Qt::Key_Down);
    EXPECT_EQ(qty->text(), "0");
    // A shortcut replaces the quantity and does not multiply it: from 0, B still gives 1000, and Z
    // then gives 1000000 and not a million times as much. Small and capital letters both work.
    Press(qty, Qt::Key_B, "b");
    EXPECT_EQ(qty->text(), "1000");
    Press(qty, Qt::Key_Z, "Z");
    EXPECT_EQ(qty->text(), "1000000");
    Press(qty, Qt::Key_A, "a");  // no shortcut: the letter is dropped
    EXPECT_EQ(qty->text(), "1000000");
    qty->clear();
    // Inserted text is judged as a whole. One letter refuses all of 12a, and a number beyond 32
    // bits is refused too, while a plain 250 goes in.
    qty->insert("12a");
    EXPECT_EQ(qty->text(), "");
    qty->insert("99999999999");
    EXPECT_EQ(qty->text(), "");
    qty->insert("250");
    EXPECT_EQ(qty->text(), "250");
}

TEST_F(TicketTest, SettlorLookAheadListsTheInvestorsSettlorsForTheMarket) {
    startup::State().IsInvestorMasterLoaded = true;
    const QString file = QDir(dir_->path()).filePath("SETL.dat");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // After the heading line a row holds the investor, the market, the product, one further
        // field and then the settlors. The x stands in that further field and must not turn up in
        // the list, which is what the typed x below checks.
        f.write("SETL|20240115|2\nINV001|NSE|EQUITY|x|S1|S2|T1\nINV001|BSE|EQUITY|x|B1\n");
    }
    // The file is read before the box is used, because the look-ahead works on the rows already
    // taken in. A result of 0 means that the reading succeeded.
    ASSERT_EQ(mdlLineReader::MasterInvSettlerFileRead(file), 0);
    settings_->settlorFile = QStringLiteral("SETL.dat");
    mdlMain::OrderEntryDefaults().SettlorIdOn = 1;
    FillNseBuy();
    // The exchange chosen last shows the settlor box (a buy's settlement hides the shared box).
    Set("cmbexcode", Names().NseEquity);
    auto* box = Control<QLineEdit>("edtSettlerID");
    auto* list = Control<widgets::LookAheadList>("lstInvDisp");
    ASSERT_TRUE(box->isEnabled());
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(Text("lblSettlerID"), "&Settlor ID");
    const auto listed = [&] {
        QStringList ids;
        // The list counts its entries from 1, so the loop runs up to and including ListCount.
        for (int i = 1; i <= list->ListCount(); ++i) {
            ids << list->ItemText(i);
        }
        return ids;
    };
    struct Case {
        const char* typed;
        QStringList ids;
        int heightTwips;  // 0: hidden
    };
    // Capitals do not matter and the text is matched from the start of the id, so s finds S1 and
    // S2 while s2 finds S2 alone. No match and an empty box both close the list. Blanks list every
    // settlor of the market with an empty entry at the end; four entries are no taller than two,
    // so the height is capped at 600.
    for (const Case& c : std::vector<Case>{{"s", {"S1", "S2"}, 600},
                                           {"s2", {"S2"}, 500},
                                           {"x", {}, 0},
                                           {"", {}, 0},
                                           {"  ", {"S1", "S2", "T1", ""}, 600}}) {
        box->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(listed(), c.ids) << c.typed;
        EXPECT_EQ(!list->isHidden(), c.heightTwips > 0) << c.typed;
        if (c.heightTwips > 0) {
            EXPECT_EQ(list->height(), forms::Twips::toPx(c.heightTwips)) << c.typed;
            EXPECT_EQ(list->SelectedItem(), 1);
        }
    }
    // Typing before the window is shown leaves the list open, so the picture has it in view.
    box->setText("s");
    t_->Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t_->grab().save(QDir::currentPath() + "/screenshot-frmEQOrderEntry-settlor.png"));
    t_->Hide();
    // Down with the list closed is swallowed; Enter takes the first entry and moves on.
    box->clear();
    Press(box, Qt::Key_Down);
    EXPECT_TRUE(list->isHidden());
    // Enter with the list open takes the first of the two matches, S1, and closes the list, so a
    // dealer need not go down into it.
    box->setText("S");
    Press(box, Qt::Key_Return, "\r");
    EXPECT_EQ(box->text(), "S1");
    EXPECT_TRUE(list->isHidden());
    // A pick from the list takes its current entry; another market lists its own settlors.
    box->setText("S");
    // The second entry is made current and Enter goes to the list itself, not to the box, so S2
    // must come out and not the first entry again.
    list->Select(2);
    Press(list, Qt::Key_Return, "\r");
    EXPECT_EQ(box->text(), "S2");
    EXPECT_TRUE(list->isHidden());
    Set("cmbexcode", Names().BseEquity);
    EXPECT_TRUE(box->isHidden());  // the class list stands in its place
    // Without an investor master nothing is copied into the box.
    Set("cmbexcode", Names().NseEquity);
    startup::State().IsInvestorMasterLoaded = false;
    // T would match T1. With no investor master loaded, Enter must leave the typed T alone.
    box->setText("T");
    Press(box, Qt::Key_Return, "\r");
    EXPECT_EQ(box->text(), "T");
    settings_->settlorFile.clear();
}

TEST_F(TicketTest, CommodityUnitsInTheCaptionsAndTheSpreadChooserFollowsTheSymbol) {
    const auto& commodity = First(Segment::NcdCommodity);
    // The exchange and the instrument type are set before the symbol, because the unit in the
    // captions comes from the contract found for that symbol.
    Open(QStringLiteral("BUY"), Names().Ncd);
    Set("cmbProduct", QStringLiteral("FUTCOM"));
    Set("edtSymbol", QString::fromStdString(commodity.contractName));
    EXPECT_EQ(Text("lblQty"), "Lot (1KG)");
    EXPECT_EQ(Text("lblPrice"), "Price (1KG)");
    // Entering the price box marks its access key in the caption.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Control<QLineEdit>("edtprice"), &in);
    EXPECT_EQ(Control<QLabel>("lblPrice")->text(), "P&rice (1KG)");
    // An unknown contract keeps the captions; another instrument type puts them back.
    Set("edtSymbol", QStringLiteral("FUTCOM-NOSUCH"));
    EXPECT_EQ(Text("lblQty"), "Lot (1KG)");
    // Opening the ticket for another market has to take the unit out again, or a stock order would
    // still be labelled in kilograms.
    Open(QStringLiteral("BUY"), Names().NseEquity);
    Set("edtSymbol", EquitySymbol(NseStock()));
    EXPECT_EQ(Text("lblQty"), "Qty");
    EXPECT_EQ(Text("lblPrice"), "Price");

    // Every change of the symbol goes to the spread chooser with the button's caption.
    entrytest::SpreadChooser chooser;
    std::vector<QVariantList>& calls = chooser.calls;
    Open(QStringLiteral("SELL"), Names().NseEquity);
    Set("cmbProduct", QStringLiteral("FUTIDX"));
    Set("edtSymbol", QStringLiteral("FUTIDX-NIFTY-JAN-FEB-SPD"));
    // back on an empty vector is undefined, so the test stops here if no call arrived. The last
    // call is compared because setting the product may change the symbol box as well.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(),
              QVariantList({QStringLiteral("FUTIDX-NIFTY-JAN-FEB-SPD"), "Sell &Order", false}));
}

// ---- Checks ----

TEST_F(TicketTest, ChecksInOrderWithTheirMessagesAndRedLabels) {
    // One way to spoil a good order, with the first message it must bring and the label that must
    // turn red.
    struct Case {
        const char* what;
        std::function<void(TicketTest&)> spoil;
        QString message;
        const char* label;  // turned red; null when the check names none
    };
    const QString symbolMissing = QStringLiteral("Enter Valid Symbol.");
    const std::vector<Case> cases = {
        {"no series", [](TicketTest& t) { t.Set("edtSymbol", "ABC"); },
         "Enter Symbol with valid Series enclosed within ( )", nullptr},
        {"empty brackets", [](TicketTest& t) { t.Set("edtSymbol", "ABC ()"); }, "Invalid Symbol.",
         "lblSymbol"},
        {"unknown symbol", [](TicketTest& t) { t.Set("edtSymbol", "ZZZZ (EQ)"); },
         "Invalid Symbol.", "lblSymbol"},
        {"letters in quantity", [](TicketTest& t) { t.Set("edtQty", "12a"); },
         "Quantity out of acceptable range or wrong type", "lblQty"},
        {"zero quantity", [](TicketTest& t) { t.Set("edtQty", "0"); },
         "Quantity should be greater than Zero.", "lblQty"},
        {"letters in price", [](TicketTest& t) { t.Set("edtprice", "1x"); },
         "Price Should be Greater than Zero", "lblPrice"},
        {"stop buy without trigger",
         [](TicketTest& t) {
             // Sets no trigger, so the missing trigger is what stops the order. The price is
             // written after the type, since the price type decides which boxes are open.
             t.Set("cmbmtype", "STPLMT");
             t.Set("edtprice", "12.35");
         },
         "Enter Trigger Price", "lblTriggerPrice"},
        {"stop buy trigger above price",
         [](TicketTest& t) {
             t.Set("cmbmtype", "STPLMT");
             t.Set("edtprice", "12.35");
             // For a stop buy the trigger may not lie above the limit price: 13 against 12.35 is
             // refused.
             t.Set("edtTriggerPrice", "13");
         },
         "Trigger Price Should be lesser than or equal to Pirce", "lblTriggerPrice"},
        {"disclosed above quantity", [](TicketTest& t) { t.Set("edtdqty", "150"); },
         "Disclosed quantity should be less than Order Qty", "lbldqty"},
        {"disclosed below the market's share",
         [](TicketTest& t) {
             // The market's minimum share is set to 10 percent. Of a quantity of 100 that is 10,
             // so the disclosed 5 is too small although it passes the check against the whole
             // quantity.
             session::Flags().MinDisclosedPercent[0] = 10;
             t.Set("edtdqty", "5");
         },
         "Disclosed Qty Should be greater than or equal to 10% of Order Qty", "lbldqty"},
        {"stop market without trigger", [](TicketTest& t) { t.Set("cmbmtype", "STPMKT"); },
         "Trigger Price Should be Greater than Zero", "lblTriggerPrice"},
        {"protection above 100",
         [](TicketTest& t) {
             t.Set("cmbmtype", "MKT");
             // The percentage box is open for MKT orders, so the price type is changed first.
             // 100.5 is a valid number, so it has to fail on the limit and not on its form.
             t.Set("edtPercen", "100.5");
         },
         "Protect % should be lesser than 100.", "lblPercen"},
        {"protection not a number",
         [](TicketTest& t) {
             t.Set("cmbmtype", "MKT");
             t.Set("edtPercen", "abc");
         },
         "Protect % out of acceptable range or wrong type", "lblPercen"},
        {"no investor", [](TicketTest& t) { t.Set("edtInvestorID", " "); }, "Enter Investor ID.",
         "lblinvestorid"},
    };
    for (const Case& c : cases) {
        // Refills the whole order before each spoiling, so that one fault at a time is in the
        // ticket and a message can be tied to it.
        FillNseBuy();
        c.spoil(*this);
        // Remembers how many boxes came up before the press, so the message compared is the first
        // one of this press, even if more follow.
        const size_t boxes = prompt_.calls().size();
        t_->cmd_Order_Click();
        // Stops the test when no box came up, because the next line reads the entry at that
        // position.
        ASSERT_GT(prompt_.calls().size(), boxes) << c.what;
        EXPECT_EQ(prompt_.calls()[boxes].text, c.message) << c.what;
        EXPECT_TRUE(t_->ValidationFailed()) << c.what;
        if (c.label != nullptr) {
            EXPECT_EQ(Colour(c.label), QColor(Qt::red)) << c.what;
        }
        EXPECT_TRUE(bus_.sent.empty()) << c.what;
        // The flag is shared by the session, so it goes back to 0 after each case; otherwise the
        // 10 percent rule would stay on for the cases that follow.
        session::Flags().MinDisclosedPercent[0] = 0;
    }
    // A label turns white again when its check passes.
    FillNseBuy();
    // The quantity and symbol labels were red during the loop. The same ticket, now filled
    // correctly, must turn them white and send exactly one order.
    t_->cmd_Order_Click();
    EXPECT_EQ(Colour("lblQty"), QColor(Qt::white));
    EXPECT_EQ(Colour("lblSymbol"), QColor(Qt::white));
    EXPECT_EQ(bus_.sent.size(), 1u);
}

TEST_F(TicketTest, ValidityDateAndSupervisorQuestions) {
    Open(QStringLiteral("BUY"), Names().Ncd);
    const auto& future = First(Segment::NcdCommodity);
    Set("edtSymbol", QString::fromStdString(future.contractName));
    Set("edtQty", QString::number(future.lotSize));
    Set("edtprice", QStringLiteral("100"));
    Set("edtInvestorID", QStringLiteral("INV001"));
    Set("cmbfilltype", QStringLiteral("GTD"));
    // The session date is 6 July 2027 and the picker is set to the day before, so the validity has
    // already passed. The same fields with the 6th go through below, so the limit itself is
    // allowed.
    bus_.sessionDate = 20270706;
    Control<QDateEdit>("ExpDT")->setDate(QDate(2027, 7, 5));
    t_->cmd_Order_Click();
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().text, "Invalid Validity Date");
    EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::None);
    EXPECT_EQ(Colour("lblExpiryDt"), QColor(Qt::red));
    // The session date itself passes; a quantity above the supervisor's limit is asked.
    Control<QDateEdit>("ExpDT")->setDate(QDate(2027, 7, 6));
    // A limit of 0 lies under any real quantity, so the supervisor's question is sure to come,
    // whatever the lot size of the chosen contract.
    session::Flags().SupervisorQtyLimit = 0;
    // The answer is laid ready before the press, because the question is asked and answered inside
    // cmd_Order_Click.
    prompt_.answerMessage(prompt::vbNo);
    t_->cmd_Order_Click();
    EXPECT_EQ(prompt_.calls().back().text,
              "Quantity Voilates the limit set by Supervisor. Continue?");
    EXPECT_TRUE(bus_.sent.empty());
    // After No the boxes keep their contents, so the same order can be pressed again without
    // refilling. Yes lets it out once, with the validity date in the record.
    prompt_.answerMessage(prompt::vbYes);
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u);
    EXPECT_EQ(bus_.sent[0].code, "DRORADRQ");
    EXPECT_EQ(bus_.sent[0].add().ValidityDate, 20270706);
}

// In edition four the defaults dialog's alert quantity asks before a larger order goes.
TEST_F(TicketTest, TheDefaultsAlertQuantityAsksBeforeALargerOrderInEditionFour) {
    // The edition is set before the ticket is opened, so the whole order is made under edition
    // four.
    session::Session().Edition = 4;
    Open(QStringLiteral("BUY"), Names().Ncd);
    const auto& future = First(Segment::NcdCommodity);
    Set("edtSymbol", QString::fromStdString(future.contractName));
    Set("edtQty", QString::number(future.lotSize * 2));
    Set("edtprice", QStringLiteral("100"));
    Set("edtInvestorID", QStringLiteral("INV001"));
    // The alert quantity is read from the defaults dialog, so it is written into the dialog's own
    // box. With 1 there, an order of two lots is above it.
    forms::FormRegistry::Get<frmEntrySet>()
        .widget()
        ->findChild<QLineEdit*>(QStringLiteral("edtAlertqty"))
        ->setText(QStringLiteral("1"));
    prompt_.answerMessage(prompt::vbNo);
    t_->cmd_Order_Click();
    // Looks through all the messages of the test, not just the last one, so another question asked
    // along the way does not hide this one.
    EXPECT_TRUE(prompt_.messageTexts().contains("Quantity % Deviates,Do U want to Continue?"))
        << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_TRUE(bus_.sent.empty());
}

TEST_F(TicketTest, LotAndTickInTenThousandths) {
    // A quantity off the lot of a future.
    const auto& future = First(Segment::NseFo, 2);
    Open(QStringLiteral("BUY"), Names().NseEquity);
    Set("cmbProduct", QString::fromStdString(future.contractName.substr(0, 6)));
    Set("edtSymbol", QString::fromStdString(future.contractName));
    // One more than a lot misses the multiple when the lot size is above 1. Price and investor are
    // filled correctly, so that the lot is what remains to complain about.
    Set("edtQty", QString::number(future.lotSize + 1));
    Set("edtprice", QStringLiteral("100"));
    Set("edtInvestorID", QStringLiteral("INV001"));
    t_->cmd_Order_Click();
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().text, "Quantity is not in multiples of Lot size");
    EXPECT_EQ(prompt_.calls().back().title, "Pelk Order Entry");
    EXPECT_TRUE(bus_.sent.empty());
    // A price off a 0.05 tick is caught, in 1/10000; on the tick it passes.
    const auto& rix = First(Segment::RixEquity);
    Open(QStringLiteral("BUY"), Names().RixFirst);
    Set("cmbsettype", QStringLiteral("DELIVERY"));
    Set("edtSymbol", QString::fromStdString(rix.symbol));
    Set("edtQty", QString::number(rix.lotSize));
    Set("edtInvestorID", QStringLiteral("INV001"));
    // The test divides whole numbers: 100.03 is 1000300 in 1/10000 and a tick of 0.05 is 500,
    // which leaves 300. 100.05 is 1000500 and leaves nothing. Decimal fractions such as 0.05 have
    // no exact binary form, so a remainder taken on them could refuse good prices.
    Set("edtprice", QStringLiteral("100.03"));
    t_->cmd_Order_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Price should be of order 0.05")
        << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_TRUE(bus_.sent.empty());
    Set("edtprice", QStringLiteral("100.05"));
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u) << qPrintable(prompt_.messageTexts().join("|"));
    // The symbol is typed without a series, and the record carries it with -NR added.
    EXPECT_EQ(bus_.sent[0].texts[1], QString::fromStdString(rix.symbol) + "-NR");
    // NSE stocks and futures are tested against their own 0.05 tick, not a whole unit.
    bus_.sent.clear();
    FillNseBuy();
    // 12.35 is 123500, which is 247 ticks of 500, so it must pass although it is no whole number.
    Set("edtprice", QStringLiteral("12.35"));
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u) << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_EQ(bus_.sent[0].add().Price, 123500);
    Open(QStringLiteral("BUY"), Names().NseEquity);
    Set("cmbProduct", QString::fromStdString(future.contractName.substr(0, 6)));
    Set("edtSymbol", QString::fromStdString(future.contractName));
    Set("edtQty", QString::number(future.lotSize));
    Set("edtInvestorID", QStringLiteral("INV001"));
    Set("edtprice", QStringLiteral("100.07"));
    t_->cmd_Order_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Price should be of order 0.05");
    // The count is still the 1 from the stock order before, which shows that the future at 100.07
    // was held back: 1000700 leaves 200 over.
    EXPECT_EQ(bus_.sent.size(), 1u);
}

// ---- Submission ----

TEST_F(TicketTest, SentOrderLineRetainRulesAndButton) {
    // Without this setting the test could not expect the quantity to come back after the send.
    mdlMain::OrderEntryDefaults().RetainEquityQty = 1;
    FillNseBuy();
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u);
    EXPECT_EQ(bus_.sent[0].code, "EQORADRQ");
    // The whole fixed-size record travels, with the texts inside it, so the byte count must match
    // the record type exactly.
    EXPECT_EQ(bus_.sent[0].bytes.size(), sizeof(pelk::records::OrderAddRec));
    EXPECT_EQ(bus_.sent[0].add().Price, 120000);
    EXPECT_EQ(bus_.sent[0].texts[0], "INV001");
    const QString symbol = EquitySymbol(NseStock());
    ASSERT_EQ(bus_.messages.size(), 1u);
    EXPECT_EQ(bus_.messages[0], "   Pelk :  EQUITY LMT Order Sent DELIVERY " + symbol + " " +
                                    Names().NseEquity + " BUY 100 @ 12 (DAY) for Client INV001");
    // The button stays locked while the answer to the order is awaited, which AnswerDue confirms
    // at the end. This keeps a second press from sending another order in between.
    EXPECT_FALSE(Enabled("cmd_Order"));
    // "Retain Symbol": the symbol stays, price emptied, quantity back to the one just sent.
    EXPECT_EQ(Text("edtSymbol"), symbol);
    EXPECT_EQ(Text("edtprice"), "");
    EXPECT_EQ(Text("edtQty"), "100");
    EXPECT_TRUE(t_->AnswerDue());
}

TEST_F(TicketTest, NoSubscriberKeepsEverythingAndSaysNotSent) {
    // The bus answers 100 for this request, the result when nobody is subscribed. The ticket must
    // then take the order as not sent, although its record was complete.
    bus_.results["EQORADRQ"] = 100;
    FillNseBuy();
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.messages.size(), 1u);
    EXPECT_TRUE(bus_.messages[0].contains(" Order Not Sent "));
    EXPECT_FALSE(bus_.messages[0].contains(" Order Sent "));
    // No answer can come for an order that nobody received, so the button must stay usable and
    // AnswerDue must be false; otherwise the ticket would wait for good.
    EXPECT_TRUE(Enabled("cmd_Order"));
    EXPECT_EQ(Text("edtprice"), "12");
    EXPECT_EQ(Text("edtQty"), "100");
    EXPECT_EQ(Text("edtInvestorID"), "INV001");
    EXPECT_FALSE(t_->AnswerDue());
    // Searches the whole log for an error line, because its place among the other lines does not
    // matter.
    const auto err = std::find_if(bus_.logs.begin(), bus_.logs.end(),
                                  [](const QString& l) { return l.startsWith("ERR"); });
    EXPECT_NE(err, bus_.logs.end());
}

TEST_F(TicketTest, DerivativeTextsAndPreview) {
    mdlMain::OrderEntryDefaults().OrderPreview = 1;
    const auto& future = First(Segment::NseCurrency);
    Open(QStringLiteral("SELL"), Names().NseEquity);
    Set("cmbProduct", QString::fromStdString(future.contractName.substr(0, 6)));
    Set("edtSymbol", QString::fromStdString(future.contractName));
    Set("edtQty", QString::number(future.lotSize));
    Set("cmbmtype", QStringLiteral("MKT"));
    Set("edtInvestorID", QStringLiteral("INV002"));
    // The preview is refused first and accepted after that. The second press uses the ticket as
    // the refusal left it, without refilling.
    bus_.previewAnswer = false;
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.previews.size(), 1u);
    // A market order has no price of its own, so the preview and the message line show MKT where a
    // limit order shows a number.
    EXPECT_EQ(bus_.previews[0].Price, "MKT");
    EXPECT_EQ(bus_.previews[0].ClientCode, "INV002");
    EXPECT_TRUE(bus_.sent.empty());  // a refused preview sends nothing
    // and leaves the ticket as it was, for the next press
    EXPECT_EQ(Text("edtQty"), QString::number(future.lotSize));
    EXPECT_EQ(Text("edtInvestorID"), "INV002");
    bus_.previewAnswer = true;
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u) << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_EQ(bus_.sent[0].code, "DRORADRQ");
    // A currency contract goes with segment 1 where the NSE stock went with 2, although both are
    // entered under the same exchange name.
    EXPECT_EQ(bus_.sent[0].add().SegmentNo, 1);
    EXPECT_TRUE(bus_.messages.back().startsWith("   Pelk :  Currency Derivative MKT Order Sent "));
    EXPECT_TRUE(bus_.messages.back().contains(" SELL " + QString::number(future.lotSize) +
                                              " @ MKT (DAY) for Client INV002"));
}

TEST_F(TicketTest, DerivativeWithoutDerivEntryIsNotSent) {
    bus_.results["DRORADRQ"] = 100;  // nobody subscribed
    const auto& future = First(Segment::NseFo, 2);
    Open(QStringLiteral("BUY"), Names().NseFo);
    Set("cmbProduct", QString::fromStdString(future.contractName.substr(0, 6)));
    Set("edtSymbol", QString::fromStdString(future.contractName));
    Set("edtQty", QString::number(future.lotSize));
    Set("edtprice", QStringLiteral("100"));
    Set("edtInvestorID", QStringLiteral("INV001"));
    t_->cmd_Order_Click();
    // The bus notes a record even when it answers 100, so one entry here means that the ticket
    // tried to send. The message line and the button tell that nobody took it.
    ASSERT_EQ(bus_.sent.size(), 1u) << qPrintable(prompt_.messageTexts().join("|"));
    ASSERT_FALSE(bus_.messages.empty());
    EXPECT_TRUE(
        bus_.messages.back().startsWith("   Pelk :  Equity Derivative LMT Order Not Sent "));
    EXPECT_TRUE(Enabled("cmd_Order"));
    EXPECT_EQ(Text("edtprice"), "100");
    EXPECT_FALSE(t_->AnswerDue());
}

// The ticket keeps a copy of what it sent until the answer is in. The answer -100 asks the dealer
// about the price, and 0 accepts the order.
TEST_F(TicketTest, PriceQuestionResendsExactlyWhatWasSent) {
    FillNseBuy();
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u);
    // The window has moved on (price emptied by the retain rules) when the answer comes.
    Set("edtQty", QStringLiteral("7"));
    prompt_.answerMessage(prompt::vbNo);
    emit notification::EntryRows().priceAnswer(-100);
    EXPECT_EQ(prompt_.calls().back().text, "Price voildated Are you sure you want to continue?");
    EXPECT_EQ(prompt_.calls().back().title, "Pelk Kvo");
    EXPECT_EQ(bus_.sent.size(), 1u);
    // An answer with none due is ignored.
    emit notification::EntryRows().priceAnswer(-100);
    EXPECT_EQ(bus_.sent.size(), 1u);
    EXPECT_TRUE(bus_.logs.back().contains("ignored"));
    // Yes: the same record, confirmed.
    bus_.sent.clear();
    FillNseBuy();
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u);
    Set("edtQty", QStringLiteral("7"));
    prompt_.answerMessage(prompt::vbYes);
    emit notification::EntryRows().priceAnswer(-100);
    ASSERT_EQ(bus_.sent.size(), 2u);
    // Takes a copy of the first record, because the confirmation field is levelled below before
    // the two are compared.
    auto first = bus_.sent[0].add();
    const auto again = bus_.sent[1].add();
    EXPECT_EQ(again.PriceConfirmed, 0);
    EXPECT_EQ(again.Quantity, 100);
    EXPECT_EQ(again.Price, 120000);
    // The confirmation is the one field allowed to differ. With it set to 0 in the copy, the
    // numeric parts must match byte for byte, and the texts are compared separately.
    first.PriceConfirmed = 0;
    EXPECT_EQ(std::memcmp(&first, &again, offsetof(pelk::records::OrderAddRec, InvestorId)), 0);
    EXPECT_EQ(bus_.sent[1].texts, bus_.sent[0].texts);
    // The next order carries 1 again.
    FillNseBuy();
    t_->cmd_Order_Click();
    // The 0 belonged to the resent order alone. If it stuck, later orders would go out as already
    // confirmed and the price question would be skipped.
    EXPECT_EQ(bus_.sent.back().add().PriceConfirmed, 1);
    // The accepted answer with "Retain Symbol" off clears every box but the investor.
    mdlMain::OrderEntryDefaults().RetainSymbol = 0;
    FillNseBuy();
    t_->cmd_Order_Click();
    emit notification::EntryRows().priceAnswer(0);
    EXPECT_EQ(Text("edtSymbol"), "");
    EXPECT_EQ(Text("edtQty"), "");
    // An answer arriving after the ticket was closed and opened for the next order leaves
    // that order's boxes as the dealer filled them.
    FillNseBuy();
    t_->cmd_Order_Click();
    // Closing the ticket gives up its claim on the boxes. The order sent before may still be
    // answered, but that answer must not clear what was typed since.
    t_->Hide();
    FillNseBuy();
    emit notification::EntryRows().priceAnswer(0);
    EXPECT_EQ(Text("edtSymbol"), EquitySymbol(NseStock()));
    EXPECT_EQ(Text("edtQty"), "100");
}

// ---- Modification ----

void FillBook(const QString& mode, const QString& symbol, const QString& exchange) {
    // Puts an order into the shared context as a book does before it opens the ticket. The ticket
    // does not change until ApplyOrderEntryDefaults is called, so a test can still alter a field
    // such as the side in between.
    auto& c = mdlMain::OrderEntryContext();
    c.Mode = mode;
    c.Side = QStringLiteral("BUY");
    c.Symbol = symbol;
    c.Exchange = exchange;
    c.Product = QStringLiteral("EQUITY");
    c.OrderType = QStringLiteral("LMT");
    c.SettlementType = QStringLiteral("DELIVERY");
    c.Validity = QStringLiteral("DAY");
    // The price is in plain units here; the ticket turns 12 into 120000 when it builds the record.
    c.Price = 12;
    c.PendingQty = 100;
    c.TotalQty = 100;
    c.InvestorId = QStringLiteral("INV001");
    c.OrderRef = QStringLiteral("ORD-1");
    c.Timestamp = QStringLiteral("1234567890123");
    c.ReferenceId = QStringLiteral("R1");
    c.LastModDate = QStringLiteral("15/01/2024");
    c.ExecutedQty = 0;
}

// A modification opens with the fields that identify the order locked and those that may change
// open. A press first compares the ticket with the order from the book and sends only if something
// differs.
TEST_F(TicketTest, ModificationLocksComparesAndSends) {
    const QString symbol = EquitySymbol(NseStock());
    FillBook(QStringLiteral("ORDBOOK"), symbol, Names().NseEquity);
    mdlMain::ApplyOrderEntryDefaults(*t_);
    for (const char* locked :
         {"edtSymbol", "cmbexcode", "cmbProduct", "edtInvestorID", "cmbsettype", "edtPercen"}) {
        EXPECT_FALSE(Enabled(locked)) << locked;
    }
    EXPECT_TRUE(Enabled("edtQty"));
    EXPECT_TRUE(Enabled("cmbmtype"));
    EXPECT_EQ(Text("edtQty"), "100");
    Set("edtInvestorID", QStringLiteral("INV001"));
    // Unchanged: told, nothing sent, still modifying.
    t_->cmd_Order_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Order Details Not Modified");
    EXPECT_TRUE(bus_.sent.empty());
    // The mode must survive the refusal, or the next press would send a new order instead of a
    // modification.
    EXPECT_EQ(mdlMain::OrderEntryMode(), "ORDBOOK");
    // A new quantity goes out as a modification and the window returns to a fresh order.
    Set("edtQty", QStringLiteral("150"));
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 1u) << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_EQ(bus_.sent[0].code, "EQORMORQ");
    EXPECT_EQ(bus_.sent[0].bytes.size(), sizeof(pelk::records::OrderModifyRec));
    const auto m = bus_.sent[0].modify();
    // The new quantity and the old pending one go side by side, 150 and 100. The date from the
    // book is read as day, month, year and packed: 15/01/2024 becomes 20240115.
    EXPECT_EQ(m.Quantity, 150);
    EXPECT_EQ(m.PendingQty, 100);
    EXPECT_EQ(m.Price, 120000);
    EXPECT_EQ(m.OrderType, 1);
    EXPECT_EQ(m.LastModDate, 20240115);
    EXPECT_EQ(m.PriceConfirmed, 1);
    // The order of these texts is part of the request: time stamp, reference, order number,
    // investor and symbol.
    EXPECT_EQ(bus_.sent[0].texts,
              (std::vector<QString>{"1234567890123", "R1", "ORD-1", "INV001", symbol}));
    EXPECT_EQ(bus_.messages.back(), "   Pelk :  EQUITY LMT Order Modification Sent " +
                                        Names().NseEquity + " DELIVERY " + symbol +
                                        " BUY (DAY) for Client INV001");
    // After a sent modification the ticket goes straight back to a fresh order. The button is
    // usable at once here, while after a new order it stays locked until the answer.
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
    EXPECT_TRUE(Enabled("edtSymbol"));
    EXPECT_TRUE(Enabled("cmd_Order"));
}

TEST_F(TicketTest, InvestorBookModificationSendsTheOldOrderFirst) {
    const QString symbol = EquitySymbol(NseStock());
    FillBook(QStringLiteral("INVORDBOOK"), symbol, Names().NseEquity);
    // The old order is kept in one shared record, so it is emptied before the test writes its own
    // value into it.
    entry::InvestorOrderToModify().Clear();
    entry::InvestorOrderToModify().SetText(entry::InvestorRecord::Time, "10111213");
    mdlMain::ApplyOrderEntryDefaults(*t_);
    Set("edtprice", QStringLiteral("13"));
    t_->cmd_Order_Click();
    // One press sends two records: the old order first, under its own code and with its own record
    // type, then the modification itself. The shared record is emptied once it has gone.
    ASSERT_EQ(bus_.sent.size(), 2u);
    EXPECT_EQ(bus_.sent[0].code, "EQORMOINVRQ");
    EXPECT_EQ(bus_.sent[0].bytes.size(), sizeof(pelk::records::InvestorOrderRec));
    EXPECT_EQ(entry::InvestorOrderToModify().Text(entry::InvestorRecord::Time), "");
    EXPECT_EQ(bus_.sent[1].code, "EQORMORQ");
    EXPECT_EQ(bus_.sent[1].modify().Price, 130000);
    // No equity component takes the old order: the modification still goes.
    bus_.sent.clear();
    // The old order is information for another component. Nobody taking it must not hold back the
    // modification, so two records are still tried and the message still says sent.
    bus_.results["EQORMOINVRQ"] = 100;
    FillBook(QStringLiteral("INVORDBOOK"), symbol, Names().NseEquity);
    mdlMain::ApplyOrderEntryDefaults(*t_);
    Set("edtprice", QStringLiteral("13"));
    t_->cmd_Order_Click();
    ASSERT_EQ(bus_.sent.size(), 2u);
    EXPECT_EQ(bus_.sent[1].code, "EQORMORQ");
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Sent "));
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
    // The modify record failing to leave keeps the modification on screen.
    bus_.sent.clear();
    // Now the modification itself is not taken. Mode and typed price must stay, so the dealer can
    // press again without going back to the book.
    bus_.results["EQORMORQ"] = 100;
    FillBook(QStringLiteral("INVORDBOOK"), symbol, Names().NseEquity);
    mdlMain::ApplyOrderEntryDefaults(*t_);
    Set("edtprice", QStringLiteral("13"));
    t_->cmd_Order_Click();
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Not Sent "));
    EXPECT_EQ(mdlMain::OrderEntryMode(), "INVORDBOOK");
    EXPECT_EQ(Text("edtprice"), "13");
}

TEST_F(TicketTest, LeavingAModificationAsksToAbort) {
    FillBook(QStringLiteral("ORDBOOK"), EquitySymbol(NseStock()), Names().NseEquity);
    mdlMain::ApplyOrderEntryDefaults(*t_);
    t_->activateWindow();
    QCoreApplication::processEvents();
    // Some platforms refuse to activate windows from code. The question hangs on the ticket losing
    // its activation, so the test is skipped there rather than reported as failed.
    if (QApplication::activeWindow() != t_) {
        GTEST_SKIP() << "the platform does not activate windows";
    }
    QWidget other;
    other.show();
    prompt_.answerMessage(prompt::vbNo);
    // Activating another window takes the activation from the ticket, which raises the question.
    // The events have to be processed for the change to arrive, and the answer must be ready
    // before that.
    other.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().text, "Abort modification in progress?");
    EXPECT_EQ(prompt_.calls().back().title, "Kvo - Confirm modification cancel");
    EXPECT_EQ(mdlMain::OrderEntryMode(), "ORDBOOK");
    EXPECT_TRUE(t_->Visible());
    // After No the ticket has to be active again, because the question comes at the moment it is
    // left; a second leaving needs a new activation.
    t_->activateWindow();
    QCoreApplication::processEvents();
    prompt_.answerMessage(prompt::vbYes);
    other.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
    EXPECT_FALSE(t_->Visible());
}

TEST_F(TicketTest, WindowKeysOfEditionFourAndNewOrdersDuringAModification) {
    // The focus keys belong to edition four, and the edition is looked at when a key arrives: the
    // later change to 1 switches them off without reopening the ticket.
    session::Session().Edition = 4;
    Open(QStringLiteral("BUY"), Names().NseEquity);
    t_->Show();
    QCoreApplication::processEvents();
    auto* qty = Control<QLineEdit>("edtQty");
    qty->setFocus();
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // The key goes to the quantity box even when the focus has moved elsewhere, because Press
    // sends to the widget it is given. The shortcut therefore has to work from a box inside the
    // ticket and not from the window alone.
    Press(qty, Qt::Key_L, {}, both);
    EXPECT_EQ(t_->focusWidget(), Control<QWidget>("edtSymbol"));
    Press(qty, Qt::Key_I, {}, both);
    EXPECT_EQ(t_->focusWidget(), Control<QWidget>("edtInvestorID"));
    Press(qty, Qt::Key_L, {}, Qt::ControlModifier);  // Ctrl alone is no focus key
    EXPECT_EQ(t_->focusWidget(), Control<QWidget>("edtInvestorID"));
    session::Session().Edition = 1;
    Press(qty, Qt::Key_L, {}, both);
    EXPECT_EQ(t_->focusWidget(), Control<QWidget>("edtInvestorID"));

    // Outside a modification F1 asks nothing; inside it, No keeps it and Yes opens a buy.
    Press(qty, Qt::Key_F1);
    EXPECT_TRUE(prompt_.calls().empty());
    FillBook(QStringLiteral("ORDBOOK"), EquitySymbol(NseStock()), Names().NseEquity);
    // The order under modification is a sale, so the buy caption at the end can only come from F1
    // and not from the order in the book.
    mdlMain::OrderEntryContext().Side = QStringLiteral("SELL");
    mdlMain::ApplyOrderEntryDefaults(*t_);
    prompt_.answerMessage(prompt::vbNo);
    Press(qty, Qt::Key_F1);
    ASSERT_EQ(prompt_.calls().size(), 1u);
    EXPECT_EQ(prompt_.calls().back().text, "Abort modification in progress?");
    EXPECT_EQ(mdlMain::OrderEntryMode(), "ORDBOOK");
    prompt_.answerMessage(prompt::vbYes);
    // The same key after Yes drops the modification, unlocks the symbol and empties it, so nothing
    // of the old order is carried into the new one.
    Press(qty, Qt::Key_F1);
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
    EXPECT_EQ(Text("cmd_Order"), "Buy &Order");
    EXPECT_TRUE(Enabled("edtSymbol"));
    EXPECT_EQ(Text("edtSymbol"), "");
    t_->Hide();
}

// F2 and F3 in the ticket outside a modification run the main window's New Buy Order and New
// Sell Order items, as the menu does; an item the menus greyed runs nothing.
TEST_F(TicketTest, TheNewOrderKeysRunTheMainWindowsItems) {
    // Stands in for the main window and hands out two actions by name. Any other name gives null,
    // so a key that asked for the wrong item would leave no entry in the list.
    struct Main : modules::MainWindowStandIn {
        bool Built() const override { return true; }
        QAction* Action(const QString& name) const override {
            return name == QLatin1String("mniEQBuyOrder")    ? buy.get()
                   : name == QLatin1String("mniEQSellOrder") ? sell.get()
                                                             : nullptr;
        }
        std::unique_ptr<QAction> buy = std::make_unique<QAction>();
        std::unique_ptr<QAction> sell = std::make_unique<QAction>();
    } main;
    QStringList ran;
    QObject::connect(main.buy.get(), &QAction::triggered, [&] { ran << "buy"; });
    QObject::connect(main.sell.get(), &QAction::triggered, [&] { ran << "sell"; });
    modules::MainWindowCalls& before = modules::MainWindow();
    modules::SetMainWindow(&main);
    Open(QStringLiteral("BUY"), Names().NseEquity);
    auto* qty = Control<QLineEdit>("edtQty");
    Press(qty, Qt::Key_F2);
    Press(qty, Qt::Key_F3);
    // A disabled action does not emit triggered, so the second F3 must add nothing. The expected
    // list therefore holds one sale for two presses.
    main.sell->setEnabled(false);
    Press(qty, Qt::Key_F3);
    modules::SetMainWindow(&before);
    EXPECT_EQ(ran, QStringList({"buy", "sell"}));
}

// ---- Screenshots ----

// The symbol box shows the longest instrument name of the masters whole, on every screen the
// window scales to.
TEST_F(TicketTest, TheSymbolBoxShowsTheLongestInstrumentWhole) {
    QString longest;
    for (const auto& i : generated_->universe.instruments) {
        // Stocks have no contract name, so their name is made the way the symbol box writes it,
        // with the series in brackets after the symbol.
        const QString name = i.contractName.empty()
                                 ? QString::fromStdString(i.symbol + " (" + i.series + ")")
                                 : QString::fromStdString(i.contractName);
        if (name.size() > longest.size()) {
            longest = name;
        }
    }
    // Guards the test itself: with short names alone in the data, the width check would pass
    // without proving much.
    ASSERT_GE(longest.size(), 30) << longest.toStdString();
    for (const QSize screen :
         {QSize(800, 600), QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // The form takes its scale from the screen size when it is built, so the old one is
        // destroyed, the size set and a new one made, in that order. The loop uses the new form
        // and not the fixture's pointer.
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        auto& t = forms::FormRegistry::Get<frmEQOrderEntry>();
        t.ensureLoaded();
        t.Show();
        auto* box = t.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
        box->setText(longest);
        // The text's room: the box less its frame and the line edit's own margins.
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        // The frame counts on both sides, and 4 more pixels are taken off for the margins inside
        // the box. The text must fit into what remains.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(longest), box->width() - 2 * frame - 4)
            << longest.toStdString() << " in " << box->width() << " pixels";
        t.Hide();
    }
    forms::FormRegistry::DestroyAll();
    // Sets the screen size again after the last destroyed form, so a form made later is not scaled
    // to 1920 by 1080.
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// The investor list drops from its box as wide as the box on every screen, its ids whole: no
// scroll bar across takes a row of a small screen's list.
TEST_F(TicketTest, TheInvestorListShowsItsIdsWithNoScrollBarAcrossOnEveryScreen) {
    startup::State().IsInvestorMasterLoaded = true;
    for (const char* id : {"INV001", "INV002", "INV003", "INV004"}) {
        mdlLineReader::AppendInvestorRow(id, "Asha Rao", "N", "");
    }
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        auto& t = forms::FormRegistry::Get<frmEQOrderEntry>();
        t.ensureLoaded();
        t.Show();
        // The list opens on typing, which needs the box to have the focus, and that in turn needs
        // an active window.
        QApplication::setActiveWindow(&t);
        auto* box = t.findChild<QLineEdit*>(QStringLiteral("edtInvestorID"));
        auto* list = t.findChild<widgets::LookAheadList*>(QStringLiteral("lstInvID"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(list, nullptr);
        box->setFocus();
        box->clear();
        // INV is the start of all four ids, so the list opens with four rows.
        QTest::keyClicks(box, QStringLiteral("INV"));
        QApplication::processEvents();
        // A closed list would have no visible scroll bar either, so the list must be seen open
        // before the next check means anything.
        ASSERT_TRUE(list->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible())
            << "a column of " << list->columnWidth(0) << " pixels in a list " << list->width()
            << " pixels wide";
        t.Hide();
    }
    forms::FormRegistry::DestroyAll();
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

TEST_F(TicketTest, Screenshots) {
    FillNseBuy();
    Set("edtdqty", QStringLiteral("50"));
    t_->SetInvestersName("INV001", Names().NseEquity, "EQUITY");
    t_->Show();
    QCoreApplication::processEvents();
    const QString dir = QDir::currentPath();
    // Checks that the picture could be written into the working directory; the picture itself is
    // left for a person to look at.
    EXPECT_TRUE(t_->grab().save(dir + "/screenshot-frmEQOrderEntry-buy.png"));
    const QString symbol = EquitySymbol(NseStock());
    FillBook(QStringLiteral("ORDBOOK"), symbol, Names().NseEquity);
    mdlMain::OrderEntryContext().Side = QStringLiteral("SELL");
    mdlMain::ApplyOrderEntryDefaults(*t_);
    Set("edtInvestorID", QStringLiteral("INV001"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(t_->grab().save(dir + "/screenshot-frmEQOrderEntry-sell-modify.png"));
}

// What other areas ask of the tickets reaches the tickets' own windows.
TEST_F(TicketTest, OtherAreasReachTheTicketsThroughTheirCalls) {
    modules::EntryCalls& calls = modules::Entry();
    // Ticket returns the common base class, so the fixture's pointer is cast to it before the
    // addresses are compared. The dynamic_cast below shows that true gives the odd lot form and
    // not the same ticket again.
    EXPECT_EQ(calls.Ticket(false), static_cast<mdlMain::OrderTicket*>(t_));
    EXPECT_NE(dynamic_cast<frmEQOddLotOrderEntry*>(calls.Ticket(true)), nullptr);

    calls.ShowEntryBoard(QStringLiteral("SP"));
    EXPECT_EQ(Text("lbltxtBoard"), "SP");
    calls.PutEntryInvestor(QStringLiteral("INV5"), QStringLiteral("Five"));
    EXPECT_EQ(t_->InvestorBox()->text(), "INV5");
    EXPECT_EQ(Text("lbltxtInvName"), "Five");
    EXPECT_TRUE(Shown("lbltxtInvName"));
    calls.ClearEntryInvestor();
    EXPECT_TRUE(t_->InvestorBox()->text().isEmpty());
    EXPECT_TRUE(Text("lbltxtInvName").isEmpty());

    // The board ticket writes its caption again; the quick ticket's order button is held and
    // released.
    auto& board = forms::FormRegistry::Get<frmEQOddLotOrderEntry>();
    board.setCaption(QStringLiteral("before"));
    calls.SetOddLotCaption(QStringLiteral("ABC"));
    // Checks that the caption was rewritten and leaves its wording open.
    EXPECT_NE(board.Caption(), "before");
    auto& quick = forms::FormRegistry::Get<frmQOrderEntry>();
    calls.HoldQuickOrder();
    EXPECT_FALSE(quick.cmd_Order().isEnabled());
    calls.ReleaseQuickOrder();
    EXPECT_TRUE(quick.cmd_Order().isEnabled());

    // The quantity takes the focus only while the window is shown; the order button comes on
    // once the transaction password is taken.
    t_->Show();
    Control<QWidget>("edtSymbol")->setFocus();
    // A hidden window still remembers which child had the focus, so focusWidget can show that the
    // call on a hidden ticket changed nothing. The same call after Show must move the focus to the
    // quantity.
    t_->Hide();
    calls.FocusEntryQuantity();
    EXPECT_EQ(t_->focusWidget(), Control<QWidget>("edtSymbol"));
    t_->Show();
    calls.FocusEntryQuantity();
    EXPECT_EQ(t_->focusWidget(), Control<QWidget>("edtQty"));
    Control<QWidget>("cmd_Order")->setEnabled(false);
    calls.EnableEntryOrder();
    EXPECT_TRUE(Control<QWidget>("cmd_Order")->isEnabled());
    t_->Hide();

    // The defaults dialog's boxes, the dialog loaded to read them.
    const frmEntrySet& defaults = forms::FormRegistry::Get<frmEntrySet>();
    // Compares with what the dialog itself returns, so the test does not depend on the default
    // values. The result is optional and must hold a value, even if that is an empty text.
    EXPECT_EQ(calls.EntryDefaultsText(modules::EntryDefaultsBox::Exchange),
              std::optional<QString>(defaults.DefaultExchange()));
    EXPECT_EQ(calls.EntryDefaultsText(modules::EntryDefaultsBox::DepthUpDown),
              std::optional<QString>(defaults.DepthUpDownFlag()));
    EXPECT_FALSE(defaults.isUnloaded());

    calls.HidePreviewQuantityRows();
    const QWidget& preview = *forms::FormRegistry::Get<frmOrderPreview>().widget();
    for (const char* row : {"lblOrderType", "edtOrderType", "Label3", "lblDisclosedQty",
                            "edtDisclosedQty", "Label6"}) {
        const auto* w = preview.findChild<QWidget*>(QLatin1String(row));
        ASSERT_NE(w, nullptr) << row;
        // isHidden reads the state of the row itself. The preview is not shown in this test, so
        // isVisible would be false for its rows in any case and would prove nothing.
        EXPECT_TRUE(w->isHidden()) << row;
    }
}

}  // namespace
}  // namespace tickettest
