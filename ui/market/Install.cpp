// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_market {

void RegisterFrmAlerts();
void RegisterFrmBoardStatistics();
void RegisterFrmCircuitSym();
void RegisterFrmCustomiseTicker();
void RegisterFrmGraph();
void RegisterFrmIndex();
void RegisterFrmIndexConfig();
void RegisterFrmIndexIndices();
void RegisterFrmMktNews();
void RegisterFrmMostActive();
void RegisterFrmPriceGraph();
void RegisterFrmRollingTicker();
void RegisterFrmSensex();
void RegisterFrmTicker();
void RegisterFrmTickerSettings();

void Install() {
    RegisterFrmAlerts();
    RegisterFrmBoardStatistics();
    RegisterFrmCircuitSym();
    RegisterFrmCustomiseTicker();
    RegisterFrmGraph();
    RegisterFrmIndex();
    RegisterFrmIndexConfig();
    RegisterFrmIndexIndices();
    RegisterFrmMktNews();
    RegisterFrmMostActive();
    RegisterFrmPriceGraph();
    RegisterFrmRollingTicker();
    RegisterFrmSensex();
    RegisterFrmTicker();
    RegisterFrmTickerSettings();
}

}  // namespace pelkui_market
