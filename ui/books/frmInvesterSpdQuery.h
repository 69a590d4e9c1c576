#pragma once
// The investor spread order book: the spread orders of one investor as the server holds them,
// with cancel, modify into the order ticket and the order's history of both legs.

#include "books/InvestorOrdBook.h"

class frmInvesterSpdQuery : public books::InvestorOrdBookBase {
    Q_OBJECT
public:
    frmInvesterSpdQuery();
    grid::DataGrid* grdThis() const { return grids().front(); }
};
