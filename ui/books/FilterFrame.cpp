#include "books/FilterFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/VbControls.h"
#include "widgets/grid/DataGrid.h"

namespace books {

FilterFrame::FilterFrame(QWidget& window, int columnSpacing)
    : window_(window), box_(new QGroupBox(&window)), layout_(new QGridLayout(box_)) {
    box_->setObjectName(QStringLiteral("Frame1"));
    layout_->setContentsMargins(6, 4, 6, 4);
    layout_->setHorizontalSpacing(columnSpacing);
    layout_->setVerticalSpacing(2);
}

forms::VbComboBox* FilterFrame::combo(const char* name, bool dropDownList) const {
    auto* c = new forms::VbComboBox(box_);
    c->setObjectName(QString::fromLatin1(name));
    if (dropDownList) {
        c->setDropDownList(true);
    }
    return c;
}

void FilterFrame::add(const char* labelName, const char* caption, QWidget* control) {
    auto* l = new QLabel(QString::fromLatin1(caption), box_);
    l->setObjectName(QString::fromLatin1(labelName));
    layout_->addWidget(l, 0, columns_);
    layout_->addWidget(control, 1, columns_);
    ++columns_;
}

void FilterFrame::buttons(std::initializer_list<QPushButton*> buttons) const {
    auto* row = new QHBoxLayout;
    // Nested in the filter grid the row takes no spacing of its own: the buttons would touch.
    row->setSpacing(6);
    for (QPushButton* b : buttons) {
        row->addWidget(b);
    }
    row->addStretch(1);
    layout_->addLayout(row, 2, 0, 1, columns_);
    layout_->setColumnStretch(columns_, 1);
}

void FilterFrame::stackOver(grid::DataGrid& grid) const {
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(box_);
    layout->addWidget(&grid, 1);
}

}  // namespace books
