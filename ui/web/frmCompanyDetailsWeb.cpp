/*
 * Shows a symbol's company details page and supplies the object through which other areas reach
 * the web pages. ShowCompanyDetails obtains the window by name, has NavigateURL build the address
 * and load it, and shows the window last. Most other calls pass straight on to functions of the
 * web namespace, while HideActiveLoading works on the wait window itself.
 */
#include "web/frmCompanyDetailsWeb.h"

#include <QResizeEvent>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "web/BackOffice.h"
#include "web/ChildWindows.h"
#include "web/MenuPages.h"
#include "web/frmLoading.h"
#include "widgets/BrowserView.h"

namespace {
// What the other areas ask of the web pages.
class WebOfProgram final : public modules::WebCalls {
public:
    void ShowCompanyDetails(const QString& symbol, const QString& address) override {
        const QString web = QStringLiteral("frmCompanyDetailsWeb");
        // With a symbol the old window is unloaded, so the page opens in a new one; a blank
        // symbol, spaces included, keeps an open window and navigates inside it.
        if (!symbol.trimmed().isEmpty()) {
            if (forms::FormBase* old = forms::FormRegistry::FindByName(web)) {
                old->unloadForm();
            }
        }
        forms::FormBase* page = mdlMainGenericCode::Window(web);
        if (page == nullptr) {
            return;
        }
        forms::Expect<frmCompanyDetailsWeb>(*page).NavigateURL(address);
        // NavigateURL has already raised a window that was visible, so just a hidden one is left
        // to show.
        if (!page->Visible()) {
            page->Show();
        }
    }
    void OpenChildWindow(const QString& command) override {
        // Commands arrive without their module: "fnmniPayinPayOut" goes on as
        // "mdlMainGenericCode.fnmniPayinPayOut".
        web::OpenChildWindow(QStringLiteral("mdlMainGenericCode.") + command);
    }
    void ShowLocalBook(modules::LocalBook book) override { web::ShowLocalBook(book); }
    void OpenSavedPage(modules::SavedPage page) override { web::OpenSavedPage(page); }
    bool HideActiveLoading() override {
        // Asking through Exists keeps this query from creating a wait window. One that is open but
        // not the active form is left alone, and the false result tells the caller that nothing
        // was hidden.
        if (!forms::FormRegistry::Exists<frmLoading>()) {
            return false;
        }
        frmLoading& loading = forms::FormRegistry::Get<frmLoading>();
        if (forms::FormRegistry::ActiveForm() != &loading) {
            return false;
        }
        loading.Hide();
        return true;
    }
};

}  // namespace

namespace pelkui_web {

void RegisterFrmCompanyDetailsWeb() {
    modules::RegisterWindow<frmCompanyDetailsWeb>(QStringLiteral("frmCompanyDetailsWeb"));
    // The web calls are installed together with this window, so this registration has to run
    // before another area relies on them.
    modules::InstallAreaCalls<modules::WebCalls, WebOfProgram>();
}

}  // namespace pelkui_web

frmCompanyDetailsWeb::frmCompanyDetailsWeb() : VbForm(QStringLiteral("frmCompanyDetailsWeb")) {
    setMdiChild(true);
    setCaption(QStringLiteral("Company Details"));
    browser_ = new widgets::BrowserView(this);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    resize(forms::Twips::toPx(10500), forms::Twips::toPx(7500));
}

void frmCompanyDetailsWeb::Load() {
    setCaption(QStringLiteral("Company Details"));
    // Laid out for the design screen: on a smaller one it would not fit the workspace.
    forms::ScaleFormToScreen(*this);
    // Without a main window widget the frame keeps the icon it has.
    if (const QWidget* main = modules::MainWindow().Widget()) {
        container()->setWindowIcon(main->window()->windowIcon());
    }
}

QString frmCompanyDetailsWeb::PageURL(const QString& page) {
    return web::PageAddress(web::WebBaseURL()).text(u"/company_details/").value(page).str();
}

void frmCompanyDetailsWeb::NavigateURL(const QString& page) {
    err::GuardSilent(QStringLiteral("frmCompanyDetailsWeb.CallInvestorURL"), [&] {
        ensureLoaded();
        if (!page.isEmpty()) {
            const QString address = PageURL(page);
            browser_->Navigate(address);
            mdlMainGenericCode::Log(QStringLiteral("Company Details Web:  ") + address);
        }
        // These steps stand outside the address check, so an empty page still brings the window
        // back. Restoring comes before raising, so that the raised frame is an open one.
        if (container()->isMinimized()) {
            container()->showNormal();
        }
        if (Visible()) {
            container()->raise();
            container()->activateWindow();
        }
    });
}

void frmCompanyDetailsWeb::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    browser_->move(0, 0);
    // A size that is not positive keeps the view's previous one: at 15 twips a pixel, a 6 px
    // window is 90 twips, less 100 gives -10, and the old width stays.
    const int width = forms::Twips::toPx(forms::Twips::fromPx(this->width()) - 100);
    browser_->resize(width > 0 ? width : browser_->width(),
                     height() > 0 ? height() : browser_->height());
}
