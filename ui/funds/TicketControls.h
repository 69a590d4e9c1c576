#pragma once
// The fund transaction ticket's controls and their layout: the details strip, one panel per
// transaction type on the tabs, the depository panel, Accept and Cancel and the hidden bank
// rows, each kept as a member under its design name; the lists kept inside a panel a short
// screen shrinks; the one tab shown. It wires nothing: the ticket connects its handlers, and
// the ticket's parts are handed the controls as const, so they read and set the controls but
// never replace one.

#include <QPoint>
#include <QString>

#include <array>
#include <tuple>
#include <vector>

namespace books {
class InvestorIdBox;
}
namespace forms {
class VbComboBox;
}
namespace grid {
class DataGrid;
}
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace funds {

class TicketControls {
public:
    // Builds every control on the window in the design's order.
    explicit TicketControls(QWidget& window);
    TicketControls(const TicketControls&) = delete;
    TicketControls& operator=(const TicketControls&) = delete;

    // Every text box of the ticket, in the design's order.
    const std::vector<QLineEdit*>& boxes() const { return boxes_; }

    // Shows the one tab of a transaction type.
    void showTab(int index) const;
    // Scaled to a short screen, lists keep their height while the panels shrink: a list at the
    // foot of its panel moves up into it, with the caption above it, and the tabs grow by what
    // their pages then lack to hold the picture boxes on them.
    void keepListsInside(QWidget& window) const;

    // ---- the details strip: the scheme in hand, the client and the transaction type ----
    QGroupBox* frmDeatils = nullptr;
    QLabel* lblSchemeName = nullptr;
    QLabel* lblExch = nullptr;
    QLabel* lblNAV = nullptr;
    QLabel* lblPlan = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblCategory = nullptr;
    QLabel* lblRanking = nullptr;
    forms::VbComboBox* cmbClientType = nullptr;
    books::InvestorIdBox* edtClientId = nullptr;
    // The investor box's place in the strip; the box itself lies on the window.
    QFrame* edtClientIdPlace = nullptr;
    forms::VbComboBox* cmbTxnType = nullptr;
    QPushButton* cmdGetDeatils = nullptr;
    QLabel* Label71 = nullptr;  // the tax status caption
    forms::VbComboBox* cmbStatus = nullptr;
    QTabWidget* SSTab1 = nullptr;

    // ---- purchase and SIP ----
    QGroupBox* Frame15 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* edtAppNum = nullptr;
    forms::VbComboBox* Combo10 = nullptr;  // the folio
    forms::VbComboBox* cmbMode = nullptr;
    forms::VbComboBox* Combo1 = nullptr;
    QLineEdit* edtAppName = nullptr;
    QLineEdit* edtPAN1 = nullptr;
    QGroupBox* fraUNPurchase = nullptr;
    QLineEdit* edtAmount = nullptr;
    QGroupBox* Frame40 = nullptr;          // the SIP's details
    QLineEdit* Text49 = nullptr;           // the SIP's cheques
    QLineEdit* Text48 = nullptr;           // the SIP's amount
    forms::VbComboBox* Combo14 = nullptr;  // the SIP's frequency
    forms::VbComboBox* cmbSIPDate = nullptr;
    QDateEdit* DTPicker4 = nullptr;
    QDateEdit* DTPicker7 = nullptr;
    QGroupBox* Frame42 = nullptr;
    forms::VbComboBox* Combo8 = nullptr;  // the bank account
    QGroupBox* Frame8 = nullptr;
    forms::VbComboBox* Combo2 = nullptr;
    forms::VbComboBox* Combo3 = nullptr;
    QLineEdit* edtApplicaant2Name = nullptr;
    QLineEdit* edtApplicaant3Name = nullptr;
    QLineEdit* edtPAN2 = nullptr;
    QLineEdit* edtPAN3 = nullptr;
    // The joint applicants' searches, and the depository panel's search (cmdSearch_2).
    std::array<QPushButton*, 3> cmdSearch{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QGroupBox* Frame12 = nullptr;
    QLabel* Label3 = nullptr;   // applicant details
    QLabel* Label46 = nullptr;  // guardian details
    QLabel* Label47 = nullptr;  // nominee details

    // ---- additional purchase ----
    QGroupBox* Frame28 = nullptr;
    QGroupBox* Frame16_1 = nullptr;
    forms::VbComboBox* Combo12 = nullptr;
    QLineEdit* Text56 = nullptr;           // the applicant's name
    QLineEdit* Text1 = nullptr;            // the applicant's PAN
    forms::VbComboBox* Combo15 = nullptr;  // the mode of holding
    QGroupBox* Frame31 = nullptr;
    QLineEdit* Text34 = nullptr;           // the amount
    forms::VbComboBox* Combo17 = nullptr;  // the folio
    QCheckBox* Check5 = nullptr;
    QGroupBox* Frame29 = nullptr;
    forms::VbComboBox* Combo9 = nullptr;
    QLineEdit* Text30 = nullptr;
    QDateEdit* DTPicker3 = nullptr;
    QLineEdit* Text33 = nullptr;
    QLineEdit* Text31 = nullptr;
    QLineEdit* Text32 = nullptr;
    QCheckBox* Check6 = nullptr;
    QGroupBox* Frame44 = nullptr;  // the joint holders
    forms::VbComboBox* Combo22 = nullptr;
    forms::VbComboBox* Combo23 = nullptr;
    QLineEdit* Text24 = nullptr;  // the second holder's name
    QLineEdit* Text27 = nullptr;  // the third holder's name
    QLineEdit* Text43 = nullptr;  // the second holder's PAN
    QLineEdit* Text38 = nullptr;  // the third holder's PAN
    std::array<QPushButton*, 2> Command3{};

    // ---- switch ----
    QGroupBox* Frame14 = nullptr;
    QGroupBox* Frame16_0 = nullptr;
    QLineEdit* Text17 = nullptr;           // the applicant's name
    QLineEdit* Text18 = nullptr;           // the applicant's PAN
    forms::VbComboBox* Combo18 = nullptr;  // the folio
    QGroupBox* fraUNSwitch = nullptr;
    QLineEdit* edtUNShtoSwitch = nullptr;
    QPushButton* Command1 = nullptr;
    forms::VbComboBox* Combo5 = nullptr;  // units, or the entire investment
    QLineEdit* edtUNSwtUnits = nullptr;
    forms::VbComboBox* Combo6 = nullptr;  // an amount, or the entire amount
    QLineEdit* edtUNSwtAmt = nullptr;

    // ---- redeem ----
    QGroupBox* Frame19 = nullptr;
    QGroupBox* Frame20 = nullptr;
    QLineEdit* Text20 = nullptr;           // the applicant's name
    QLineEdit* Text21 = nullptr;           // the applicant's PAN
    forms::VbComboBox* Combo19 = nullptr;  // the folio
    QGroupBox* fraUNRedeem = nullptr;
    forms::VbComboBox* cmbUNRedemUnits = nullptr;
    QLineEdit* edtUNRedemUnits = nullptr;
    forms::VbComboBox* cmbUNRedemAmt = nullptr;
    QLineEdit* edtUNRedemAmt = nullptr;

    // ---- systematic withdrawal ----
    QGroupBox* Frame23 = nullptr;
    QGroupBox* Frame24 = nullptr;
    QLineEdit* Text23 = nullptr;           // the applicant's name
    QLineEdit* Text22 = nullptr;           // the applicant's PAN
    forms::VbComboBox* Combo20 = nullptr;  // the folio
    QGroupBox* Frame26 = nullptr;
    QLineEdit* Text28 = nullptr;          // the amount
    QLineEdit* Text51 = nullptr;          // the cheques
    forms::VbComboBox* Combo7 = nullptr;  // the frequency
    forms::VbComboBox* cmbSWPDate = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;

    // ---- systematic transfer ----
    QGroupBox* Frame35 = nullptr;
    QGroupBox* Frame38 = nullptr;
    QLineEdit* Text46 = nullptr;           // the applicant's name
    QLineEdit* Text45 = nullptr;           // the applicant's PAN
    forms::VbComboBox* Combo21 = nullptr;  // the folio
    QGroupBox* Frame36 = nullptr;
    forms::VbComboBox* Combo13 = nullptr;  // the frequency
    forms::VbComboBox* cmbSTPDate = nullptr;
    QLineEdit* Text53 = nullptr;  // the cheques
    QLineEdit* Text40 = nullptr;  // the scheme to transfer to
    QPushButton* Command2 = nullptr;
    QLineEdit* Text41 = nullptr;  // the amount
    QDateEdit* DTPicker5 = nullptr;
    QDateEdit* DTPicker6 = nullptr;

    // ---- the dividend blocks of the panels, and the holding links of the tabs ----
    std::array<QCheckBox*, 6> chkDivident{};
    std::array<forms::VbComboBox*, 6> cmbDivident{};
    std::array<QLabel*, 6> Label8{};
    std::array<QLabel*, 6> lblHolding{};

    // ---- delivery, the depository account, and the foot ----
    forms::VbComboBox* cmbDelMode = nullptr;
    QGroupBox* Frame2 = nullptr;
    forms::VbComboBox* cmbDPID = nullptr;
    QLineEdit* edtDepName = nullptr;
    QLineEdit* edtDPID = nullptr;
    QLineEdit* edtDPAcc = nullptr;
    forms::VbComboBox* cmbDepDet = nullptr;
    forms::VbComboBox* cmbCombo1 = nullptr;  // hidden: the depository names, in step with cmbDPID
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdCancel = nullptr;
    grid::DataGrid* grdThis = nullptr;  // hidden: the investor's banks, in step with Combo8

private:
    // The two joint applicant rows of the purchase and additional purchase tabs.
    struct JointRows {
        std::array<forms::VbComboBox*, 2> salutations;
        std::array<QPushButton*, 2> searches;
        std::array<QLineEdit*, 2> names;
        std::array<QLineEdit*, 2> pans;
    };

    void BuildDetails(QWidget& window);
    void BuildPurchaseTab(QWidget* tab);
    void BuildAdditionalTab(QWidget* tab);
    void BuildSwitchTab(QWidget* tab);
    void BuildRedeemTab(QWidget* tab);
    void BuildSwpTab(QWidget* tab);
    void BuildStpTab(QWidget* tab);
    void BuildDepository(QWidget& window);

    QLineEdit* NewBox(QWidget* parent, const char* name, int left, int top, int width);
    static forms::VbComboBox* NewList(QWidget* parent, const char* name, int left, int top,
                                      int width);
    static QGroupBox* NewFrame(QWidget* parent, const char* name, const char* heading, int left,
                               int top, int width, int height);
    static QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption, int left,
                               int top, int width);
    static QDateEdit* NewPicker(QWidget* parent, const char* name, int left, int top, int width);
    static QLabel* NewLink(QWidget* parent, const char* name, const char* text, int left, int top,
                           int width);
    static QPushButton* NewButton(QWidget* parent, const QString& name, const char* caption,
                                  int left, int top, int width, int height);
    JointRows NewJointRows(QGroupBox* frame, std::array<const char*, 2> salutations,
                           std::array<const char*, 2> names, std::array<const char*, 2> pans,
                           const char* search, const char* panCaption);
    // The applicant panel of a tab: its frame, name and PAN boxes and its folio list.
    std::tuple<QGroupBox*, QLineEdit*, QLineEdit*, forms::VbComboBox*> NewApplicant(
        QWidget* parent, const char* frame, const char* name, const char* pan, const char* folio);
    // The whole page of a transaction tab, the frame its panels stand on.
    static QGroupBox* NewTabPage(QWidget* tab, const char* name);
    // The tab's link "Current Holding Details" (lblHolding_<index>).
    void NewHoldingLink(QWidget* parent, size_t index, int left, int top);
    void DividendBlock(QWidget* parent, int index, int label, int left, int top);
    // How much of a holding goes: units or an amount, each a caption over its list and box
    // (their top-left corners at `units` and `amount`), "or" between them.
    struct UnitsOrAmount {
        const char* unitsCaption;
        const char* unitsList;
        const char* unitsBox;
        const char* amountCaption;
        const char* amountList;
        const char* amountBox;
    };
    std::tuple<forms::VbComboBox*, QLineEdit*, forms::VbComboBox*, QLineEdit*> NewUnitsOrAmount(
        QWidget* parent, const UnitsOrAmount& names, QPoint units, QPoint orAt, QPoint amount);

    std::vector<QLineEdit*> boxes_;
};

}  // namespace funds
