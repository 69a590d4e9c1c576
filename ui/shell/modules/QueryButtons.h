#pragma once
// The buttons a querying window greys while its query runs, given back when the query ends
// (the road's QueryRowRoad::queryEnded). GUI thread.

#include <initializer_list>

class QWidget;

namespace forms {
class FormBase;
}

namespace modules {

// Greys the button while its query runs. When it has the keyboard, the keyboard waits on the
// window meanwhile, on no control: disabled, the button would hand it to the next button,
// which Enter would then press. GiveBackButtons hands it back.
void HoldForQuery(forms::FormBase& form, QWidget& button);
// The button and the close button back; the keyboard, held on the window since HoldForQuery
// and not taken elsewhere since, goes back to the button.
void GiveBackButtons(forms::FormBase& form, QWidget& button);
// The window's own buttons the query greyed besides the one GiveBackButtons gives back.
void EnableButtons(std::initializer_list<QWidget*> buttons);

}  // namespace modules
