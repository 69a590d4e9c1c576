#pragma once
// The investor order book in one grid, and its split view: buy orders in one grid, the others
// in a second, every order of edition 4 also in a hidden third one.

#include "books/InvestorOrdBook.h"

class frmInvestorOrdBook : public books::InvestorOrdBookBase {
    Q_OBJECT
public:
    frmInvestorOrdBook();
    grid::DataGrid* grdThis() const { return grids().front(); }
};

class frmInvestorOrdBook_Split : public books::InvestorOrdBookBase {
    Q_OBJECT
public:
    frmInvestorOrdBook_Split();
    grid::DataGrid* grdThis() const { return grids()[0]; }
    grid::DataGrid* grdThis1() const { return grids()[1]; }
    grid::DataGrid* grdThis2() const { return grids()[2]; }
};
