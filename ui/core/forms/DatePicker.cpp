/*
 * Builds a date field owned by its parent; with a null parent the caller must delete it.
 */
#include "core/forms/DatePicker.h"

namespace forms {

QDateEdit* NewDatePicker(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

}  // namespace forms
