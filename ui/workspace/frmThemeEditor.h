#pragma once
// The theme editor ("Pelk - Theme Editor"): the list of themes of themes.ini, the working values
// of the selected theme (thirteen colours, a header font and a grid font), a preview grid of
// fourteen sample rows, and the commands that add, edit, save, cancel, reset, delete and apply
// themes. A market watch opens it modally with its own theme selected.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>

#include "core/forms/VbForm.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace grid {
class DataGrid;
}

class frmThemeEditor : public forms::VbForm {
    Q_OBJECT
public:
    frmThemeEditor();

    // Public state the opener sets.
    bool Loaded = false;
    QString MWTheme;
    QPointer<QWidget> InvokedForm;

    void InitTheme();
    void SetPreviewData();
    void RefreshPreview();
    void ApplySelectedTheme();
    void LoadThemeValues();
    void SetEditState();
    void SetViewState();

    // The commands (click handlers).
    void PickColour(const QString& button);
    void cmdFont_Click();
    void cmdHFont_Click();
    void cmdSave_Click();
    void cmdReset_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command1_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void lstThemes_Click();
    void lstThemes_DblClick();

    // The working values, for tests and the preview.
    int32_t ColourOf(const QString& button) const;
    void SetColourOf(const QString& button, int32_t colour);
    QString LabelText(const QString& label) const;
    int16_t HeaderFontSize() const { return headerFontSize_; }
    int16_t GridFontSize() const { return gridFontSize_; }
    bool AddingTheme() const { return adding_; }
    bool EditingTheme() const { return editing_; }
    QListWidget& lstThemes() const { return *list_; }
    grid::DataGrid& grdPreview() const { return *preview_; }
    QString FrameCaption() const;

    // Opens the editor for a market watch (its theme-editor command).
    static void OpenFor(forms::FormBase& watch);

protected:
    void KeyPress(int16_t& keyAscii) override;
    void Unload(bool& cancel) override;

private:
    QPushButton* addColourButton(QWidget* parent, const char* name, int x, int y, int width = 585);
    void fontPicker(const char* nameLabel, const char* boldLabel, const char* italicLabel,
                    const char* underlineLabel, int16_t& size, const char* sizeLabel,
                    const char* colourButton);
    void close();
    QString selected() const;
    void select(int row);
    void fitPreviewWidth();
    QLabel* label(const QString& name) const;

    QListWidget* list_ = nullptr;
    grid::DataGrid* preview_ = nullptr;
    QLabel* note_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    std::map<QString, QPushButton*> colours_;
    std::map<QString, QLabel*> labels_;
    std::map<QString, QWidget*> controls_;
    int16_t headerFontSize_ = 8;
    int16_t gridFontSize_ = 8;
    bool adding_ = false;
    bool editing_ = false;
    QString appliedTheme_;

protected:
    // Opened by name (not from a watch) it still shows the themes, the first one selected.
    void Load() override;
};
