#pragma once
// The filter frame of a query book ("Frame1"): each filter control under its caption, in one
// row, the window's buttons on a row below, and the book's grid under the frame.

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QPushButton;
class QWidget;

namespace forms {
class VbComboBox;
}
namespace grid {
class DataGrid;
}

namespace books {

class FilterFrame {
public:
    FilterFrame(QWidget& window, int columnSpacing);
    QGroupBox* box() const { return box_; }
    forms::VbComboBox* combo(const char* name, bool dropDownList) const;
    // The control in the next column, under a label of that name and caption.
    void add(const char* labelName, const char* caption, QWidget* control);
    // The buttons in a row under every column; the column after the last takes the rest.
    void buttons(std::initializer_list<QPushButton*> buttons) const;
    // The frame and the grid below it fill the window edge to edge.
    void stackOver(grid::DataGrid& grid) const;

private:
    QWidget& window_;
    QGroupBox* box_;
    QGridLayout* layout_;
    int columns_ = 0;
};

}  // namespace books
