# A busy investor's order book (INV0001: equity and derivative orders, returned and spread
# orders among them) comes in pages of ten, so that every query takes several pages.
set query.pagesize 10
set query.rc 0
end
