#pragma once
// The exercise window: exercise and do-not-exercise requests for option positions, their
// modification and cancellation, and one investor's exercise order book and assignment book
// between two dates. Hidden, never unloaded, while the program runs. GUI thread only.

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <optional>

#include "books/BookShared.h"
#include "pelk/records/orders.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

// A date picker as wide as its whole date.
class ExerciseDatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit ExerciseDatePicker(QWidget* parent);
    QSize minimumSizeHint() const override;
};

namespace notification {
struct QueryEnding;
}

class frmExerciseRequest : public books::BookWindow {
    Q_OBJECT
    Q_PROPERTY(QDate rest MEMBER rest)
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmExerciseRequest();

    // The quantity text as the request carries it: its leading number, halves to even.
    static int32_t QuantityOf(const QString& text);
    // A picker's date as yyyymmdd.
    static int32_t DateNumber(const QDate& date);
    // "hhmmssffff" as "hh:mm:ss.ffff"; fewer than 7 characters give "".
    static QString FormatLastModTime(const QString& text);
    // The box's text after a shortcut letter; empty when the letter has no shortcut. An entry
    // that is not 0 to 6 is an error (the letter is then typed).
    static std::optional<QString> ShortcutQuantity(const QString& shortcuts, QChar letter,
                                                   bool* error);

    Q_INVOKABLE void LOAD_FORM();
    // Opened from the menu: the request's, the orders' and the assignments' investor boxes
    // take the account code, unless the request's box is locked.
    void OpenFromMenu(const QString& accountCode);
    Q_INVOKABLE void ExerciseRequest_FO_Handler(const QString& piExchange, const QString& piSymbol,
                                                const QString& piClientId, const QString& piQty);
    Q_INVOKABLE void BeforeUnLoad();
    void CallResponse1(const notification::ExerciseOrderItem& item);
    void CallResponse2(const notification::ExerciseTradeItem& item);

    void cmdExercise_Click();
    void cmdDontExercise_Click();
    void cmdModify_Click();
    void cmdCancel_Click();
    void cmdOrdRefresh_Click();
    void cmdAssRefresh_Click();
    void UpDown(bool up);
    void FollowOrderStatus();
    void ShowRejectText(int tableRow, int column);

    int16_t OpenMode = 0;
    int32_t ExerciseFlag = 0;
    QString ModifyOrderID;
    int32_t ModifyStamp[2] = {0, 0};
    QDate rest;

    grid::DataGrid& Grdord() { return *orders_; }
    grid::DataGrid& grdExAssign() { return *assign_; }
    QWidget* Frame1() const { return frame_; }
    QTabWidget* GrdExOrd() const { return tabs_; }
    books::InvestorIdBox *edtInvestorID, *edtOrdClientID, *edtAssClientID;
    QLineEdit *edtContractCode, *edtQuantity;
    QComboBox* cmbExchange;
    QPushButton *cmdExercise, *cmdDontExercise, *cmdModify, *cmdCancel, *cmdOrdRefresh,
        *cmdAssRefresh, *cmdUp, *cmdDown;
    ExerciseDatePicker *dtpicStartdate, *dtpicEndDate, *dtpicAssStartDate, *dtpicAssEndDate;

    void KeyPress(int16_t& keyAscii) override;

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void InitGridData();
    void UpdateFormToRec();
    void Send(const pelk::records::ExerciseRequestRec& r);
    void Query(bool orders);
    void SetHeightTwips(int twips);
    void SetWindowSize(int width, int height);
    void QuantityKey(int16_t& key);

    QWidget* frame_;
    // The captions greyed with their boxes once an assignment is shown.
    QLabel *lblInvestorID_ = nullptr, *lblContractCode_ = nullptr, *lblExchange_ = nullptr;
    QTabWidget* tabs_;
    grid::DataGrid *orders_, *assign_;
    QPoint mouse_{-1, -1};
    QTimer timeout_;
};
