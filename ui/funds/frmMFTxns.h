#pragma once
// The fund transaction ticket: one purchase, additional purchase, switch, redemption or
// systematic plan (SIP, SWP, STP) of one investor in the scheme in hand. The details strip
// chooses the client, the type and asks for the investor's details and holdings; one tab per
// type holds its panel; Accept checks the panel and sends the order record on "MFCKREQ". No
// command opens it; other windows use its filters, its scheme lookup and its applicant boxes.
// One instance, loaded hidden on first use; GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/vb/VbArray.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

struct CMF;
namespace books {
class InvestorIdBox;
}
namespace funds {
class FundOrderRecord;
}

class frmMFTxns : public forms::VbForm, public funds::frmMFTxns {
    Q_OBJECT
public:
    frmMFTxns();
    ~frmMFTxns() override;

    // Which applicant row the joint-holder window fills: flg from the purchase tab's search
    // buttons (0 second, 1 third), PADDFlg from the additional purchase tab's (0, 1; -1 none).
    int flg = 0;
    int16_t PADDFlg = -1;

    Q_INVOKABLE void ClearData();
    // The investor-detail reply into the personal details and the first applicant's boxes.
    void CallResponse(const notification::InvestorDetailItem& item);
    void FormUpdate(const notification::InvestorDetailItem& item);
    // A delivered joint holder into the joint holders window and the folio's applicants.
    void CallResponseDet(const notification::JointItem& item);
    void FormUpdateDP(const notification::JointItem& item);
    void CallResponseHold(const notification::HoldingItem& item);
    // The distinct values, in the order of first occurrence, without regard to case.
    static vb::Array<QString> UniqueValues(const vb::Array<QString>& OrigArray);
    // The leading run of letters and colons of a text: a depository name's first word.
    static QString GetLeadingWord(const QString& text);
    // The investor's bank and depository rows of their replies.
    void FormUpdateBank(const notification::BankItem& item);
    void FormUpdateDPDet(const notification::DpItem& item);
    // The ticket's handlers, public for the windows and tests that drive it.
    void cmdAccept_Click();
    void cmdGetDeatils_Click();
    void cmbTxnType_Click();
    void cmbClientType_Click();
    void cmbDelMode_Click();
    void cmbMode_Click();
    void Combo10_Click();
    void Combo15_Click();
    void Combo17_Click();
    void Frequency_Click(forms::VbComboBox* frequency);
    void Choice_Click(forms::VbComboBox* choice);
    void chkDivident_Click(int index);
    void UnitsAmount_LostFocus(QLineEdit* source);
    void cmdSearch_Click(int index);
    void Command1_Click();  // scheme to switch to
    void Command2_Click();  // scheme to transfer to
    void Command3_Click(int index);
    void OpenBankSearchPage();
    // The rows of the search window for a switch (true) or transfer (false) target.
    void FillSearchCandidates(bool forSwitch);
    // The bank search page address, before it is opened.
    static QString BankSearchAddress();

    books::InvestorIdBox* edtClientId() const { return edtClientId_; }
    QLineEdit* Box(const char* name) const;
    forms::VbComboBox* List(const char* name) const;
    QGroupBox* Frame(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QDateEdit* Picker(const char* name) const;
    QCheckBox* chkDivident(int i) const { return chkDivident_[static_cast<size_t>(i)]; }
    forms::VbComboBox* cmbDivident(int i) const { return cmbDivident_[static_cast<size_t>(i)]; }
    QLabel* Label8(int i) const { return Label8_[static_cast<size_t>(i)]; }
    QLabel* lblHolding(int i) const { return lblHolding_[static_cast<size_t>(i)]; }
    QLabel* Label(const char* name) const;
    QTabWidget* SSTab1() const { return tabs_; }
    QPushButton* cmdGetDeatils() const { return cmdGetDeatils_; }
    grid::DataGrid* grdThis() const { return grdThis_; }
    int16_t HeldFolioCount() const { return heldFolioCount_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void BuildDetails();
    void BuildPurchaseTab(QWidget* tab);
    void BuildAdditionalTab(QWidget* tab);
    void BuildSwitchTab(QWidget* tab);
    void BuildRedeemTab(QWidget* tab);
    void BuildSwpTab(QWidget* tab);
    void BuildStpTab(QWidget* tab);
    void BuildDepository();
    void Wire();
    void PopulateCombos();
    void PoulateSchemeData();
    void FillPayout(int index, int label, const CMF& scheme, bool dividendTest);
    void FillFrequency(forms::VbComboBox* list, const QString& letters);
    void SetHeight(double twips);
    void KeepListsInside();
    void ShowTab(int index);
    bool Accept();
    bool SendOrder(const QString& type);
    // What the order log line tells of the order sent: its units, or its amount.
    struct SentQuantity {
        QString units, amount;
        bool byAmount = true;
    };
    // The chosen type's panel into the order record; each gives the amount (or quantity) sent.
    QString PutPurchase(funds::FundOrderRecord& r, bool sip, bool registered);
    QString PutAdditionalPurchase(funds::FundOrderRecord& r, bool registered);
    SentQuantity PutSwitchOrRedeem(funds::FundOrderRecord& r, bool sw, bool registered);
    QString PutPlan(funds::FundOrderRecord& r, bool swp, bool registered);
    void PutHoldingBank(funds::FundOrderRecord& r, const QString& folio, bool registered) const;
    void PutSystematic(funds::FundOrderRecord& r, const char* cheques, const char* frequency,
                       const char* date) const;
    void PutDelivery(funds::FundOrderRecord& r);

    QLineEdit* NewBox(QWidget* parent, const char* name, int left, int top, int width);
    forms::VbComboBox* NewList(QWidget* parent, const char* name, int left, int top, int width);
    QGroupBox* NewFrame(QWidget* parent, const char* name, const char* heading, int left, int top,
                        int width, int height);
    QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width);
    QDateEdit* NewPicker(QWidget* parent, const char* name, int left, int top, int width);
    QLabel* NewLink(QWidget* parent, const char* name, const char* text, int left, int top,
                    int width);
    void JointRows(QGroupBox* frame, std::array<const char*, 2> salutations,
                   std::array<const char*, 2> names, std::array<const char*, 2> pans,
                   const char* search, const char* panCaption,
                   const std::function<void(int)>& onSearch);
    void ApplicantPanel(QWidget* parent, const char* frame, const char* name, const char* pan,
                        const char* folio);
    void DividendBlock(QWidget* parent, int index, int label, int left, int top);

    books::InvestorIdBox* edtClientId_ = nullptr;
    std::map<QString, QLineEdit*> boxes_;
    std::map<QString, forms::VbComboBox*> lists_;
    std::map<QString, QGroupBox*> frames_;
    std::map<QString, QCheckBox*> checks_;
    std::map<QString, QDateEdit*> pickers_;
    std::map<QString, QLabel*> labels_;
    std::array<QCheckBox*, 6> chkDivident_{};
    std::array<forms::VbComboBox*, 6> cmbDivident_{};
    std::array<QLabel*, 6> Label8_{};
    std::array<QLabel*, 6> lblHolding_{};
    QTabWidget* tabs_ = nullptr;
    QPushButton *cmdGetDeatils_ = nullptr, *cmdAccept_ = nullptr, *cmdCancel_ = nullptr;
    grid::DataGrid* grdThis_ = nullptr;
    vb::Array<QString> heldFolios_;
    int16_t heldFolioCount_ = 0;
    int32_t lastSend_ = 0;
};
