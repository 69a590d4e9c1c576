/*
 * Prepares the surroundings in which a test can open the fund order window and bring it close to
 * an order. SetUp assigns the process-wide state the window reads, Ready then drives the
 * registry's window through scheme, transaction type, investor and DP account, and TearDown
 * destroys the registry's windows. The settings double collects the log texts meanwhile, and
 * scripted prompts stand ready for message boxes.
 */
#pragma once
// The fund order window under test: two plans of one scheme, one DP account, every market
// enabled with the log kept, and scripted message boxes.

#include <gtest/gtest.h>

#include <memory>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "funds/FundOrderState.h"
#include "funds/frmFundOrders.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace fundstest {

class Quiet : public refdata::SettingSource {
public:
    // Installation hands back the former source and the destructor reinstates it, so nested
    // instances must end in reverse order of creation.
    Quiet() { previous_ = refdata::InstallSettings(this); }
    ~Quiet() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    refdata::SettingSource* previous_ = nullptr;
};

class FundOrderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        auto master = std::make_shared<CMFCollection>();
        for (int i = 1; i <= 2; ++i) {
            auto m = std::make_shared<CMF>();
            // The plans share scheme name, house and exchange, so a lookup must use the plan or a
            // key: S1 with ARVEQ1 is Direct, S2 with ARVEQ2 is Regular.
            m->PelkUniquesymbol = QStringLiteral("S%1").arg(i);
            m->SchemeName = QStringLiteral("Arvan Equity Fund - Growth");  // a dash of its own
            m->SchemePlan = i == 1 ? QStringLiteral("Direct") : QStringLiteral("Regular");
            m->symbol = QStringLiteral("ARVEQ%1").arg(i);
            m->isinkey = QStringLiteral("INF0000A%1").arg(i);
            m->AmcName = QStringLiteral("Arvan Mutual Fund");
            m->Exchange = QStringLiteral("BSE");
            m->DivReInvest = QStringLiteral("Y");
            m->IsPurchaseAvailable = m->IsAddPurchaseAvailable = m->IsRedeemAvailable = true;
            master->Add(m);
        }
        refdata::MFMasterList() = master;
        vb::Array<QString>& exchanges = refdata::Master().MFExchangeList;
        // The argument is the upper bound, not the count: slots 0 and 1 both exist, and the first
        // exchange sits at 1.
        exchanges.ReDim(1);
        exchanges(0) = QString();
        exchanges(1) = QStringLiteral("BSE");
        // Ready reads element 0, so the list may not be empty when it runs.
        funds::DPAccounts() = {{"IN300001", "1000000000000001", "ASHA MEHTA", "", "", "", ""}};
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // The window ready for an order: scheme, investor, holder and one DP account.
    frmFundOrders& Ready(const char* type) {
        auto& w = forms::FormRegistry::Get<frmFundOrders>();
        w.OpenForScheme(QStringLiteral("Arvan Mutual Fund"),
                        QStringLiteral("Arvan Equity Fund - Growth"), QStringLiteral("Direct"));
        w.cmbTxnType()->setListIndex(w.cmbTxnType()->findText(QLatin1String(type)));
        w.edtClientId()->setText(QStringLiteral("INV0001"));
        w.edtClientId()->list().hide();
        w.cmbDPID()->AddItem(funds::DPAccounts()[0].Display());
        w.cmbDPID()->setListIndex(0);
        return w;
    }
    QString Pane4() {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }

    // Both members are built before SetUp and outlive TearDown, so the windows are destroyed while
    // settings and prompts are still in place.
    Quiet settings_;
    uitest::ScriptedPrompt prompt_;
};

}  // namespace fundstest
