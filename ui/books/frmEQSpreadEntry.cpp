#include "books/frmEQSpreadEntry.h"

#include <QMouseEvent>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/mdlLineReader.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_books {

void RegisterFrmEQSpreadEntry() {
    modules::RegisterWindow<frmEQSpreadEntry>(QStringLiteral("frmEQSpreadEntry"));
}

}  // namespace pelkui_books

namespace {

// A side label: white bold text on its colour.
QLabel* SideLabel(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    label->setFont(f);
    return label;
}

const QString kBuyVerb = QStringLiteral("Buy &Order");

// A leg as the master writes it ("&&" for "&") shown with one "&".
QString LegText(const QString& leg) {
    QString text = leg;
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

// The order ticket the strip sits beside, while it is loaded.
forms::FormBase* Ticket() {
    mdlMain::OrderTicket* ticket = modules::Entry().LoadedTicket();
    return ticket != nullptr ? &ticket->form() : nullptr;
}

}  // namespace

frmEQSpreadEntry::frmEQSpreadEntry() : forms::VbForm(QStringLiteral("frmEQSpreadEntry")) {
    // A borderless strip of the workspace beside the ticket: its designed caption is only the
    // form's name, which no caption shows.
    setMdiChild(true);
    setMdiFrameless(true);
    setKeyPreview(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(253, 247, 225));
    setPalette(p);
    Label1_ = SideLabel(QStringLiteral("BUY"), QColor(38, 99, 189), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_ = SideLabel(QStringLiteral("SELL"), QColor(255, 0, 0), this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    lblSpread1_ = new QLabel(this);
    lblSpread1_->setObjectName(QStringLiteral("lblSpread1"));
    lblSpread2_ = new QLabel(this);
    lblSpread2_->setObjectName(QStringLiteral("lblSpread2"));
    for (QLabel* leg : {lblSpread1_, lblSpread2_}) {
        // Plain text, no access keys: a symbol's "&" shows as it is.
        leg->setTextFormat(Qt::PlainText);
    }
    const auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
                       forms::Twips::toPx(height));
    };
    place(Label1_, 90, 150, 765, 255);
    place(lblSpread1_, 960, 150, 3480, 255);
    place(Label2_, 4530, 150, 765, 255);
    place(lblSpread2_, 5430, 150, 2850, 255);
    setFixedSize(forms::Twips::toPx(8325), forms::Twips::toPx(585));
}

bool& frmEQSpreadEntry::SpreadPanelAtQuickEntry() {
    static bool atQuickEntry = false;
    return atQuickEntry;
}

void frmEQSpreadEntry::Load() {
    forms::ScaleFormToScreen(*this);
}

void frmEQSpreadEntry::SetSPDSymbol(const QString& symb, const QString& verb) {
    err::Guard(QStringLiteral("frmEQSpreadEntry.SetSPDSymbol"), [&] {
        const QStringList parts = symb.split(QLatin1Char('|'));
        if (parts.size() < 2) {
            err::Raise(9, QStringLiteral("Subscript out of range"));
        }
        // Buying the spread buys its first leg and sells its second.
        const bool buy = verb == kBuyVerb;
        lblSpread1_->setText(LegText(parts.at(buy ? 0 : 1)));
        lblSpread2_->setText(LegText(parts.at(buy ? 1 : 0)));
    });
}

QString frmEQSpreadEntry::VerbOfSide(const QString& side) {
    return side.trimmed() == QLatin1String("BUY") ? kBuyVerb : QStringLiteral("Sell &Order");
}

void frmEQSpreadEntry::Activate() {
    int top = forms::Twips::fromPx(0);
    if (SpreadPanelAtQuickEntry()) {
        // Right above the docked quick entry, wherever the screen's size puts it: at a fixed
        // height the panel would lie under the strip on a small screen.
        mdlMain::OrderTicket* quick = modules::Entry().QuickTicket();
        top = quick != nullptr ? quick->form().Top() - Height() : 7500;
    } else if (forms::FormBase* ticket = Ticket()) {
        top = ticket->Top() - Height();
    }
    Move(0, std::max(0, top));
    SpreadPanelAtQuickEntry() = false;
}

void frmEQSpreadEntry::BackToTicket() {
    modules::Entry().FocusEntryQuantity();
}

void frmEQSpreadEntry::mousePressEvent(QMouseEvent* event) {
    forms::VbForm::mousePressEvent(event);
    BackToTicket();
}

void frmEQSpreadEntry::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    Hide();
    if (forms::FormBase* ticket = Ticket()) {
        ticket->Hide();
    }
}

void frmEQSpreadEntry::FollowSymbol(const QString& symbolText, const QString& verb,
                                    bool quickEntry) {
    const auto hide = [] {
        if (forms::FormBase* panel =
                forms::FormRegistry::FindByName(QStringLiteral("frmEQSpreadEntry"))) {
            panel->Hide();
        }
    };
    if (!symbolText.endsWith(QLatin1String("SPD"))) {
        hide();
        return;
    }
    const QString contract = mdlLineReader::GetSpreadContract(symbolText);
    if (contract.isEmpty()) {
        if (!quickEntry) {
            hide();
        }
        return;
    }
    auto& panel = forms::FormRegistry::Get<frmEQSpreadEntry>();
    SpreadPanelAtQuickEntry() = quickEntry;
    panel.SetSPDSymbol(mdlLineReader::GetSpreadSymbol(contract), verb);
    panel.Show();
}
