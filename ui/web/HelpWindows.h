#pragma once
// The Help menu's windows: the About box, the workspace About box and the shortcut key list
// (read anew from ShortCut.csv of the configuration folder at every load).

#include <QString>

#include "core/forms/VbForm.h"

class QLabel;
class QPlainTextEdit;
namespace grid {
class DataGrid;
}

class frmAbout : public forms::VbForm {
    Q_OBJECT
public:
    frmAbout();
    // The address the mail link opens.
    static QString MailLink();
    Q_INVOKABLE void lblLink_Click();

protected:
    void Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picIcon_;
    QLabel* lblTitle2_;
    QLabel* lblVersion_;
    QLabel* lblLink_;
};

class frmAboutWorkSpace : public forms::VbForm {
    Q_OBJECT
public:
    frmAboutWorkSpace();
    // The workspace text of an edition, lines joined by CR LF.
    static QString WorkSpaceText(int edition);

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QPlainTextEdit* rtbAboutWorkSpace_;
};

class frmShortCutHelp : public forms::VbForm {
    Q_OBJECT
public:
    frmShortCutHelp();
    void PrepareMemoryData();
    void LoadData();
    grid::DataGrid* grdThis() const { return grid_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    grid::DataGrid* grid_;
};
