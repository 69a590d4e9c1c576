#pragma once
// The buttons a querying window greys while its query runs, given back when the query ends
// (the road's QueryRowRoad::queryEnded). Each names its buttons as its form does. GUI thread.

#include <initializer_list>

namespace forms {
class FormBase;
}

namespace modules {

// The refresh button (or the one named) and the close button back.
void GiveBackButtons(forms::FormBase& form, const char* button = "cmdrefresh");
void EnableButtons(forms::FormBase& form, std::initializer_list<const char*> buttons);
// The window waits for its answer: the button is there and greyed.
bool ButtonDisabled(forms::FormBase& form, const char* button = "cmdrefresh");
void FocusButton(forms::FormBase& form, const char* button = "cmdrefresh");

}  // namespace modules
