#pragma once
// The fund transaction ticket's controls and their layout: the details strip, one panel per
// transaction type on the tabs, the depository panel, Accept and Cancel and the hidden bank
// rows, each found by its design name; the lists kept inside a panel a short screen shrinks;
// the one tab shown. It wires nothing: the ticket connects its handlers.

#include <QString>

#include <array>
#include <map>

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

    books::InvestorIdBox* clientId() const { return clientId_; }
    // The control of a design name; null for a name the ticket has no control of that kind of.
    QLineEdit* Box(const char* name) const;
    forms::VbComboBox* List(const char* name) const;
    QGroupBox* Frame(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QDateEdit* Picker(const char* name) const;
    QLabel* Label(const char* name) const;
    QPushButton* Button(const char* name) const;
    const std::map<QString, QLineEdit*>& boxes() const { return boxes_; }

    // The dividend blocks of the panels, and the holding links of the tabs.
    const std::array<QCheckBox*, 6>& dividendChecks() const { return chkDivident_; }
    const std::array<forms::VbComboBox*, 6>& payoutLists() const { return cmbDivident_; }
    const std::array<QLabel*, 6>& payoutCaptions() const { return Label8_; }
    const std::array<QLabel*, 6>& holdingLinks() const { return lblHolding_; }

    QTabWidget* tabs() const { return tabs_; }
    QPushButton* getDetails() const { return getDetails_; }
    QPushButton* accept() const { return accept_; }
    QPushButton* cancel() const { return cancel_; }
    grid::DataGrid* bankRows() const { return bankRows_; }

    // Shows the one tab of a transaction type.
    void showTab(int index);
    // Scaled to a short screen, lists keep their height while the panels shrink: a list at the
    // foot of its panel moves up into it, with the caption above it, and the tabs grow by what
    // their pages then lack to hold the picture boxes on them.
    void keepListsInside(QWidget& window);

private:
    void BuildDetails(QWidget& window);
    void BuildPurchaseTab(QWidget* tab);
    void BuildAdditionalTab(QWidget* tab);
    void BuildSwitchTab(QWidget* tab);
    void BuildRedeemTab(QWidget* tab);
    void BuildSwpTab(QWidget* tab);
    void BuildStpTab(QWidget* tab);
    void BuildDepository(QWidget& window);

    QLineEdit* NewBox(QWidget* parent, const char* name, int left, int top, int width);
    forms::VbComboBox* NewList(QWidget* parent, const char* name, int left, int top, int width);
    QGroupBox* NewFrame(QWidget* parent, const char* name, const char* heading, int left, int top,
                        int width, int height);
    QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width);
    QDateEdit* NewPicker(QWidget* parent, const char* name, int left, int top, int width);
    QLabel* NewLink(QWidget* parent, const char* name, const char* text, int left, int top,
                    int width);
    QPushButton* NewButton(QWidget* parent, const QString& name, const char* caption, int left,
                           int top, int width, int height);
    void JointRows(QGroupBox* frame, std::array<const char*, 2> salutations,
                   std::array<const char*, 2> names, std::array<const char*, 2> pans,
                   const char* search, const char* panCaption);
    void ApplicantPanel(QWidget* parent, const char* frame, const char* name, const char* pan,
                        const char* folio);
    void DividendBlock(QWidget* parent, int index, int label, int left, int top);

    books::InvestorIdBox* clientId_ = nullptr;
    std::map<QString, QLineEdit*> boxes_;
    std::map<QString, forms::VbComboBox*> lists_;
    std::map<QString, QGroupBox*> frames_;
    std::map<QString, QCheckBox*> checks_;
    std::map<QString, QDateEdit*> pickers_;
    std::map<QString, QLabel*> labels_;
    std::map<QString, QPushButton*> buttons_;
    std::array<QCheckBox*, 6> chkDivident_{};
    std::array<forms::VbComboBox*, 6> cmbDivident_{};
    std::array<QLabel*, 6> Label8_{};
    std::array<QLabel*, 6> lblHolding_{};
    QTabWidget* tabs_ = nullptr;
    QPushButton* getDetails_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
    grid::DataGrid* bankRows_ = nullptr;
};

}  // namespace funds
