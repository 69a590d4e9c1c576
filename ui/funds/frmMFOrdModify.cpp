#include "funds/frmMFOrdModify.h"

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "funds/FundOrderRecord.h"
#include "funds/ScreenFit.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"

namespace {

namespace s = funds::slot;
}  // namespace

namespace pelkui_funds {

void RegisterFrmMFOrdModify() {
    modules::RegisterWindow<frmMFOrdModify>(QStringLiteral("frmMFOrdModify"));
}

}  // namespace pelkui_funds

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
using forms::Twips::Place;

}  // namespace

frmMFOrdModify::frmMFOrdModify() : forms::VbForm(QStringLiteral("frmMFOrdModify")) {
    setCaption(QStringLiteral("MF Order Modify"));
    setMdiChild(true);
    setKeyPreview(true);
    auto row = [this](const char* caption, const char* name, int top, int left = 120) {
        auto* c = new QLabel(QString::fromLatin1(caption), this);
        Place(c, left, top, 1500, 255);
        auto* v = new QLabel(this);
        v->setObjectName(QString::fromLatin1(name));
        v->setFrameShape(QFrame::StyledPanel);
        Place(v, left + 1560, top - 15, 2200, 285);
        return v;
    };
    lblOrdID_ = row("Order ID", "lblOrdID", 120);
    lblType_ = row("Transaction Type", "lblType", 480);
    lblSender_ = row("Order Placed By", "lblSender", 840);
    lblPayment_ = row("Payment", "lblPayment", 1200);
    lblCli_ = row("Client ID", "lblCli", 120, 4080);
    lblSIName_ = row("Scheme Name", "lblSIName", 480, 4080);
    lblStatus_ = row("Order Status", "lblStatus", 840, 4080);
    lblStatus_->setText(QStringLiteral("Requested"));
    lblAmt_ = new QLabel(this);
    lblAmt_->setObjectName(QStringLiteral("lblAmt"));
    lblAmt_->hide();
    lblUnits_ = new QLabel(this);
    lblUnits_->setObjectName(QStringLiteral("lblUnits"));
    lblUnits_->hide();
    auto* amountCaption = new QLabel(QStringLiteral("Order Amount"), this);
    Place(amountCaption, 4080, 1200, 1500, 255);
    edtAmt_ = new QLineEdit(this);
    edtAmt_->setObjectName(QStringLiteral("edtAmt"));
    edtAmt_->setAlignment(Qt::AlignRight);
    Place(edtAmt_, 5640, 1170, 2200, 315);
    Frame1_ = new QGroupBox(QStringLiteral("Investment By"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1_, 120, 1620, 7720, 720);
    cmbUNRedemUnits_ = new forms::VbComboBox(Frame1_);
    cmbUNRedemUnits_->setObjectName(QStringLiteral("cmbUNRedemUnits"));
    cmbUNRedemUnits_->setDropDownList(true);
    cmbUNRedemUnits_->AddItem(QStringLiteral("No.of Units"));
    cmbUNRedemUnits_->AddItem(QStringLiteral("Enter The Amount"));
    Place(cmbUNRedemUnits_, 120, 300, 2400, 315);
    edtUNRedemUnits_ = new QLineEdit(Frame1_);
    edtUNRedemUnits_->setObjectName(QStringLiteral("edtUNRedemUnits"));
    edtUNRedemUnits_->setAlignment(Qt::AlignRight);
    Place(edtUNRedemUnits_, 2640, 300, 2000, 315);
    Frame1_->hide();
    auto* modify = new QPushButton(QStringLiteral("Modify"), this);
    modify->setObjectName(QStringLiteral("cmdModify"));
    Place(modify, 5400, 2460, 1100, 375);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    Place(cancel, 6660, 2460, 1100, 375);
    for (QLineEdit* box : {edtAmt_, edtUNRedemUnits_}) {
        onKeyPress(box,
                   [box](int16_t& key) { funds::frmMFTxns::ValidateNumber(key, box->text(), 10); });
    }
    cmbUNRedemUnits_->onClick([this] { cmbUNRedemUnits_Click(); });
    connect(modify, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });
    resize(Px(8000), Px(2960));
}

void frmMFOrdModify::Load() {
    Move(3800, 5000);
    cmbUNRedemUnits_->setListIndex(0);
    funds::ScaleToScreen(*this);
}

void frmMFOrdModify::Fill(const OrderRow& row) {
    ensureLoaded();
    lblSender_->setText(row.SenderUser);
    if (row.PaymentMode == QLatin1String("1")) {
        lblPayment_->setText(QStringLiteral("Investment Account"));
    } else if (row.PaymentMode == QLatin1String("0")) {
        lblPayment_->setText(QStringLiteral("Bank Transfer"));
    }
    lblSIName_->setText(row.SName);
    lblType_->setText(row.TransType);
    lblOrdID_->setText(row.OrderID);
    edtAmt_->setText(row.Amt);
    lblAmt_->setText(row.Amt);
    lblUnits_->setText(row.Unit);
    lblCli_->setText(row.ClientId);
    lblStatus_->setText(row.Status);
    if (row.TransType == QLatin1String("Redeem")) {
        Frame1_->show();
        cmbUNRedemUnits_->setListIndex(funds::NumericValue(row.Unit) <= 0 ? 1 : 0);
    } else {
        Frame1_->hide();
    }
}

void frmMFOrdModify::cmbUNRedemUnits_Click() {
    edtUNRedemUnits_->setText(cmbUNRedemUnits_->Text() == QLatin1String("No.of Units")
                                  ? lblUnits_->text()
                                  : lblAmt_->text());
}

void frmMFOrdModify::cmdModify_Click() {
    err::Guard(QStringLiteral("frmMFOrdModify.cmdModify_Click"), [&] {
        const bool redemption = !Frame1_->isHidden();
        QLineEdit* box = redemption ? edtUNRedemUnits_ : edtAmt_;
        const QString typed = box->text().trimmed();
        if (typed.isEmpty() || funds::NumericValue(typed) == 0) {
            prompt::MsgBox(redemption ? QStringLiteral("Amount or Units cannot be Zero or Empty")
                                      : QStringLiteral("Amount cannot be Zero or Empty"),
                           prompt::vbOKOnly);
            box->setFocus();
            return;
        }
        const double value = funds::NumericValue(typed);
        const bool byUnits =
            redemption && cmbUNRedemUnits_->Text() != QLatin1String("Enter The Amount");
        const double current = funds::NumericValue(byUnits ? lblUnits_->text() : lblAmt_->text());
        if (value == current) {
            prompt::MsgBox(QStringLiteral("Order Details Not Modified"), prompt::vbOKOnly);
            return;
        }
        funds::FundOrderRecord& r = funds::ModificationRecord();
        if (byUnits) {
            r.SetText(s::Units, funds::UnitsText(typed));
            r.SetText(s::Amount, QStringLiteral("0"));
        } else {
            r.SetText(s::Amount, QString::number(value, 'g', 17));
            r.SetText(s::Units, QStringLiteral("0"));
        }
        r.SetInt(s::PaymentMode, redemption ? 5 : 1);
        r.SetText(s::AllUnitsFlag, QStringLiteral("N"));
        r.SetInt(s::Side, 4);
        r.SetText(s::InfoKind, QStringLiteral("G"));
        r.SetText(s::ClientID, lblCli_->text().trimmed());
        const QString exchange = selectedExchange ? selectedExchange() : QString();
        r.SetInt(s::Exchange,
                 mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(exchange)).toInt());
        r.SetText(s::Description1, lblOrdID_->text().trimmed());
        const auto wire = r.ToWire();
        lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "MFCKREQ",
                                             wire->data(), wire->length());
        if (lastSend_ != 0) {
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  MF ") + lblOrdID_->text() +
                    QStringLiteral(" Order Modification Not Sent - the fund order service is "
                                   "not available (") +
                    QString::number(lastSend_) + QStringLiteral(")"),
                4);
            return;
        }
        messagecentre::RespLogMessages(QStringLiteral("   Pelk :  MF ") + lblOrdID_->text() +
                                           QStringLiteral(" Order Modification Sent for ") +
                                           lblSIName_->text() + QStringLiteral(" ") +
                                           lblType_->text() + QStringLiteral(" for Client ID ") +
                                           lblCli_->text(),
                                       4);
        unloadForm();
    });
}

void frmMFOrdModify::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        unloadForm();
    }
}
