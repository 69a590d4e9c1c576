/*
 * Builds two small windows that turn an investor ID into a back-office page address and open it.
 * The details window hands its address to the shared browser through web::OpenPage; the net worth
 * window loads its own in the browser view under its entry strip. Both test the ID with
 * NeedsInvestor first, and the address functions read session context, user ID and office ID at
 * the moment of the call. The net worth window serves two menu commands, and its caption is the
 * state that tells them apart: the Open functions set it and Command1_Click reads it.
 */
#include "accounts/InvestorPages.h"

#include <QResizeEvent>

#include "accounts/AccountShared.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WindowRegistration.h"
#include "web/BackOffice.h"
#include "web/ChildWindows.h"
#include "widgets/BrowserView.h"
#include "widgets/LookAheadList.h"

namespace pelkui_accounts {

void RegisterInvestorPages() {
    modules::RegisterWindow<FrmInvestorDetail>(QStringLiteral("FrmInvestorDetail"))
        .workspace(QString(), modules::Placement::Single)
        .workspaceShow(menus::mniInvestorDetails)
        .child(modules::MenuItemCommand(menus::mniInvestorDetails))
        .menu(menus::mniInvestorDetails);
    // Two menu commands share this one window class, so each child entry carries its own ChildOpen
    // value; without it the two could not be told apart.
    modules::RegisterWindow<frmInvestorNetworth>(QStringLiteral("frmInvestorNetworth"))
        .workspace(menus::mniInvNetWorth, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniInvNetWorth), modules::ChildOpen::NetWorth)
        .child(modules::MenuItemCommand(menus::mniOnlineFund), modules::ChildOpen::NewNetWorth)
        .menu(menus::mniInvNetWorth)
        .menu(menus::mniOnlineFund);
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
using forms::Twips::Place;

// This and the two helpers below ask the store or the settings again for each address instead of
// keeping a copy, so an address carries the values of the moment Get or Refresh is pressed.
QString Context() {
    return web::Store().SessionContext();
}
QString UserId() {
    return web::Store().UniqueUserId();
}
QString OfficeId() {
    return refdata::Settings().OfficeID();
}

// True means the caller has to stop. An ID of blanks alone counts as missing, as the text is
// trimmed before the test. The focus goes to the box after the message is closed, ready for
// typing.
bool NeedsInvestor(books::InvestorIdBox& box) {
    if (!box.text().trimmed().isEmpty()) {
        return false;
    }
    prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                   QStringLiteral("Investor ID field is required"));
    box.setFocus();
    return true;
}

// The net worth window's list closes as the box is left for the button; the investor details
// window's only with Tab.
books::InvestorIdBox* Box(QWidget* parent, bool leavingHidesList) {
    books::InvestorIdBoxOptions options;
    options.listOverlapTwips = 50;
    options.selectFirstMatch = false;
    options.targetFocusHidesList = leavingHidesList;
    return new books::InvestorIdBox(parent, options);
}

}  // namespace

namespace accounts {

// The text() pieces go in as they stand, while the ID passes through value(), which
// percent-encodes it: an "&" typed in the box arrives as "%26" and cannot begin a parameter of its
// own.
QString InvestorDetailsAddress(const QString& investorId) {
    return web::PageAddress(web::WebBaseURL())
        .text(u"/Sysadmin/InvestorBrowserAction.do?KVOrequest=YES&investorcode=")
        .value(investorId.trimmed())
        .key(u"parid", session::Session().Logon.ParticipantId)
        .text(u"&searchkey=view&noUpdate=yes&sessioncontext=")
        .value(Context())
        .key(u"sendersubid", UserId())
        .key(u"onbehalfid", UserId())
        .key(u"kvoofficeid", OfficeId())
        .text(u"&investor=YES")
        .str();
}

QString NetWorthAddress(const QString& investorId, int32_t groupNo) {
    return web::PageAddress(web::WebBaseURL())
        .text(u"/marginriskalert.do?KVOInvrequest=YES&sessioncontext=")
        .value(Context())
        .key(u"sendersubid", UserId())
        .key(u"onbehalfid", UserId())
        .key(u"kvoofficeid", OfficeId())
        .text(u"&investor=YES&clientid=")
        .value(investorId.trimmed())
        .key(u"marginGroupNo", QString::number(groupNo))
        .str();
}

// Takes no investor ID: the investorid parameter is the signed-on user's own ID, so what is typed
// in the window's box has no part in this address.
QString OnlineFundAddress(int32_t groupNo) {
    return web::PageAddress(web::WebBaseURL())
        .text(u"/kvoMoneyTransfer.jsp?KVOInvrequest=YES&sessioncontext=")
        .value(Context())
        .key(u"sendersubid", UserId())
        .key(u"onbehalfid", UserId())
        .key(u"kvoofficeid", OfficeId())
        .text(u"&investorType=IN")
        .key(u"investorid", UserId())
        .key(u"marginGroupNo", QString::number(groupNo))
        .str();
}

}  // namespace accounts

FrmInvestorDetail::FrmInvestorDetail() : forms::VbForm(QStringLiteral("FrmInvestorDetail")) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("Investor Detail"));
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("lstInvID"));
    Place(frame, 0, 0, 4605, 705);
    auto* label = new QLabel(QStringLiteral("Investor ID"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    Place(label, 120, 225, 1000, 255);
    investor_ = Box(frame, false);
    investor_->setObjectName(QStringLiteral("edtInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvIDD"));
    Place(investor_, 1140, 180, 1900, 315);
    refresh_ = new QPushButton(QStringLiteral("Refresh"), frame);
    refresh_->setObjectName(QStringLiteral("Command1"));
    Place(refresh_, 3180, 150, 1200, 375);
    // The focus target has to exist before it can be named here, which is why the button is
    // created first.
    investor_->setFocusTarget(refresh_);
    connect(refresh_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The same 4605 by 705 twips as the frame above, so the entry strip fills the window exactly.
    setFixedSize(Px(4605), Px(705));
    setFixedBorder(true);
    setMinMaxButtons(false);
    investor_->ApplyUserType();
}

void FrmInvestorDetail::Load() {
    forms::ScaleFormToScreen(*this);
    accounts::PrefillInvestor(*investor_);
    Move(0, 0);
}

void FrmInvestorDetail::Activate() {
    // Applied again at each activation, so that the box follows the user type of the moment and
    // not the one found when the window was built.
    investor_->ApplyUserType();
    investor_->GiveKeysPastLock(*widget(), *refresh_, OpenedAnew());
}

void FrmInvestorDetail::OpenFromMenu() {
    ensureLoaded();
    Show();
    if (forms::FormRegistry::ActiveForm() == this) {
        Hide();
        Show();
    }
}

void FrmInvestorDetail::Command1_Click() {
    err::Guard(QStringLiteral("FrmInvestorDetail.Command1_Click"), [&] {
        if (NeedsInvestor(*investor_)) {
            return;
        }
        web::OpenPage(QStringLiteral("Investor Browser"),
                      accounts::InvestorDetailsAddress(investor_->text()),
                      QStringLiteral("Investor Details:  "));
    });
}

void FrmInvestorDetail::KeyPress(int16_t& keyAscii) {
    // 27 is the Escape key. The key is set to 0 before the form unloads, so that nothing handles
    // it further.
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}

frmInvestorNetworth::frmInvestorNetworth() : forms::VbForm(QStringLiteral("frmInvestorNetworth")) {
    setMdiChild(true);
    setKeyPreview(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("NetWorth"));
    setOpensInsideWorkspace(true);
    Frame1_ = new QWidget(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1_, 0, 0, 4215, 855);
    auto* label = new QLabel(QStringLiteral("Investor ID"), Frame1_);
    label->setObjectName(QStringLiteral("Label1"));
    Place(label, 60, 30, 1500, 225);
    investor_ = Box(Frame1_, true);
    investor_->setObjectName(QStringLiteral("edtInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    Place(investor_, 60, 270, 1600, 315);
    lblGroup_ = new QLabel(QStringLiteral("Group"), Frame1_);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    Place(lblGroup_, 1740, 30, 1000, 225);
    cmbGroup_ = new forms::VbComboBox(Frame1_);
    cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup_->setDropDownList(true);
    Place(cmbGroup_, 1740, 270, 1300, 315);
    // Label and combo start out of sight; the Open functions pass both to FillGroups before the
    // window is shown.
    lblGroup_->hide();
    cmbGroup_->hide();
    get_ = new QPushButton(QStringLiteral("Get"), Frame1_);
    get_->setObjectName(QStringLiteral("Command1"));
    Place(get_, 3120, 240, 900, 375);
    investor_->setFocusTarget(get_);
    browser_ = new widgets::BrowserView(this);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    connect(get_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    investor_->ApplyUserType();
}

void frmInvestorNetworth::Load() {
    // Scaling comes before SizeOnScreen, which takes the scaled size of Frame1_ as the least
    // client size.
    forms::ScaleFormToScreen(*this);
    accounts::PrefillInvestor(*investor_);
    Move(0, web::TopBelowStrips());
    // Collapsed, the window ends under the investor row; the page opens with Get.
    SizeOnScreen(4380, 0);
    browser_->Navigate(QStringLiteral("about:blank"));
}

void frmInvestorNetworth::Activate() {
    investor_->ApplyUserType();
    investor_->GiveKeysPastLock(*widget(), *get_, OpenedAnew());
    // Passes the outer size the window already has, so only the least client size can change it. A
    // maximized or minimized window is left alone, since resizing it would disturb that state.
    if (!isMaximized() && !isMinimized()) {
        // Framed now: the frame comes on top of the investor row, never over it.
        accounts::ResizeWindow(*this, container()->size(),
                               QSize(Frame1_->width() + Px(120), Frame1_->height()));
    }
}

// A size of the design screen, as large on this one, caption and borders included.
void frmInvestorNetworth::SizeOnScreen(int widthTwips, int heightTwips) {
    // The least client size keeps the investor row whole whatever is asked for. Load asks for a
    // height of 0, which therefore comes out as the height of Frame1_, while Get asks for 6755
    // twips to make room for the page.
    accounts::ResizeWindow(
        *this, QSize(Px(widthTwips * forms::ScaleRatioX()), Px(heightTwips * forms::ScaleRatioY())),
        QSize(Frame1_->width() + Px(120), Frame1_->height()));
}

frmInvestorNetworth& frmInvestorNetworth::OpenNetWorth() {
    auto& w = forms::FormRegistry::Get<frmInvestorNetworth>();
    w.ensureLoaded();
    accounts::FillGroups({*w.cmbGroup_, *w.lblGroup_});
    // Set at every opening, because Command1_Click compares the caption with "NetWorth" to choose
    // the page; another text here would lead to the fund transfer address.
    w.setCaption(QStringLiteral("NetWorth"));
    w.Show();
    if (forms::FormRegistry::ActiveForm() == &w) {
        w.Hide();
        w.Show();
        if (w.isMinimized()) {
            w.showNormal();
        }
    }
    return w;
}

frmInvestorNetworth& frmInvestorNetworth::OpenOnlineFund() {
    // Every command opens a window of its own, after the shared "NetWorth" one.
    static int next = 1;
    // The counter starts at 1 and grows with each call, so the first command gets instance 1 and
    // the next instance 2. A plain static is enough as long as the windows stay on the GUI thread.
    auto& w = forms::FormRegistry::Instance<frmInvestorNetworth>(next++);
    w.ensureLoaded();
    accounts::FillGroups({*w.cmbGroup_, *w.lblGroup_});
    w.setCaption(QStringLiteral("Online Fund Transfer"));
    w.Show();
    return w;
}

void frmInvestorNetworth::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    const int top = Frame1_->y() + Frame1_->height();
    // The browser takes what is left under the strip. With a window 40 pixels high and a strip
    // ending at 57, the difference of -17 becomes 0.
    browser_->setGeometry(0, top, width(), std::max(0, height() - top));
    // Collapsed under the investor row, the page area shows nothing rather than a sliver of it.
    browser_->setVisible(browser_->height() >= browser_->minimumSizeHint().height());
}

void frmInvestorNetworth::Command1_Click() {
    err::Guard(QStringLiteral("frmInvestorNetworth.Command1_Click"), [&] {
        if (NeedsInvestor(*investor_)) {
            return;
        }
        const std::optional<int32_t> group = accounts::SelectedGroup(*cmbGroup_, Caption());
        if (!group) {
            return;
        }
        // Grows the window only after both the ID and the group have passed, so a refused click
        // leaves it collapsed.
        if (!isMaximized() && !isMinimized()) {
            SizeOnScreen(8100, 6755);
        }
        const QString address = Caption() == QLatin1String("NetWorth")
                                    ? accounts::NetWorthAddress(investor_->text(), *group)
                                    : accounts::OnlineFundAddress(*group);
        web::CurrentPageURL() = address;
        accounts::Log(web::LoggedAddress(Caption() + QStringLiteral("  "), address));
        raise();
        if (isMinimized()) {
            showNormal();
        }
        browser_->Navigate(address);
    });
}

void frmInvestorNetworth::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}
