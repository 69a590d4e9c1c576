#pragma once
// The date picker of the book and ticket windows: today's date shown dd/MM/yyyy, with a
// calendar to drop down.

#include <QDateEdit>

namespace forms {

QDateEdit* NewDatePicker(QWidget* parent, const char* name);

}  // namespace forms
