// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace web {
void RegisterSessionSite();
void RegisterMenuPages();
}  // namespace web

namespace pelkui_web {

void RegisterFrmInvestorBrowser();
void RegisterSymbolBrowsers();
void RegisterFrmLoading();
void RegisterHelpWindows();
void RegisterChildWindows();
void RegisterFrmCompanyDetailsWeb();

void Install() {
    web::RegisterSessionSite();
    RegisterFrmInvestorBrowser();
    web::RegisterMenuPages();
    RegisterSymbolBrowsers();
    RegisterFrmLoading();
    RegisterHelpWindows();
    RegisterChildWindows();
    RegisterFrmCompanyDetailsWeb();
}

}  // namespace pelkui_web
