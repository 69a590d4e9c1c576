#pragma once
// The IPO watch: the issues open for bidding with their terms and live bid figures, the
// selected issue's details panel, Apply to the application window, and the IPO depth windows
// opened from an issue's row.

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "core/forms/VbForm.h"
#include "core/refdata/FundIpoRecords.h"
#include "pelk/records/instruments.h"

class QLabel;
class QPushButton;
class QScrollArea;
namespace grid {
class DataGrid;
class FlexGrid;
}  // namespace grid

class frmIPOView : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(int UniqIPO READ UniqIPO WRITE setUniqIPO)
public:
    frmIPOView();
    ~frmIPOView() override;

    // The rows of the display list's issues; the first issue in the details panel.
    Q_INVOKABLE void Addin();
    // After the issue file is read again: the rows are made afresh from the display list.
    void Refill();
    // Adds the issue's row, or rewrites the row of the same issue name (its live price and
    // flags stay, its buy quantity returns to 0).
    void RandomAddRowsToGridDataSet(const CIPO& issue, int16_t position);
    // The issue with that instrument number to the application window; an unknown number
    // changes nothing (one WARN line).
    void MW_IPOOrderEntry(const QString& instrumentNo);
    int UniqIPO() const { return uniqIpo_; }
    void setUniqIPO(int position) { uniqIpo_ = static_cast<int16_t>(position); }

    // Registers the issues with the instrument master for their live bid figures.
    Q_INVOKABLE void PrepareGetsnapshot();
    // NOTIFY 9999: pulls what is queued for this window.
    void CallResponse(intptr_t id);
    // The current record's figures into the row of that unique symbol.
    void RandomAddRows(const QString& uniqueSymbol, const QString& quantityText, double price);
    // 0 equal, 1 up, 2 down; an empty old value counts as 0.
    static int CheckUpDown(const QString& oldValue, const QString& newValue);

    // The depth window of the current row: an open one is shown, else a new one (at most five).
    void OpenNBDepth();
    void ShowIssueDetails(const CIPO& issue);

    void Command1_Click();  // Apply
    void Command2_Click();  // Cancel
    void FGrid1_Click();
    void Command3_Click();  // prospectus
    void Command6_Click();  // research
    // The double click at a point of the grid's viewport.
    void grdIPO_DblClickAt(const QPoint& point);
    void grdIPO_KeyDown(int16_t& key);

    grid::DataGrid& grdIPO() const { return *grid_; }
    grid::FlexGrid& FGrid1() const { return *details_; }
    QString ProspectusURL() const { return prospectusUrl_; }
    QString ResearchURL() const { return researchUrl_; }
    // The background the grid draws for a cell.
    QColor CellBackground(int tableRow, int column) const;

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override;
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void prepareMemoryData();
    void showRowDetails();
    void layoutDetails();
    // The details rows are as high as their text: the panel takes what its rows lack from the
    // blank below the About texts, its foot where it was.
    void growDetailsToText();
    // The height the About texts take whole at the area's width.
    int aboutTextPx() const;
    int detailsTextPx() const;
    void keepInsideWorkspace();
    void narrowPane(int lack);
    void fitAboveQuickEntry();
    void placePageButtons();
    void openAddress(const QString& address, const char* what);

    grid::DataGrid* grid_ = nullptr;
    grid::FlexGrid* details_ = nullptr;
    QLabel* lUp_ = nullptr;
    QLabel* lDown_ = nullptr;
    QLabel* lBack_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* prospectus_ = nullptr;
    QPushButton* research_ = nullptr;
    QLabel* heading_ = nullptr;  // the right pane's "About IPO" strip
    // The two help texts with their headings, scrolling what a short window cannot show.
    QScrollArea* about_ = nullptr;
    // The right pane, top to bottom: the About texts, the details' heading and the details panel.
    std::array<QWidget*, 3> pane_{};
    int16_t uniqIpo_ = 0;
    // The layout Load gave the window's foot, in pixels: the issue grid's height, the gap above
    // Apply, the height that shows everything (0 before Load), and the places of the right
    // pane's About texts, details heading and details panel (pane_).
    struct Foot {
        int gridHeight = 0;
        int gap = 0;
        int height = 0;
        std::array<QRect, 3> pane{};
    };
    Foot foot_;
    static constexpr int kFootMarginPx = 4;
    static constexpr int kLeastPx = 60;
    static constexpr int kLeastGridPx = 2 * kLeastPx;
    QString prospectusUrl_;
    QString researchUrl_;
    QPoint mouse_;
    QHash<QString, int> rowOfUnique_;
    bool registered_ = false;
    bool prepared_ = false;
    // Each registration keeps its texts until ScripMaster has read them.
    struct HeldRequest {
        std::u16string list;
        std::u16string flag = u"1";
        pelk::records::MWInfoRequestRec record{};
    };
    std::deque<HeldRequest> held_;
};
