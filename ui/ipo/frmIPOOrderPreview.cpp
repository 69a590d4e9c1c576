/*
 * Builds the application summary from label rows, moves those rows onto a scrolling page at load,
 * and sizes the window to the room the workspace leaves it. Submit sends the shared IPO order
 * record and reads none of the labels, so they are for display only. Cancel, Escape, closing the
 * window and Submit all end in Close, which hides the window and enables the entry window's accept
 * button again. FitToRoom works from the page and the gaps that BuildRowsScroll measured, so it
 * does nothing until the window is loaded.
 */
#include "ipo/frmIPOOrderPreview.h"

#include <QScrollBar>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/HeightFit.h"
#include "core/refdata/mdlEnum.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoLayout.h"
#include "ipo/frmIPOOrderEntry.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"

namespace {

using namespace ipo::layout;
namespace s = ipo::slot;

}  // namespace

namespace pelkui_ipo {

void RegisterFrmIPOOrderPreview() {
    modules::RegisterWindow<frmIPOOrderPreview>(QStringLiteral("frmIPOOrderPreview"));
}

}  // namespace pelkui_ipo

namespace {

// Design units, like the 7900 that the constructor turns into pixels with Twips::toPx. A colon
// stands at 2280, its value starts at 2460, and the next row lies 330 lower.
constexpr int kCaptionLeft = 180, kColonLeft = 2280, kValueLeft = 2460, kRow = 330;

}  // namespace

frmIPOOrderPreview::frmIPOOrderPreview() : forms::VbForm(QStringLiteral("frmIPOOrderPreview")) {
    setCaption(QStringLiteral("Order Preview"));
    setKeyPreview(true);
    auto* heading = heading_ = new QLabel(QStringLiteral("IPO Order Preview"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setStyleSheet(QStringLiteral("background-color: #1f3f6f; color: white;"));
    Put(heading, 0, 0, 7900, 300);
    int top = 420;
    // Captures top by reference and moves it on by one row, so the order of the calls is the order
    // on screen: Label1 lies at 420, Label2 at 750.
    const auto line = [&](const char* caption, const char* name, int width = 5200) {
        CaptionLabel(this, QString::fromLatin1(caption), kCaptionLeft, top + 15, 2050);
        CaptionLabel(this, QStringLiteral(":"), kColonLeft, top + 15, 120);
        QLabel* v = Value(this, name, kValueLeft, top, width);
        top += kRow;
        return v;
    };
    Values& v = values_;
    v.Label1 = line("Name / PAN", "Label1");
    v.Label2 = line("Applicant 2  Name", "Label2");
    v.Label3 = line("Applicant 3  Name", "Label3");
    v.Label4 = line("Address", "Label4");
    v.Label5 = line("Mode", "Label5");
    v.Label6 = line("Drawn On Bank", "Label6");
    v.Label7 = line("Bank Branch Name", "Label7");
    v.Label8 = line("Cheque / DD No", "Label8");
    v.Label9 = line("Cheque / DD Date", "Label9");
    v.Label10 = line("Amount", "Label10");
    top += 90;
    // Bids: quantity, price and value side by side.
    struct BidRow {
        const char* captions[3];
        const char* colons[3];
        const char* values[3];
        const char* captionTexts[3];
    };
    // The object names follow no pattern and so are listed rather than built: in the second row
    // lblvalue23 names a caption, while lblvalue2 names the value beside it.
    const BidRow bids[] = {
        {{"Label41", "Label42", "Label43"},
         {"Label38", "Label39", "Label40"},
         {"Label44", "Label45", "Label46"},
         {"Bid 1  Quantity", "Price", "Value"}},
        {{"Label56", "Label55", "lblvalue23"},
         {"Label53", "Label52", "Label51"},
         {"lblBid2", "lblprice2", "lblvalue2"},
         {"Bid 2  Quantity", "Price", "Value"}},
        {{"Label65", "Label64", "Label63"},
         {"Label62", "Label61", "Label60"},
         {"lblbid3", "lblprice3", "lblvalue3"},
         {"Bid 3  Quantity", "Price", "Value"}},
    };
    for (size_t b = 0; b < 3; ++b) {
        const int lefts[3] = {kCaptionLeft, 3700, 5500};
        const int widths[3] = {1250, 700, 700};
        for (int c = 0; c < 3; ++c) {
            // The first column's caption runs from 180 to 1680 and its value from 1830 to 2930.
            // The second's run from 3700 to 4300 and from 4450 to 5450, just short of the third at
            // 5500.
            const int captionWidth = c == 0 ? 1500 : 600;
            QLabel* caption = CaptionLabel(this, QString::fromLatin1(bids[b].captionTexts[c]),
                                           lefts[c], top + 15, captionWidth, bids[b].captions[c]);
            QLabel* colon = CaptionLabel(this, QStringLiteral(":"), lefts[c] + captionWidth,
                                         top + 15, 120, bids[b].colons[c]);
            QLabel* value = Value(this, bids[b].values[c], lefts[c] + captionWidth + 150, top,
                                  c == 0 ? widths[0] - 150 : 1000);
            Bid& bid = v.bids[b];
            (c == 0 ? bid.quantity : c == 1 ? bid.price : bid.value) = value;
            // Bids 2 and 3 give nine labels each, bid 2's first. ShowBidRows relies on this order
            // and on the total of 18.
            if (b > 0) {
                bidRows_ << caption << colon << value;
            }
            (void)widths;
        }
        top += kRow;
    }
    top += 90;
    v.Label47 = line("Order Value", "Label47", 2000);
    chequeCaption_ = CaptionLabel(this, QStringLiteral("Cheque Amount"), kCaptionLeft, top + 15,
                                  2050, "Label48");
    chequeColon_ = CaptionLabel(this, QStringLiteral(":"), kColonLeft, top + 15, 120, "Label50");
    v.Label49 = Value(this, "Label49", kValueLeft, top, 2000);
    top += kRow + 150;
    Command1_ = new QPushButton(QStringLiteral("Submit"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Put(Command1_, 4200, top, 1200, 375);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    Put(cmdCancel_, 5500, top, 1200, 375);
    resize(forms::Twips::toPx(7900), forms::Twips::toPx(top + 560));
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmIPOOrderPreview& frmIPOOrderPreview::Loaded() {
    auto& p = forms::FormRegistry::Get<frmIPOOrderPreview>();
    p.ensureLoaded();
    return p;
}

void frmIPOOrderPreview::Load() {
    // Scaling has to come first: BuildRowsScroll stores pixel widths and gaps, which would keep
    // the unscaled sizes otherwise.
    funds::ScaleToScreen(*this);
    BuildRowsScroll();
}

void frmIPOOrderPreview::BuildRowsScroll() {
    const QLabel* heading = heading_;
    std::vector<QWidget*> rows;
    QRect whole;
    // Every direct child other than the heading and the two buttons counts as a row, so a widget
    // added straight to the window travels onto the page unless it is excluded here.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w != heading && w != Command1_ && w != cmdCancel_) {
            rows.push_back(w);
            whole |= w->geometry();
        }
    }
    // The page starts right under the heading, so the first row keeps its gap above it.
    const int top = heading->geometry().bottom() + 1;
    rows_ = new QScrollArea(this);
    rows_->setObjectName(QStringLiteral("scrRows"));
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("scrRows_page"));
    rowsWidth_ = width();
    // QRect::bottom() is the last pixel inside, hence the + 1. With top at 20 and the lowest row
    // ending on pixel 419, the page is 400 high.
    page->resize(rowsWidth_, whole.bottom() + 1 - top);
    for (QWidget* w : rows) {
        // setParent hides a widget, so its own state is read before and restored after. isHidden
        // is used because isVisible is also false for a child whose window is not on screen yet.
        const bool hidden = w->isHidden();
        const QPoint at = w->pos() - QPoint(0, top);
        w->setParent(page);
        w->move(at);
        w->setVisible(!hidden);
    }
    // The scroll area takes ownership of the page, which was created without a parent.
    rows_->setWidget(page);
    rows_->setGeometry(0, top, rowsWidth_, page->height());
    rows_->show();
    // Both distances are taken while the buttons still stand where the constructor put them;
    // FitToRoom rebuilds the window's foot from them.
    buttonsGap_ = Command1_->y() - (whole.bottom() + 1);
    bottomMargin_ = height() - (Command1_->geometry().bottom() + 1);
}

void frmIPOOrderPreview::FitToRoom() {
    if (rows_ == nullptr) {
        return;
    }
    QWidget* page = rows_->widget();
    QWidget* window = container();
    const QSize frame = window->size() - size();  // none unless the window is framed
    // Starts again from the full height and the width without a bar, since an earlier call may
    // have shrunk or widened the window.
    rows_->resize(rowsWidth_, page->height());
    for (QPushButton* b : {Command1_, cmdCancel_}) {
        b->move(b->x(), rows_->geometry().bottom() + 1 + buttonsGap_);
    }
    const QSize whole(rowsWidth_, Command1_->geometry().bottom() + 1 + bottomMargin_);
    resize(whole);
    // A framed window has a container around the form; both must be resized, the container by the
    // frame's extra size.
    if (window != this) {
        window->resize(whole + frame);
    }
    // Four rows at least stay in sight; the rest scroll.
    const int pitch = values_.Label2->y() - values_.Label1->y();
    // The pitch is measured between two placed labels, so it includes the scaling. A page lower
    // than four rows sets the minimum itself.
    forms::ShrinkToRoom(*this, *rows_, std::min(page->height(), 4 * pitch));
    if (rows_->height() >= page->height()) {
        return;
    }
    // The bar comes beside the rows: the window widens by it rather than cut the values.
    const int bar = rows_->verticalScrollBar()->sizeHint().width();
    rows_->resize(rowsWidth_ + bar, rows_->height());
    resize(rowsWidth_ + bar, height());
    if (window != this) {
        window->resize(width() + frame.width(), window->height());
    }
}

void frmIPOOrderPreview::Prepare(bool investmentAccount) {
    ensureLoaded();
    Move(4000, 4000);
    for (QWidget* w : {static_cast<QWidget*>(chequeCaption_), static_cast<QWidget*>(chequeColon_),
                       static_cast<QWidget*>(values_.Label49)}) {
        // Hiding these three leaves their row's space on the page; the height stays as it was.
        w->setVisible(!investmentAccount);
    }
    FitToRoom();
}

void frmIPOOrderPreview::ShowBidRows(bool visible) {
    for (QLabel* l : bidRows_) {
        l->setVisible(visible);
    }
    // The shift below is relative, so a repeated call with the same state must stop here or the
    // rows would move twice. The size test protects the index 9 used next.
    if (visible == bidRowsShown_ || bidRows_.size() < 18) {
        return;
    }
    bidRowsShown_ = visible;
    // Hidden, the two rows give up their room: the rows below them and the buttons move up and
    // the window is lower by them, so that it fits a low workspace.
    const int rows = 2 * (bidRows_[9]->y() - bidRows_[0]->y());  // nine labels a row
    int below = 0;
    for (const QLabel* l : bidRows_) {
        below = std::max(below, l->geometry().bottom() + 1);
    }
    if (visible) {
        // While the rows are hidden, what follows them sits higher by the shift. If the bid rows
        // end at 200, a row from 206 now stands at 162; the limit drops to 156, so it is found and
        // moved back to 206.
        below -= rows;
    }
    const int shift = visible ? rows : -rows;
    QWidget* holder = bidRows_[0]->parentWidget();
    for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!bidRows_.contains(w) && w->y() >= below) {
            w->move(w->x(), w->y() + shift);
        }
    }
    holder->resize(holder->width(), holder->height() + shift);
    // Before the rows move onto the page, the window itself is the holder and the buttons shift as
    // its children. Afterwards the buttons are outside the holder, and FitToRoom has to place
    // them.
    if (holder != this) {
        FitToRoom();
    }
}

void frmIPOOrderPreview::Close(bool sent) {
    Hide();
    if (!sent) {
        // Nothing went to the server: no answer is awaited.
        messagecentre::State().IPOEntryPending = false;
    }
    // Asks whether the entry window exists before using it, so closing the preview reaches only
    // for one that is already there.
    if (forms::FormRegistry::Exists<frmIPOOrderEntry>()) {
        forms::FormRegistry::Get<frmIPOOrderEntry>().controls().cmdAccept->setEnabled(true);
    }
}

void frmIPOOrderPreview::cmdCancel_Click() {
    Close();
}

void frmIPOOrderPreview::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        Close();
    }
}

void frmIPOOrderPreview::QueryUnload(bool& /*cancel*/, forms::UnloadMode) {
    // Closing the preview is its Cancel (the form only hides while the program runs).
    if (!forms::FormRegistry::Quitting()) {
        Close();
    }
}

void frmIPOOrderPreview::Command1_Click() {
    err::Guard(QStringLiteral("frmIPOOrderPreview.Command1_Click"), [&] {
        funds::FundOrderRecord& order = ipo::IpoOrder();
        // Kept in a local because Send is given a pointer into it.
        const auto wire = order.ToWire();
        lastSend_ = mdlMainGenericCode::Send(hWnd(), "IPOORDENQ", wire->data(), wire->length());
        const QString issue = order.TextOrEmpty(s::IssueName).trimmed();
        const QString exchange = mdlEnum::GetExchangeName(order.Int(s::ExDestination));
        const QString client = order.TextOrEmpty(s::ClientID);
        if (lastSend_ != 0) {
            // Not sent: say why and keep everything for another try.
            messagecentre::RespLogMessages(QStringLiteral("   Pelk :  IPO  Subcription for ") +
                                               issue + QStringLiteral(" not sent to Exchange : ") +
                                               exchange + QStringLiteral("  for Client ID : ") +
                                               client + QStringLiteral(" (") +
                                               mdlMainGenericCode::SendRefusal(lastSend_) + u')',
                                           4);
            // Closes as not sent, which clears the pending flag. The order record and the entry
            // window's fields are left alone.
            Close();
            return;
        }
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  IPO ") + QStringLiteral(" Subcription for ") + issue +
                QStringLiteral(" sent to Exchange : ") + exchange +
                QStringLiteral(" for Amount  ") + order.TextOrEmpty(s::Amount) +
                QStringLiteral("  for Client ID : ") + client,
            4);
        // Comes after the log message, which still reads the amount and client from the record.
        ipo::ResetInvestorSections(order);
        // Passing true leaves the pending flag as it stands, for the server's answer.
        Close(true);
        auto& entry = forms::FormRegistry::Get<frmIPOOrderEntry>();
        entry.Clear();
        entry.controls().Combo2->Clear();
        // Emptied, the window stays as it opened for the issue, whole, for the next
        // application: the strip it would collapse to shows the window behind through its body.
        entry.SetWindowHeight(frmIPOOrderEntry::kExpanded);
    });
}
