#pragma once
// The back office's company details page of a symbol ("Company Details"): one browser view
// that fills the window; NavigateURL opens "/company_details/<page>" of the web server.

#include "core/forms/VbForm.h"

namespace widgets {
class BrowserView;
}

class frmCompanyDetailsWeb : public forms::VbForm {
    Q_OBJECT
public:
    frmCompanyDetailsWeb();

    // The page ("index.html", "<symbol>.html") of the back office; an empty page navigates
    // nowhere. A minimised window is restored, a visible one brought to the front. Errors are
    // passed over.
    Q_INVOKABLE void NavigateURL(const QString& page);
    // The address of a page: the web base + "/company_details/" + the page, encoded.
    static QString PageURL(const QString& page);
    widgets::BrowserView* brwWebBrowser() const { return browser_; }

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    widgets::BrowserView* browser_;
};
