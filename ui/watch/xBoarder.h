#pragma once
// The board watch windows (auction, bulk, foreign and odd lot): opening one by its board, its
// caption and label, and the small window helpers the boards share. GUI thread only.

#include <QString>

#include <cstdint>

namespace forms {
class FormBase;
}

namespace xBoarder {
// What opening a board watch does on its window: the defaults, the board's name, the book.
class BoardWatch {
public:
    virtual ~BoardWatch() = default;
    virtual void SetDefaultsToForm() = 0;
    virtual void SetDefaultValues() = 0;
    virtual void SetBoardName(const QString& name) = 0;
    virtual void OtherBookrequest(int board) = 0;
};

void ShowBoardWatch(int16_t board);
bool IsFormOpenByCaption(const QString& caption);
void ClearTextBoxes(forms::FormBase& window, const QString& prefix);
// The caption and board label of each board (0 auction, 1 bulk, 2 foreign, 3 odd lot).
QString BoardCaption(int16_t board);
// The board watch window of a board, null when its slot holds none.
forms::FormBase* BoardWindow(int16_t board);
// The board of a board watch caption (exactly as written), -1 for any other.
int16_t BoardOfCaption(const QString& caption);
}  // namespace xBoarder

namespace mdlMainGenericCode {

// The depth menu's tab commands, on the depth window whose menu was popped.
void fnmnuAddSymbol();
void fnmnuRemoveTab();
void fnmnuRemoveAllTab();
void RemoveAllTabs();
// The tab to select after removing tab `removed` (from 1) when `left` tabs remain.
int32_t TabAfterRemoval(int32_t removed, int32_t left);

}  // namespace mdlMainGenericCode
