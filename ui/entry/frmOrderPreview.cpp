/*
 * Asks the user to confirm an order and returns the answer through a flag shared with the entry
 * windows. Confirm fills the one registered instance, shows it modally and reads ProceedWithOrder
 * when the showing ends; the Send and Cancel handlers write that flag, hide the dialog and put its
 * rows back to their starting state. The table of rows, the Line enum and the lines_ array run in
 * the same order, and the label lookups depend on that.
 */
#include "entry/frmOrderPreview.h"

#include <QGridLayout>
#include <QPainter>

#include "core/forms/FormRegistry.h"
#include "core/forms/LaidOutForms.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"

using session::Edition;

namespace pelkui_entry {

void RegisterFrmOrderPreview() {
    modules::RegisterWindow<frmOrderPreview>(QStringLiteral("frmOrderPreview"));
}

}  // namespace pelkui_entry

namespace {

// In the order of frmOrderPreview::Line.
struct Row {
    const char* title;
    const char* caption;
    const char* colon;
    const char* value;
};
constexpr Row kRows[] = {
    {"lblSymbol", "Symbol", "Label2", "edtSymbol"},
    {"lblPrice", "Price", "Label1", "edtPrice"},
    {"lblQuantity", "Quantity", "Label9", "edtQuantity"},
    {"lblOrderValue", "Order Value", "Label4", "edtOrderValue"},
    {"lblTimeinForce", "Time in Force", "Label5", "edtTimeinForce"},
    {"lblClientCode", "Client Code", "Label7", "edtCleintCode"},
    {"lblOrderType", "Order Type", "Label3", "edtOrderType"},
    {"lblDisclosedQty", "Disclosed", "Label6", "edtDisclosedQty"},
};
// Checks the number of rows only. Two rows in the wrong order still compile, and values would then
// appear under the wrong titles.
static_assert(std::size(kRows) == frmOrderPreview::kLines);

}  // namespace

frmOrderPreview::frmOrderPreview() : forms::VbForm(QStringLiteral("frmOrderPreview")) {
    setCaption(QStringLiteral("Order Preview"));
    // Shown modally, a dialog over the ticket without a title bar or close box: the lines
    // along its edges are its border, Send and Cancel its only ways out.
    setMdiChild(true);
    setMdiFrameless(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    auto* heading = new QLabel(QStringLiteral("Order Confirmation"), this);
    heading->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("The order you're about to place is:"), this), 1, 0,
                    1, 3);
    const QFont bold(QStringLiteral("Arial"), 9, QFont::Bold);
    // Rows 0 and 1 hold the heading and the sentence under it, so the eight lines take rows 2 to 9
    // and the buttons row 10.
    int r = 2;
    auto line = lines_.begin();
    for (const Row& row : kRows) {
        auto* title = new QLabel(QString::fromLatin1(row.caption), this);
        title->setObjectName(QString::fromLatin1(row.title));
        title->setFont(bold);
        auto* colon = new QLabel(QStringLiteral(":"), this);
        colon->setObjectName(QString::fromLatin1(row.colon));
        colon->setFont(bold);
        auto* value = new QLabel(QString::fromLatin1(row.caption), this);
        value->setObjectName(QString::fromLatin1(row.value));
        value->setFont(bold);
        grid->addWidget(title, r, 0);
        grid->addWidget(colon, r, 1);
        grid->addWidget(value, r, 2);
        *line++ = {title, colon, value};
        ++r;
    }
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdSend_ = new QPushButton(QStringLiteral("Send"), this);
    cmdSend_->setObjectName(QStringLiteral("cmdSend"));
    cmdSend_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdSend_);
    grid->addLayout(buttons, r, 0, 1, 3);
    connect(cmdSend_, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setKeyPreview(true);
    resize(348, 316);
}

void frmOrderPreview::Fill(const Values& v) {
    ensureLoaded();
    QString symbol = v.symbol;
    Value(Line::Symbol).setText(symbol.replace(QLatin1Char('&'), QStringLiteral("&&")));
    // A spread may trade at zero or below, so its price is always shown as a number. For other
    // symbols a price of 0 means a market order: 0 gives MKT, while 0 on a symbol with -SPD gives
    // 0.
    const bool spread = v.symbol.contains(QLatin1String("-SPD"));
    Value(Line::Price)
        .setText(v.price > 0 || spread ? QString::number(v.price) : QStringLiteral("MKT"));
    Value(Line::Quantity).setText(QString::number(v.quantity));
    Value(Line::OrderValue).setText(v.orderValue);
    Value(Line::TimeInForce).setText(v.timeInForce);
    Value(Line::ClientCode).setText(v.clientCode);
    Value(Line::OrderType).setText(v.orderType);
    Value(Line::DisclosedQty).setText(QString::number(v.disclosedQty));
}

bool frmOrderPreview::Confirm(const Values& v) {
    // A reference to the shared flag, not a copy: the button handlers change it while the dialog
    // is up, and the last return reads what they left.
    bool& proceed = mdlMain::EntryShared().ProceedWithOrder;
    // No dialog in these cases; the flag goes back as it stood on entry.
    if (v.priceConfirmedResend || mdlMain::OrderEntryDefaults().OrderPreview != 1) {
        return proceed;
    }
    auto& preview = forms::FormRegistry::Get<frmOrderPreview>();
    preview.Fill(v);
    proceed = true;
    prompt::Prompt().showModal(preview);
    return proceed;
}

void frmOrderPreview::Load() {
    forms::ScaleLaidOutForm(*this);
}

void frmOrderPreview::Activate() {
    const bool four = session::IsEdition(Edition::Ulvan);
    // The title is set in both cases, because RestoreDesign resets the value texts but leaves the
    // titles alone.
    Title(Line::DisclosedQty)
        .setText(four ? QStringLiteral("Repln Qty/MFL Qty") : QStringLiteral("Disclosed"));
    if (four) {
        Title(Line::ClientCode).setText(QStringLiteral("Investor ID"));
    }
    // Send takes the focus at each activation, wherever the last showing left it.
    cmdSend_->setFocus();
}

void frmOrderPreview::KeyPress(int16_t& keyAscii) {
    // Escape acts as Cancel and Enter as Send, whichever button has the focus. The key is zeroed
    // first, so that it is not handled again as a press of the focused button.
    if (keyAscii == 27) {
        keyAscii = 0;
        cmdCancel_Click();
    } else if (keyAscii == 13) {
        keyAscii = 0;
        cmdSend_Click();
    }
}

void frmOrderPreview::cmdSend_Click() {
    // The answer is stored before Hide, since hiding ends the modal showing and Confirm then reads
    // the flag.
    mdlMain::EntryShared().ProceedWithOrder = true;
    Hide();
    RestoreDesign();
}

void frmOrderPreview::cmdCancel_Click() {
    mdlMain::EntryShared().ProceedWithOrder = false;
    Hide();
    RestoreDesign();
}

// Send and Cancel end the dialog's showing: what one caller hid or wrote must not carry over
// into the next caller's preview.
void frmOrderPreview::RestoreDesign() {
    for (std::size_t i = 0; i < kLines; ++i) {
        const LineLabels& line = lines_.at(i);
        for (QLabel* label : {line.title, line.colon, line.value}) {
            label->setVisible(true);
        }
        // lines_ and kRows share their index, so each value label gets its own row's caption back;
        // the price value reads Price until the next Fill.
        line.value->setText(QString::fromLatin1(kRows[i].caption));
    }
}

void frmOrderPreview::paintEvent(QPaintEvent* event) {
    forms::VbForm::paintEvent(event);
    // Four lines along the edges stand in for the missing border.
    QPainter p(this);
    p.setPen(QPen(Qt::black, 2));
    // The pen is 2 wide and centred on the rectangle, so one pixel of inset keeps the whole line
    // inside. At a width of 348 the right edge runs at 347 and covers 346 to 348.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void frmOrderPreview::HideQuantityRows() {
    // Fill writes texts but shows no labels, so rows hidden here before Confirm stay hidden for
    // the whole showing.
    for (const Line l : {Line::OrderType, Line::DisclosedQty}) {
        const LineLabels& line = LineOf(l);
        for (QLabel* label : {line.title, line.colon, line.value}) {
            label->hide();
        }
    }
}
