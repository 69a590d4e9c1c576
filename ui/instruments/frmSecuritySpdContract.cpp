/*
 * Lets the user pick a market, a product and a spread symbol, asks the server about that contract
 * and shows the answer in read-only boxes. Choosing a market refills the products, and the first
 * letter of a symbol fills the look-ahead list from the derivative master for the chosen market
 * and product. Refresh turns the picker's contents into a request record, and the answer comes
 * back on its own through the subscription made at loading. The table of detail boxes is shared
 * state: the constructor builds the boxes from it, clearing walks it, and the answer addresses the
 * boxes by the names it gives.
 */
#include "instruments/frmSecuritySpdContract.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/VbString.h"
#include "instruments/DetailsPicker.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainState.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;

namespace {

constexpr const char* kForm = "frmSecuritySpdContract";

}  // namespace

namespace pelkui_instruments {

// Ties the window to its answer: rows of this kind reach CallResponse, while Load subscribes to
// the topics that belong to the registration.
void RegisterFrmSecuritySpdContract() {
    modules::RegisterWindow<frmSecuritySpdContract>(QString::fromLatin1(kForm))
        .row(notification::rows::UIFOSPRES(), &frmSecuritySpdContract::CallResponse);
}

}  // namespace pelkui_instruments

namespace {

// Detail boxes: label caption, box name, row, column, spanning the frame.
struct DetailSpec {
    const char* label;
    const char* caption;
    // Becomes the object name of the box. ShowAnswer and ClearDetails ask Box() for the same
    // names, so a change here has to be made there too.
    const char* box;
    int row, col;
    // A wide box covers the three columns after its label, so no other entry may use column 1 of
    // the same row.
    bool wide;
};
constexpr DetailSpec kDetails[] = {
    {"lblSeries", "Contract Symbol 1", "edtSymb1", 0, 0, true},
    {"lblBcStDate", "Contract Symbol 2", "edtSymb2", 1, 0, true},
    {"Label1", "Underlying Symbol", "edtUnderSymbol", 2, 0, true},
    {"lblNDStdate", "Low Range", "edtLow", 3, 0, false},
    {"lblBcEndDate", "High Range", "edtHigh", 3, 1, false},
    {"lblToken", "Reference Price", "edtRefPri", 4, 0, false},
    {"lblNDEndDate", "Status", "edtStatus", 4, 1, false},
};

}  // namespace

frmSecuritySpdContract::frmSecuritySpdContract() : ContractDetailsForm(QString::fromLatin1(kForm)) {
    setCaption(QStringLiteral("Spread Contract Details"));
    setKeyPreview(true);
    setMdiChild(true);
    const instruments::ContractPicker picker = MakePicker("cmdrefresh", 330);
    // Kept for edtSymbol_Change, which passes it on each time it places the look-ahead list.
    labelWidthPx_ = forms::Twips::toPx(2925);

    auto* frame2 = new QGroupBox(QStringLiteral("Details"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* details = new QGridLayout(frame2);
    details->setContentsMargins(8, 6, 8, 6);
    for (const DetailSpec& d : kDetails) {
        auto* label = new QLabel(QString::fromLatin1(d.caption), frame2);
        label->setObjectName(QString::fromLatin1(d.label));
        auto* box = new QLineEdit(frame2);
        box->setObjectName(QString::fromLatin1(d.box));
        box->setReadOnly(true);
        // Each logical column takes two grid columns, label then box. For "edtHigh", with col 1,
        // the label lands in grid column 2 and the box in 3; a wide box at col 0 starts in 1 and
        // spans 1 to 3.
        details->addWidget(label, d.row, d.col * 2);
        details->addWidget(box, d.row, d.col * 2 + 1, 1, d.wide ? 3 : 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(picker.frame);
    layout->addWidget(frame2);
    // The picker's controls come from the base class, so their events reach this window only
    // through these three callbacks.
    WirePicker(picker, {.exchangeClick = [this] { cmbExchange_Click(); },
                        .symbolChange = [this] { edtSymbol_Change(); },
                        .refreshClick = [this] { cmdrefresh_Click(); }});
}

void frmSecuritySpdContract::Load() {
    instruments::SubscribeAnswerOnce(modules::RowTopics<frmSecuritySpdContract>(),
                                     Label("InitSubscribes"));
    resize(forms::Twips::toPx(7800), sizeHint().height());
    Move(8300, 4500);
    forms::ScaleFormToScreen(*this);
    PopulateEnums();
}

void frmSecuritySpdContract::PopulateEnums() {
    refdata::SettingSource& s = refdata::Settings();
    QStringList markets;
    // Either NSE derivative segment is enough, and both together still list NSE once. The entry
    // carries the equity segment's display name, which cmbExchange_Click recognises through
    // IsNseName.
    if (s.Enabled(refdata::Market::NseFo) || s.Enabled(refdata::Market::NseCurrency)) {
        markets << refdata::MarketDisplayNames().NseEquity;
    }
    if (s.Enabled(refdata::Market::Mcx)) {
        markets << refdata::MarketDisplayNames().Mcx;
    }
    ListMarkets(markets);
}

void frmSecuritySpdContract::cmbExchange_Click() {
    // Emptied first, because the products of the market chosen before would otherwise stay in the
    // box.
    cmbProduct_->Clear();
    const QString x = cmbExchange_->Text();
    refdata::SettingSource& s = refdata::Settings();
    const bool fo = s.Enabled(refdata::Market::NseFo);
    const bool currency = s.Enabled(refdata::Market::NseCurrency);
    if (x == refdata::MarketDisplayNames().Mcx) {
        if (currency) {
            cmbProduct_->AddItem(QStringLiteral("FUTCUR"));
            cmbProduct_->setText(QStringLiteral("FUTCUR"));
        }
    } else if (refdata::IsNseName(x)) {
        if (fo) {
            cmbProduct_->AddItem(QStringLiteral("FUTIDX"));
            cmbProduct_->AddItem(QStringLiteral("FUTSTK"));
        }
        if (currency) {
            cmbProduct_->AddItem(QStringLiteral("FUTCUR"));
            cmbProduct_->AddItem(QStringLiteral("FUTIRD"));
        }
        // Picks a default only when something was listed. If futures are off but the list is not
        // empty, currency must be on, so the FUTCUR chosen here is present.
        if (cmbProduct_->ListCount() > 0) {
            cmbProduct_->setText(fo ? QStringLiteral("FUTIDX") : QStringLiteral("FUTCUR"));
        }
    }
}

// Exactly one character after trimming builds the list; longer text only moves within the rows
// already there. Blank text does neither and goes straight to ShowSymbolList.
void frmSecuritySpdContract::edtSymbol_Change() {
    const QString text = edtSymbol_->text();
    const QString x = cmbExchange_->Text();
    const QString p = cmbProduct_->Text();
    if (vb::Trim(text).size() == 1) {
        static const QStringList kNse = {"FUTSTK", "FUTIDX", "FUTCUR", "FUTIRD"};
        int kind = 0;  // 1 NSE futures, 2 MCX futures
        if (refdata::IsNseName(x) && kNse.contains(p)) {
            kind = 1;
        } else if (x == refdata::MarketDisplayNames().Mcx && p == QLatin1String("FUTCUR")) {
            kind = 2;
        }
        lstDisp_->show();
        if (kind != 0) {
            // Every spread contract of the product on the market, in the table's order.
            std::vector<widgets::LookAheadModel::Row> rows;
            const refdata::DerivTable& t = refdata::Master().DerivMaster;
            const std::string product = p.toStdString();
            t.ForEachFilled([&](int r) {
                const std::string_view symbol = t.View(r, refdata::DerivCol::Symbol);
                const std::string_view unique = t.View(r, refdata::DerivCol::UniqueId);
                // An empty id is tested before its first character is read, and then counts as not
                // beginning with 8, which puts the row on the NSE side.
                const bool eight = !unique.empty() && unique[0] == '8';
                // The first comparison keeps ids beginning with 8 for MCX and the others for NSE.
                // The length test must stay ahead of substr: for a two-character symbol, size() -
                // 3 would wrap to a huge position and substr would throw.
                if (eight == (kind == 2) && symbol.find(product) != std::string_view::npos &&
                    symbol.size() >= 3 && symbol.substr(symbol.size() - 3) == "SPD") {
                    rows.push_back({refdata::ToQString(symbol), {}});
                }
            });
            lstDisp_->setItems(std::move(rows));
            // The list counts its rows from 1, so this selects the first match.
            if (lstDisp_->ListCount() > 0) {
                lstDisp_->Select(1);
            }
        }
    } else if (vb::Trim(text).size() > 1) {
        mdlGenericCodes::RollInTheList(text, *lstDisp_);
    }
    ShowSymbolList(text, labelWidthPx_, 2);
}

void frmSecuritySpdContract::ClearDetails() {
    for (const DetailSpec& d : kDetails) {
        Box(d.box)->clear();
    }
}

// The record holds only a pointer into the caller's string. That string must outlive the record
// and must not be changed until the request has been sent.
rec::SpreadInfoRequestRec frmSecuritySpdContract::BuildRequest(std::u16string& symbol) const {
    rec::SpreadInfoRequestRec r{};
    const QString p = cmbProduct_->Text();
    // The currency and interest rate futures ask with kind 8. Everything else, an empty product
    // box included, asks with 5.
    r.Product = p == QLatin1String("FUTCUR") || p == QLatin1String("FUTIRD") ? 8 : 5;
    r.Exchange =
        mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbExchange_->Text())).toInt();
    symbol = edtSymbol_->text().toStdU16String();
    r.Symbol = symbol.data();
    r.ReportType = 0;
    return r;
}

void frmSecuritySpdContract::cmdrefresh_Click() {
    const std::optional<int32_t> sent =
        Refresh("INSSPINFREQ", QStringLiteral("Spread Contract Details Request Sent......"),
                [this](std::u16string& symbol) { return BuildRequest(symbol); });
    // Both an empty result and a zero pass silently. Only a non-zero code is logged, and then the
    // optional surely holds a value, so reading it below is valid.
    if (sent.value_or(0) != 0) {
        refdata::Settings().WriteLog(
            2, 1, QStringLiteral("Spread Contract Details Request not sent (%1)").arg(*sent));
    }
}

void frmSecuritySpdContract::CallResponse(const notification::SpreadContractItem& item) {
    // An answer that arrives while the window is not taking answers is dropped, not kept for
    // later.
    if (ShowsAnswers()) {
        ShowAnswer(item.raw, QStringList(item.texts.begin(), item.texts.end()));
    }
}

void frmSecuritySpdContract::ShowAnswer(const rec::SpreadContractReplyRec& r,
                                        const QStringList& texts) {
    err::Guard(Label("CallResponse"), [&] {
        // Texts: status, first leg, second leg, underlying.
        Box("edtSymb1")->setText(texts.value(1));
        // value() gives an empty string for an index past the end, so a short list of texts blanks
        // the box instead of failing.
        Box("edtSymb2")->setText(texts.value(2));
        Box("edtStatus")->setText(texts.value(0));
        Box("edtHigh")->setText(QString::number(r.HighRange));
        Box("edtLow")->setText(QString::number(r.LowRange));
        Box("edtUnderSymbol")->setText(texts.value(3));
        Box("edtRefPri")->setText(QString::number(r.RefPrice));
    });
}

void frmSecuritySpdContract::KeyPress(int16_t& keyAscii) {
    EscapeHides(keyAscii);  // the key goes on to the control
}
