#pragma once
// The quantity shortcut keys: each letter A to Z bound to one of six quantities. The dialog
// edits a working copy and writes OEDflts.cfg when the user closes it; the program unloading
// it writes nothing.

#include <QPushButton>
#include <QStringList>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

class frmMappingQty : public forms::VbForm {
    Q_OBJECT
public:
    frmMappingQty();

    // Prepares the dialog each time it is shown.
    void Form_Activate();
    void cmbKey_Click();
    void cmbQuantity_Click();
    void cmdApply_Click();
    // Writes the file and closes; false (and the dialog stays) when the write failed.
    bool Command1_Click();

    forms::VbComboBox& cmbKey() { return *cmbKey_; }
    forms::VbComboBox& cmbQuantity() { return *cmbQuantity_; }
    QPushButton& cmdApply() { return *cmdApply_; }
    const QStringList& working() const { return working_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void hideEvent(QHideEvent* event) override;

private:
    forms::VbComboBox* cmbKey_;
    forms::VbComboBox* cmbQuantity_;
    QPushButton* cmdApply_;
    QPushButton* Command1_;
    QStringList working_;
    bool closing_ = false;
    // Prepared for this showing: a message box closing re-activates the dialog, which must not
    // reload the working copy and drop the user's edits.
    bool prepared_ = false;
};
