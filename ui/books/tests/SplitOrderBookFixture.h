#pragma once
// The split order book over the dealer books' fixture: the split book built, and orders by side.

#include "DealerBooksFixture.h"

namespace {

// The split order book: the rows come as the single book's, routed by side.
class SplitOrderBook : public DealerBooks {
protected:
    frmEQOrdBook_Split& Split() {
        auto& book = forms::FormRegistry::Get<frmEQOrdBook_Split>();
        book.OrdInIt();
        return book;
    }
    static void Deliver(frmEQOrdBook_Split& book, const mdlMain::CurrentOrderRecord& o) {
        book.CallResponse(o, true);
    }
    static mdlMain::CurrentOrderRecord Sided(const QString& ref, int side, int status,
                                             int product = 0) {
        auto o = Order(ref, status, product);
        o.raw.Side = side;
        return o;
    }
    static void Focus(frmEQOrdBook_Split& book, grid::DataGrid& g) {
        (void)book;
        g.events.GotFocus();
    }
};

}  // namespace
