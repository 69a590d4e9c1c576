#pragma once
// The market news window: the user asks for the announcements of a period on "MSGDLDRQ";
// NewsLookup answers one row per item on "UINEWSQRYP" and ends with query kind 12. Rows go to
// the list, sorted on their time stamp, and while a query runs also to the print record set.
// Escape hides it, its close box unloads it. GUI thread only.

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include <memory>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "pelk/records/queries.h"
#include "shell/notification/Items.h"

namespace data {
class RecordSet;
}
namespace grid {
class DataGrid;
}

namespace notification {
struct QueryEnding;
}

class frmMktNews : public forms::VbForm {
    Q_OBJECT
    // Whether the next answer's rows are added; a refused query's end clears it.
    Q_PROPERTY(bool blAddData MEMBER blAddData_)
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMktNews();
    ~frmMktNews() override;

    Q_INVOKABLE void cmdRefresh_Click();
    void CallResponseData(const notification::NewsRowItem& row);
    Q_INVOKABLE void cmdPrint_Click();
    void Initform();
    // The grid's click at the point of the last mouse-up.
    void grdnews_OnClick();
    void grdnews_MouseUp(const QPoint& point);
    // Escape reaching the grid, and the window.
    void grdnews_KeyPress(int16_t& key);
    void KeyPress(int16_t& keyAscii) override;

    // The query as it was last sent.
    const pelk::records::NewsQueryRec& Query() const { return query_; }
    static pelk::records::NewsQueryRec BuildQuery(const QString& newsType, const QDate& start,
                                                  const QDate& end, const QTime& time);
    static QString PriorityName(int32_t priority);

    grid::DataGrid& grdnews() const { return *grdnews_; }
    const std::shared_ptr<data::RecordSet>& PrintRows() const { return printRows_; }
    bool blAddData() const { return blAddData_; }

protected:
    void Load() override;

private:
    bool blAddData_ = false;
    void MarketNews(const notification::NewsRowItem& row);
    void PrepareMemoryData();
    void MakeRecordSet();
    void InitMultilingual();
    void form_pos();
    void SetPickersToNow();

    QTimer timeout_;
    pelk::records::NewsQueryRec query_{};
    std::shared_ptr<data::RecordSet> printRows_;
    grid::DataGrid* grdnews_;
    QPlainTextEdit* Text1_;
    QLabel *lblStartDate_, *lblEndDate_, *lblTime_, *lblType_;
    QDateEdit *dtpicStartDate_, *dtpicEndDate_;
    QTimeEdit* dtpicTime_;
    forms::VbComboBox* cmbNewsType_;
    QPushButton *cmdRefresh_, *cmdPrint_;
    QPoint mouseUp_;
};
