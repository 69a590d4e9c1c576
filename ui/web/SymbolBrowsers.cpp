/*
 * Runs three browser windows on one base class, which holds the layout, the Esc handling and the
 * navigation; the derived classes add a form name and a caption. Restart and Historical take a
 * window from the form registry, show it and return it, and its address goes in separately through
 * CallInvestorURL. Where an open window has to go first, its own Esc handler is run, so both
 * routes unload it the same way.
 */
#include "web/SymbolBrowsers.h"

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/BrowserView.h"

namespace pelkui_web {

void RegisterSymbolBrowsers() {
    modules::RegisterWindow<frmAboutBrowser>(QStringLiteral("frmAboutBrowser"));
    modules::RegisterWindow<frmHistoricalBrowser>(QStringLiteral("frmHistoricalBrowser"));
    modules::RegisterWindow<frmFxTrackerBrowser>(QStringLiteral("frmFxTrackerBrowser"));
}

}  // namespace pelkui_web

namespace {
constexpr int kEscape = 27;

// Exists is asked first, so that Get does not create a window merely to unload it. The second Get
// must come after the unload: a reference taken earlier would point to the dropped window.
template <class Form>
SymbolBrowser& Fresh() {
    if (forms::FormRegistry::Exists<Form>()) {
        forms::FormRegistry::Get<Form>().Form_KeyPress(kEscape);
    }
    return forms::FormRegistry::Get<Form>();
}
}  // namespace

SymbolBrowser::SymbolBrowser(const QString& formName, const QString& caption) : VbForm(formName) {
    setMdiChild(true);
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(caption);
    // The view must exist before a resize event arrives, since resizeEvent uses browser_ without a
    // check.
    browser_ = new widgets::BrowserView(this);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    resize(forms::Twips::toPx(9000), forms::Twips::toPx(6000));
}

frmAboutBrowser::frmAboutBrowser()
    : SymbolBrowser(QStringLiteral("frmAboutBrowser"), QStringLiteral("Market Tracker")) {}
frmHistoricalBrowser::frmHistoricalBrowser()
    : SymbolBrowser(QStringLiteral("frmHistoricalBrowser"), QStringLiteral("Historical Chart")) {}
frmFxTrackerBrowser::frmFxTrackerBrowser()
    : SymbolBrowser(QStringLiteral("frmFxTrackerBrowser"), QStringLiteral("Fx Tracker")) {}

SymbolBrowser& SymbolBrowser::Restart(Kind kind) {
    SymbolBrowser& window =
        kind == Kind::About ? Fresh<frmAboutBrowser>()
        : kind == Kind::FxTracker
            ? Fresh<frmFxTrackerBrowser>()
            : static_cast<SymbolBrowser&>(forms::FormRegistry::Get<frmHistoricalBrowser>());
    window.Show();
    return window;
}

SymbolBrowser& SymbolBrowser::Historical() {
    // A window that is loaded but hidden is not unloaded here; it is shown again as it stands.
    if (forms::FormRegistry::Exists<frmHistoricalBrowser>() &&
        forms::FormRegistry::Get<frmHistoricalBrowser>().Visible()) {
        forms::FormRegistry::Get<frmHistoricalBrowser>().Form_KeyPress(kEscape);
    }
    SymbolBrowser& window = forms::FormRegistry::Get<frmHistoricalBrowser>();
    // Loading comes first, so that the placing and scaling in Load are done before the frame is
    // maximised.
    window.ensureLoaded();
    window.Show();
    window.container()->showMaximized();
    return window;
}

void SymbolBrowser::Load() {
    err::Guard(name() + QStringLiteral(".Form_Load"), [this] {
        form_pos();
        forms::ScaleFormToScreen(*this);
    });
}

void SymbolBrowser::form_pos() {
    Move(1000, 3000);
}

void SymbolBrowser::CallInvestorURL(const QString& address) {
    err::GuardSilent(QStringLiteral("SymbolBrowser.CallInvestorURL"), [&] {
        if (!address.isEmpty()) {
            browser_->Navigate(address);
        }
    });
}

void SymbolBrowser::Form_KeyPress(int keyAscii) {
    if (keyAscii == kEscape) {
        unloadForm();
    }
}

void SymbolBrowser::KeyDown(int16_t& keyCode, int16_t /*shift*/) {
    // The code is zeroed through the reference before the unload, leaving the caller no Esc to act
    // on.
    if (keyCode == kEscape) {
        keyCode = 0;
        Form_KeyPress(kEscape);
    }
}

void SymbolBrowser::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    // The view stays 100 twips narrower than the window. At 15 twips a pixel, 600 px are 9000
    // twips, and 8900 remain, about 593 px. A window of 5 px would give a negative width, hence
    // the floor of 0.
    const int width = std::max(0, forms::Twips::toPx(forms::Twips::fromPx(this->width()) - 100));
    browser_->setGeometry(0, 0, width, height());
}
