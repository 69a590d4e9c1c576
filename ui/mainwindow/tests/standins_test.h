#pragma once
// Windows of other areas as the main window's tests need them: only the members it calls.

#include "core/forms/VbForm.h"
#include "widgets/grid/FlexGrid.h"

class frmTickerStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmTickerStandIn() : VbForm(QStringLiteral("frmTicker")) {
        setCaption(QStringLiteral("Ticker"));
    }
    Q_INVOKABLE void InitialiseTickerMap() { ++rebuilt; }
    int rebuilt = 0;
};

// The board statistics grid: a header row and eight board rows, the codes in column 4 (the last
// row repeats a code).
class frmBoardStatisticsStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmBoardStatisticsStandIn() : VbForm(QStringLiteral("frmBoardStatistics")) {
        grid = new grid::FlexGrid(this);
        grid->setObjectName(QStringLiteral("grdBoardStatistics"));
        grid->setRows(9);
        grid->setCols(5);
        const char* codes[] = {"NR", "DR", "DF", "SP", "OD", "BK", "FR", "OD"};
        for (int row = 1; row <= 8; ++row) {
            grid->setTextMatrix(row, 4, QString::fromLatin1(codes[row - 1]));
        }
    }
    grid::FlexGrid* grid;
};

#include <QLabel>

// A board watch: records the calls the launcher makes.
class frmMwBoardTemplateStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmMwBoardTemplateStandIn() : VbForm(QStringLiteral("frmMwBoardTemplate")) {
        setMdiChild(true);
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblPname"));
    }
    Q_INVOKABLE void SetDefaultsToForm() { calls << QStringLiteral("defaults"); }
    Q_INVOKABLE void SetDefaultValues() { calls << QStringLiteral("setup ") + label->text(); }
    Q_INVOKABLE void OtherBookrequest(int board) {
        calls << QStringLiteral("request %1").arg(board);
    }
    QLabel* label;
    QStringList calls;
};

#include <QPushButton>

// The board status window.
class frmMktPhaseStandIn : public forms::VbForm {
public:
    frmMktPhaseStandIn() : VbForm(QStringLiteral("frmMktPhase")) { resize(200, 100); }
};
