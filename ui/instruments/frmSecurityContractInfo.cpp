#include "instruments/frmSecurityContractInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "instruments/DetailsPicker.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;

namespace {

constexpr const char* kForm = "frmSecurityContractInfo";

}  // namespace

namespace pelkui_instruments {

void RegisterFrmSecurityContractInfo() {
    modules::RegisterWindow<frmSecurityContractInfo>(QString::fromLatin1(kForm))
        .row(notification::rows::UIINSFOREP(), &frmSecurityContractInfo::CallResponse);
}

}  // namespace pelkui_instruments

namespace {

QString TypeName(int index) {
    return mdlEnum::GetInstrumentTypeName(index);
}

QString DateText(int32_t yyyymmdd) {
    return modStrings::DispDate(yyyymmdd);
}

// The detail boxes per frame: label caption and box name.
struct BoxSpec {
    const char* caption;
    const char* name;
};
struct FrameSpec {
    const char* name;
    const char* caption;
    std::vector<BoxSpec> boxes;
};
const std::vector<FrameSpec>& Frames() {
    static const std::vector<FrameSpec> frames = {
        {"Frame2",
         "Exchange Details",
         {{"Exch Token No", "edtExchToken"},
          {"Underlying Symbol", "edtUnderSymbol"},
          {"Exch Info", "edtExchID"},
          {"Instrument Type", "edtInstrument"},
          {"Option Type", "edtOption"},
          {"Strike Price", "edtStPri"},
          {"Expiry Date", "edtExpDt"},
          {"Price Filter Low", "edtPriLo"},
          {"Price Filter High", "edtPrihi"},
          {"Lot", "edtLot"},
          {"Tick", "edtTick"}}},
        {"Frame3",
         "Margin Percentage",
         {{"Gross Exposure", "edtGrossExp"},
          {"CarryFwd Margin", "edtCarrMar"},
          {"Intraday Margin", "edtIntraMar"},
          {"Total Margin", "edtTotMar"},
          {"Special Buy Margin", "edtSplBMar"},
          {"Special Sell Margin", "edtSplSMar"},
          {"Tender Buy Margin", "edtTenderBuy"},
          {"Tender Sell Margin", "edtTenderSell"},
          {"Additional Buy Margin", "edtAddBuyMar"},
          {"Additional Sell Margin", "edtAddSellMar"}}},
        {"Frame4",
         "Trading Units",
         {{"Cost Per Tick", "edtCostPerTick"},
          {"Price Unit", "edtPriUnit"},
          {"Qty Unit", "edtQtyUnit"},
          {"Delivery Unit", "edtDelUnit"},
          {"Qty Multiplier", "edtMul"},
          {"Price Multiplier", "edtPriceMultipler"},
          {"Price Quotation Metric", "edtPriMetric"},
          {"Price Quotation Units", "edtPriQtUnits"},
          {"Max Order Size", "edtMaxSize"},
          {"Max Order Value", "edtMaxVal"}}},
        {"Frame5",
         "Date",
         {{"Tender Start Date", "edtTenderst"}, {"Tender End Date", "edtTenderEnd"}}},
        {"Frame6", "Spread Info", {{"IM Spread Benefit Flag", "edtSpreadBft"}}},
    };
    return frames;
}

// The boxes that show "NA" for every product but the commodity futures.
constexpr const char* kCommodityOnly[] = {
    "edtQtyUnit",    "edtPriUnit",   "edtDelUnit",    "edtSplBMar",  "edtSplSMar",  "edtTenderBuy",
    "edtTenderSell", "edtAddBuyMar", "edtAddSellMar", "edtTenderst", "edtTenderEnd"};

}  // namespace

frmSecurityContractInfo::frmSecurityContractInfo()
    : ContractDetailsForm(QString::fromLatin1(kForm)) {
    setCaption(QStringLiteral("Contract Details"));
    setKeyPreview(true);
    setMdiChild(true);
    const instruments::ContractPicker picker = MakePicker("cmdRefresh", 300);
    picker.grid->setContentsMargins(8, 2, 8, 2);
    picker.grid->setVerticalSpacing(1);
    Label2_ = new QLabel(QStringLiteral("Label1"), picker.frame);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setFixedWidth(forms::Twips::toPx(3000));
    Label2_->hide();

    // Rows are kept tight: the 34 boxes fit the shorter screens once their fonts are scaled.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(picker.frame);
    for (const FrameSpec& f : Frames()) {
        auto* frame = new QGroupBox(QString::fromLatin1(f.caption), this);
        frame->setObjectName(QString::fromLatin1(f.name));
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(8, 2, 8, 2);
        grid->setVerticalSpacing(1);
        for (size_t i = 0; i < f.boxes.size(); ++i) {
            const int row = static_cast<int>(i / 2);
            const int col = static_cast<int>(i % 2) * 2;
            auto* label = new QLabel(QString::fromLatin1(f.boxes[i].caption), frame);
            auto* box = new QLineEdit(frame);
            box->setObjectName(QString::fromLatin1(f.boxes[i].name));
            box->setReadOnly(true);
            box->setFixedHeight(forms::Twips::toPx(285));
            grid->addWidget(label, row, col);
            grid->addWidget(box, row, col + 1);
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setColumnMinimumWidth(0, 150);
        grid->setColumnMinimumWidth(2, 150);
        layout->addWidget(frame);
        if (f.name == std::string_view("Frame2")) {
            frame2_ = frame;
        }
    }
    layout->addStretch(1);
    WirePicker(picker, {.exchangeClick = [this] { cmbExchange_Click(); },
                        .symbolChange = [this] { edtSymbol_Change(); },
                        .refreshClick = [this] { cmdrefresh_Click(); }});
}

void frmSecurityContractInfo::showEvent(QShowEvent* event) {
    forms::VbForm::showEvent(event);
    // Placed at 8300 twips from the left, the window would reach past the workspace.
    MoveInsideWorkspace();
}

void frmSecurityContractInfo::Load() {
    instruments::SubscribeAnswerOnce(modules::RowTopics<frmSecurityContractInfo>(),
                                     Label("InitSubscribes"));
    resize(forms::Twips::toPx(8400), sizeHint().height());
    Move(8300, 400);
    PopulateEnums();
    forms::ScaleFormToScreen(*this);
    // The columns' least widths follow the screen as the fonts do.
    const double h = forms::ScaleRatioX();
    for (const QGroupBox* frame : findChildren<QGroupBox*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(frame->layout())) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                grid->setColumnMinimumWidth(c, static_cast<int>(grid->columnMinimumWidth(c) * h));
            }
        }
    }
    resize(width(), sizeHint().height());
}

void frmSecurityContractInfo::PopulateEnums() {
    refdata::SettingSource& s = refdata::Settings();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    QStringList markets;
    if (s.Enabled(refdata::Market::NseFo) || s.Enabled(refdata::Market::NseCurrency)) {
        markets << n.NseEquity;
    }
    if (s.Enabled(refdata::Market::Mcx)) {
        markets << n.Mcx;
    }
    if (s.Enabled(refdata::Market::Ncd)) {
        markets << n.Ncd;
    }
    if (s.Enabled(refdata::Market::Mcd)) {
        markets << n.Mcd;
    }
    ListMarkets(markets);
}

void frmSecurityContractInfo::cmbExchange_Click() {
    cmbProduct_->Clear();
    const QString x = cmbExchange_->Text();
    refdata::SettingSource& s = refdata::Settings();
    const bool fo = s.Enabled(refdata::Market::NseFo);
    const bool currency = s.Enabled(refdata::Market::NseCurrency);
    if (x == refdata::MarketDisplayNames().Mcx) {
        cmbProduct_->AddItem(TypeName(5));
        cmbProduct_->AddItem(TypeName(10));
        cmbProduct_->setText(TypeName(5));
    }
    if (refdata::IsNseName(x)) {
        if (fo) {
            for (const int t : {2, 1, 4, 3}) {
                cmbProduct_->AddItem(TypeName(t));
            }
        }
        if (currency) {
            for (const int t : {5, 10, 9}) {
                cmbProduct_->AddItem(TypeName(t));
            }
        }
        if (cmbProduct_->ListCount() > 0) {
            cmbProduct_->setText(fo ? TypeName(2) : TypeName(5));
        }
    }
    if (x == refdata::MarketDisplayNames().Ncd || x == refdata::MarketDisplayNames().Mcd) {
        cmbProduct_->AddItem(TypeName(6));
        cmbProduct_->setText(TypeName(6));
    }
}

QString frmSecurityContractInfo::lookAheadKey() const {
    const QString x = cmbExchange_->Text();
    const QString p = cmbProduct_->Text();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    if (x == n.BseEquity) {
        return p == TypeName(0) ? QStringLiteral("BSEEQUITY") : QString();
    }
    if (refdata::IsNseName(x)) {
        if (p == TypeName(1) || p == TypeName(2) || p == TypeName(5) || p == TypeName(9) ||
            p == TypeName(10)) {
            return QStringLiteral("NSEFUTURE");
        }
        if (p == TypeName(3) || p == TypeName(4)) {
            return QStringLiteral("NSEOPTIONS");
        }
        return {};
    }
    if (x == n.Mcx) {
        return p == TypeName(5) || p == TypeName(10) ? QStringLiteral("MCXFUTURE") : QString();
    }
    if (x == n.Ncd) {
        return p == TypeName(6) ? QStringLiteral("NCDCOMM") : QString();
    }
    if (x == n.Mcd) {
        return p == TypeName(6) ? QStringLiteral("MCDCOMM") : QString();
    }
    return {};
}

void frmSecurityContractInfo::edtSymbol_Change() {
    const QString text = edtSymbol_->text();
    const auto n = static_cast<int16_t>(vb::Trim(text).size());
    QString key;
    if (n == 1) {
        key = lookAheadKey();
        lstDisp_->show();
    } else if (n > 1) {
        mdlGenericCodes::RollInTheList(text, *lstDisp_);
    }
    if (!key.isEmpty()) {
        mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *lstDisp_, *cmbProduct_, n);
    }
    ShowSymbolList(text, Label2_->width(), 0);
}

void frmSecurityContractInfo::ClearDetails() {
    for (const FrameSpec& f : Frames()) {
        for (const BoxSpec& b : f.boxes) {
            Box(b.name)->clear();
        }
    }
}

rec::InstrumentInfoRequestRec frmSecurityContractInfo::BuildRequest(std::u16string& symbol) const {
    rec::InstrumentInfoRequestRec r{};
    const QString p = cmbProduct_->Text();
    r.Product = p == TypeName(5) || p == TypeName(10) || p == TypeName(9) ? 8
                : p == TypeName(6)                                        ? 0
                                                                          : 5;
    const int index = mdlEnum::GetExchangeIndexByName(cmbExchange_->Text());
    const QString code = mdlEnum::GetExchangeCode(index);
    r.Exchange = code.isEmpty() ? 8 : static_cast<int32_t>(vb::Val(code));
    symbol = edtSymbol_->text().toStdU16String();
    r.Symbol = symbol.data();
    r.ReportType = 0;
    return r;
}

void frmSecurityContractInfo::cmdrefresh_Click() {
    Refresh("INSINFREQ", QStringLiteral("Instrument Details Request Sent......"),
            [this](std::u16string& symbol) { return BuildRequest(symbol); });
}

void frmSecurityContractInfo::CallResponse(const notification::ContractItem& item) {
    if (ShowsAnswers()) {
        ShowAnswer(item);
    }
}

void frmSecurityContractInfo::ShowAnswer(const notification::ContractItem& a) {
    using C = rec::ContractDetailsReplyRec;
    err::Guard(Label("CallResponse"), [&] {
        const auto num = [](double v) { return modules::NumberText(v); };
        const auto text = [&a](char16_t* C::*field) { return a.text(field); };
        using mdlMainGenericCode::Log;
        Log(QStringLiteral("st_CarryFwdMarPct-->") + num(a.CarryFwdMarPct));
        Log(QStringLiteral("st_IntraDayMarPct-->") + num(a.IntraDayMarPct));
        Log(QStringLiteral("st_TotMargin-->") + text(&C::st_TotMargin));
        Log(QStringLiteral("st_SpeBMar-->") + text(&C::st_SpeBMar));
        Log(QStringLiteral("st_SpeSMar-->") + text(&C::st_SpeSMar));
        frame2_->setVisible(true);
        const auto set = [this](const char* name, const QString& t) { Box(name)->setText(t); };
        // The leading number of a text (0 when none).
        const auto value = [&](char16_t* C::*field) { return vb::Val(vb::Trim(text(field))); };
        const auto floorZero = [&](double v) { return v < 0 ? QStringLiteral("0") : num(v); };
        const auto unlimited = [&](double v) {
            return v < 0 ? QStringLiteral("Unlimited") : num(v);
        };
        const QString product = cmbProduct_->Text();
        const bool commodity = product == TypeName(6);
        set("edtUnderSymbol", text(&C::Symbol));
        const QString exch = vb::Trim(text(&C::ExchangeId));
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        set("edtExchID", exch == QLatin1String("MCX")   ? n.Mcx
                         : exch == QLatin1String("MCD") ? n.Mcd
                         : exch == QLatin1String("NCD") ? n.Ncd
                                                        : exch);
        set("edtExpDt", DateText(a.raw.ExpiryDate));
        set("edtStPri", num(a.StrikePrice));
        set("edtLot", text(&C::Lot));
        set("edtTick", num(a.TickSize));
        set("edtPrihi", num(a.RangeHigh));
        set("edtPriLo", num(a.RangeLow));
        set("edtOption", text(&C::OptionType));
        set("edtExchToken", num(a.raw.Token));
        set("edtMul", text(&C::Multiplier));
        set("edtMaxSize", unlimited(value(&C::MaxOrderSize)));
        set("edtMaxVal", unlimited(value(&C::MaxOrderValue)));
        set("edtPriQtUnits", commodity ? QStringLiteral("NA") : num(a.raw.Int24));
        set("edtPriMetric", commodity ? QStringLiteral("NA") : text(&C::PriceMetric));
        set("edtInstrument", text(&C::Instrument));
        set("edtSplBMar", floorZero(value(&C::st_SpeBMar)));
        set("edtSplSMar", floorZero(value(&C::st_SpeSMar)));
        set("edtTotMar", floorZero(value(&C::st_TotMargin)));
        set("edtCarrMar", floorZero(a.CarryFwdMarPct));
        set("edtIntraMar", floorZero(a.IntraDayMarPct));
        set("edtGrossExp", floorZero(a.GrossExposure));
        set("edtPriceMultipler", text(&C::Multiplier2));
        set("edtPriUnit", text(&C::Unit1));
        set("edtQtyUnit", text(&C::Unit2));
        set("edtDelUnit", text(&C::Unit3));
        set("edtTenderst", DateText(a.raw.TenderStart));
        set("edtTenderEnd", DateText(a.raw.TenderEnd));
        set("edtAddBuyMar", floorZero(a.AddBuyMargin));
        set("edtAddSellMar", floorZero(a.AddSellMargin));
        set("edtTenderBuy", floorZero(a.TenderBuyMargin));
        set("edtTenderSell", floorZero(a.TenderSellMargin));
        const QString flag = vb::Trim(text(&C::Flag));
        if (flag == QLatin1String("Y")) {
            set("edtSpreadBft", QStringLiteral("ON"));
        } else if (flag == QLatin1String("N")) {
            set("edtSpreadBft", QStringLiteral("OFF"));
        } else if (flag == QLatin1String("A")) {
            set("edtSpreadBft", QStringLiteral("NA"));
        }
        set("edtCostPerTick", text(&C::TickText));
        if (!commodity) {
            for (const char* name : kCommodityOnly) {
                set(name, QStringLiteral("NA"));
            }
            if (product != TypeName(5)) {
                set("edtPriQtUnits", QStringLiteral("NA"));
                set("edtPriMetric", QStringLiteral("NA"));
            }
        }
    });
}

void frmSecurityContractInfo::KeyPress(int16_t& keyAscii) {
    if (EscapeHides(keyAscii)) {
        keyAscii = 0;  // this window takes its Escape
    }
}
