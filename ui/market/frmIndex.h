#pragma once
// The index watch: a small borderless list of chosen indices and currency rates with value,
// net change and an arrow, each row coloured by its direction. It also holds the look of the
// default grid theme that the book, watch and quote windows and the circuit tracker read.

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QSizeF>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

class frmIndex : public forms::VbForm {
    Q_OBJECT
    // Persistent drawing, which the "Index Watch" command turns on; Qt always keeps it.
    Q_PROPERTY(bool AutoRedraw MEMBER autoRedraw_)
public:
    frmIndex();
    // Opened for the first time, unless a workspace placed it, it stands in the workspace's top
    // right corner below the docked strips.
    void setVisible(bool visible) override;

    // The three parallel lists of the index-watch rows, each with one spare element at its
    // end (the row count is the length minus 1).
    struct RowList {
        QStringList names, values, changes;
    };

    // The current index record applied to its row.
    void CallResponse(notification::IndexItem& row);
    void RandomAddRows(notification::IndexItem& row);
    // Appends one row per list element; looks for no existing row of the name unless
    // skipExisting is set.
    void PopulateGridData(const RowList& rows, bool skipExisting = false);
    // Closes and reopens the data set: no rows.
    void ClearRows();
    // The theme section applied when the form is this window (positions as the theme editor
    // writes them), then the book grids given this grid's font.
    void ApplyTheme(const QString& formName, const QString& theme);
    // Arrow colours of the ticker settings: the up and down row backgrounds.
    Q_INVOKABLE void ReloadArrowColours();
    // The "Index Watch" command's persistent drawing.
    void SetAutoRedraw(bool on) { autoRedraw_ = on; }

    static uint8_t CheckUpDown(const QString& previous, const QString& next);
    static QString SetColourCode(const QString& text, int position, int state);

    grid::DataGrid& grdThis() const { return *grid_; }
    QColor lBack() const { return back_; }
    QColor lUp() const { return up_; }
    QColor lDown() const { return down_; }
    QColor lFBack() const { return foreBack_; }
    QColor lFUp() const { return foreUp_; }
    QColor lFDown() const { return foreDown_; }
    QColor StateBackColour(QChar state) const;
    QColor StateFontColour(QChar state) const;
    // The right-click menu's entry ("Configure"), or nothing in edition 4.
    bool ShowConfigMenu(const QPoint& at);

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& key) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeClose();
    // The top right corner of the room the workspace leaves below its docked strips.
    void placeInWorkspace();
    // Twips of the design screen and design fonts, on this screen.
    int ScaledX(int twips) const;
    int ScaledY(int twips) const;
    QFont ScaledFont(QFont design) const;

    grid::DataGrid* grid_;
    QLabel* title_;
    QLabel* close_;
    QColor back_{Qt::black}, up_{0, 0, 255}, down_{255, 0, 0};
    QColor foreBack_, foreUp_, foreDown_;
    bool autoRedraw_ = false;
    // Where the mouse took the window, from its frame's corner, while it is dragged.
    std::optional<QPoint> dragFrom_;
    // The screen's ratios once the window has been scaled at load.
    QSizeF scale_{1.0, 1.0};
};
