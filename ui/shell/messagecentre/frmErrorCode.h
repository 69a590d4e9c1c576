#pragma once
// The response-code list: every server response code with its description from the
// configuration folder's response-code file, a look-up by code and the list's print preview.

#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbForm.h"
#include "widgets/grid/DataGrid.h"

class frmErrorCode : public forms::VbForm {
    Q_OBJECT
public:
    frmErrorCode();

    // Reads the file into the list; a missing file says so and leaves the list empty.
    void LoadCodes();
    // "Details": looks up the code typed.
    void cmdClick_Click();
    void cmdPrint_Click();

    grid::DataGrid* grdThis() const { return grid_; }
    QLineEdit* txtErrCode() const { return code_; }
    QLineEdit* txtErrDesc() const { return desc_; }
    QPushButton* cmdClick() const { return details_; }
    QPushButton* cmdPrint() const { return print_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    grid::DataGrid* grid_;
    QLineEdit* code_;
    QLineEdit* desc_;
    QPushButton* details_;
    QPushButton* print_;
};
