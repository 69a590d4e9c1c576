#pragma once
// The IPO application window's controls, each a member under its design name: the details
// panel with the issue band and the investor row, the application, depository, order and
// payment panels, Accept and Cancel. Built in the design's order (which is the keys' order);
// it wires nothing. The window's parts are handed the controls as const.

#include <QString>

#include <array>
#include <utility>
#include <vector>

#include "ipo/IpoLayout.h"

namespace books {
class InvestorIdBox;
}
namespace forms {
class VbCheckBox;
class VbComboBox;
}  // namespace forms
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ipo {

// The texts of the window's lists that its parts compare.
namespace entry {
inline const QString kRegistered = QStringLiteral("Registered");
inline const QString kUnRegistered = QStringLiteral("UnRegistered");
inline const QString kChequeOrDraft = QStringLiteral("Cheque/DD");
inline const QString kInvestmentAccount = QStringLiteral("Investment A/C");
inline const QString kFixedPrice = QStringLiteral("Fixed Price");
inline const QString kBookBuilding = QStringLiteral("Book Building");
inline const QString kNSDL = QStringLiteral("NSDL");
inline const QString kCDSL = QStringLiteral("CDSL");
}  // namespace entry

class EntryControls {
public:
    explicit EntryControls(QWidget& window);
    EntryControls(const EntryControls&) = delete;
    EntryControls& operator=(const EntryControls&) = delete;

    // The client type chosen is a registered client's; the payment mode the investment account.
    bool registered() const;
    bool investmentAccount() const;

    // A row of captions and controls to fit to its text once the window is scaled, with its
    // panel.
    using CaptionRow = std::pair<QWidget*, std::vector<std::vector<QWidget*>>>;
    const std::vector<CaptionRow>& captionRows() const { return captionRows_; }

    // ---- the details panel: the issue and the investor ----
    QFrame* frmDeatils = nullptr;
    layout::IssueBand issue{};
    forms::VbComboBox* cmbClientType = nullptr;
    books::InvestorIdBox* edtClientId = nullptr;
    forms::VbComboBox* cmbInvestment = nullptr;  // the payment mode
    QPushButton* cmdGetDeatils = nullptr;
    QLabel* lblClientID = nullptr;  // hidden: the id the last Get Details asked for
    // Hidden: the investor's depository accounts and their names, by depository.
    forms::VbComboBox* cmbNSDL = nullptr;
    forms::VbComboBox* cmbCDSL = nullptr;
    forms::VbComboBox* cmbNSDLDPName = nullptr;
    forms::VbComboBox* cmbCDSLDPName = nullptr;

    // ---- the application ----
    QFrame* Frame3 = nullptr;
    QLineEdit* edtAppNum = nullptr;
    QLineEdit* edtContactNo = nullptr;
    QLineEdit* edtAppName = nullptr;
    forms::VbComboBox* cmbStatus = nullptr;  // the tax status
    QLineEdit* edtPAN1 = nullptr;
    QLabel* Label5 = nullptr;  // the applicant details link
    forms::VbCheckBox* chkInvestment = nullptr;

    // ---- the bidder's depository account ----
    QFrame* Frame8 = nullptr;
    forms::VbComboBox* cmbDepDet = nullptr;
    QLabel* Label9 = nullptr;
    forms::VbComboBox* Combo2 = nullptr;  // the investor's account of the depository
    QLineEdit* edtDepName = nullptr;
    QLineEdit* edtDPID = nullptr;
    QLineEdit* edtDPAcc = nullptr;
    QPushButton* cmdSearch = nullptr;
    forms::VbComboBox* Combo1 = nullptr;

    // ---- the order: three bids, the first on the panel, the others on fraBid ----
    QFrame* Frame2 = nullptr;
    forms::VbCheckBox* ChkCuttOff = nullptr;
    // edtBid[0] is the design's edtBid1, and so on.
    std::array<QLineEdit*, 3> edtBid{};
    std::array<QLineEdit*, 3> edtPrice{};
    std::array<QLineEdit*, 3> edtVal{};  // each bid's value
    std::array<QLineEdit*, 3> edtDis{};  // hidden: each bid's discounted value
    QFrame* fraBid = nullptr;
    QPushButton* cmdClear = nullptr;
    QLineEdit* edtAmt = nullptr;  // the order value
    QPushButton* cmdBids = nullptr;

    // ---- the payment ----
    QFrame* Frame10 = nullptr;
    forms::VbComboBox* Combo4 = nullptr;  // cheque or draft
    QLineEdit* edtChNum = nullptr;
    QDateEdit* DetDTChqDate = nullptr;
    QLineEdit* edtDrBank = nullptr;
    QLineEdit* edtBranch = nullptr;
    QLineEdit* edtChAmt = nullptr;
    forms::VbCheckBox* ChkPPayment = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* lblPartPaymentVal = nullptr;
    forms::VbCheckBox* Check3 = nullptr;  // an outstation cheque

    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void BuildInvestorRow();
    void BuildApplication(QWidget& window);
    void BuildDepository(QWidget& window);
    void BuildOrder(QWidget& window);
    void BuildBidRow(QWidget* parent, size_t bid, int top);
    void BuildPayment(QWidget& window);

    std::vector<CaptionRow> captionRows_;
};

}  // namespace ipo
