#include "web/frmInvestorBrowser.h"

#include <QEvent>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/BrowserView.h"

namespace pelkui_web {

void RegisterFrmInvestorBrowser() {
    modules::RegisterWindow<frmInvestorBrowser>(QStringLiteral("frmInvestorBrowser"))
        .workspace(QString(), modules::Placement::NormalOnly);
}

}  // namespace pelkui_web

namespace {
constexpr int kEscape = 27;
}  // namespace

frmInvestorBrowser::frmInvestorBrowser() : VbForm(QStringLiteral("frmInvestorBrowser")) {
    setMdiChild(true);
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(QStringLiteral("Investor Browser"));
    browser_ = new widgets::BrowserView(this);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    resize(forms::Twips::toPx(9600), forms::Twips::toPx(3000));
}

void frmInvestorBrowser::Load() {
    err::Guard(QStringLiteral("frmInvestorBrowser.Form_Load"), [this] {
        forms::ScaleFormToScreen(*this);
        form_pos();
    });
}

// The frame of the main window's area exists only once the window shows: the place is given
// again then.
void frmInvestorBrowser::showEvent(QShowEvent* event) {
    VbForm::showEvent(event);
    if (!placed_) {
        placed_ = true;
        form_pos();
    }
}

// Twips of the design screen, as far and as high on this one: the window is scaled at load.
// The design's 3000 twips high show a page's heading only: a page window takes at least three
// quarters of the workspace's room each way, whole inside it.
void frmInvestorBrowser::form_pos() {
    const auto across = [](int twips) {
        return static_cast<int>(std::lround(twips * forms::ScaleRatioX()));
    };
    const auto down = [](int twips) {
        return static_cast<int>(std::lround(twips * forms::ScaleRatioY()));
    };
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    if (room.isEmpty()) {
        Move(across(2500), down(6000), -1, down(3000));
        return;
    }
    const auto twips = [](int px) {
        return static_cast<int>(std::lround(forms::Twips::fromPx(px)));
    };
    const QSize page = QSize(forms::Twips::toPx(Width()), forms::Twips::toPx(down(3000)))
                           .expandedTo(room.size() * 3 / 4)
                           .boundedTo(room.size());
    const int left = std::clamp(forms::Twips::toPx(across(2500)), room.left(),
                                std::max(room.left(), room.right() + 1 - page.width()));
    const int top = std::clamp(forms::Twips::toPx(down(6000)), room.top(),
                               std::max(room.top(), room.bottom() + 1 - page.height()));
    Move(twips(left), twips(top), twips(page.width()), twips(page.height()));
}

void frmInvestorBrowser::CallInvestorURL(const QString& address) {
    ensureLoaded();
    err::GuardSilent(QStringLiteral("frmInvestorBrowser.CallInvestorURL"), [&] {
        if (!address.isEmpty()) {
            browser_->Navigate(address);
        }
    });
    QWidget* frame = container();
    if (frame->isMinimized()) {
        frame->showNormal();
    }
}

void frmInvestorBrowser::Form_KeyPress(int keyAscii) {
    if (keyAscii == kEscape) {
        unloadForm();
    }
}

void frmInvestorBrowser::KeyDown(int16_t& keyCode, int16_t /*shift*/) {
    // The form answers Esc itself: the view must not close the frame around it.
    if (keyCode == kEscape) {
        keyCode = 0;
        Form_KeyPress(kEscape);
    }
}

void frmInvestorBrowser::fitBrowser() {
    const int width = std::max(0, forms::Twips::toPx(forms::Twips::fromPx(this->width()) - 100));
    browser_->setGeometry(0, 0, width, height());
}

void frmInvestorBrowser::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    fitBrowser();
}

void frmInvestorBrowser::changeEvent(QEvent* event) {
    VbForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && container()->isMinimized()) {
        container()->raise();
    }
}
