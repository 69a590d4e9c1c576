#pragma once
// The theme editor ("Pelk - Theme Editor"): the list of themes of themes.ini, the working values
// of the selected theme (thirteen colours, a header font and a grid font), a preview grid of
// fourteen sample rows, and the commands that add, edit, save, cancel, reset, delete and apply
// themes. A market watch opens it modally with its own theme selected.

#include <QPointer>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/forms/VbForm.h"

class QFont;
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

    // The colour buttons ("cmdGHC" ...): the frame's eleven, the header's and the grid's font.
    enum class Colour {
        GHC,
        GBC,
        GLC,
        GHLC,
        GHTC,
        GFCC,
        GFCTC,
        UTC,
        DTC,
        UTFC,
        DTFC,
        HFC,
        GFC,
        Count
    };
    // The font frames' value labels: the header font's ("lFont" ...), then the grid font's.
    enum class Label {
        lFont,
        lBold,
        lItalic,
        lUnderline,
        lHSize,
        LHFont,
        LHBold,
        LHItalic,
        LHUnderline,
        lGSize,
        Count
    };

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
    void PickColour(Colour button);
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
    int32_t ColourOf(Colour button) const;
    void SetColourOf(Colour button, int32_t colour);
    QString LabelText(Label label) const;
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
    // The labels of one font frame.
    struct FontLabels {
        Label family, bold, italic, underline, size;
    };
    static constexpr FontLabels kHeaderFont{Label::lFont, Label::lBold, Label::lItalic,
                                            Label::lUnderline, Label::lHSize};
    static constexpr FontLabels kGridFont{Label::LHFont, Label::LHBold, Label::LHItalic,
                                          Label::LHUnderline, Label::lGSize};

    QPushButton* addColourButton(QWidget* parent, Colour which, int x, int y, int width = 585);
    void fontPicker(const FontLabels& labels, int16_t& size);
    QFont fontOf(const FontLabels& labels, bool boldWhenEmpty, int16_t size) const;
    void close();
    QString selected() const;
    void select(int row);
    void fitPreviewWidth();
    QLabel& label(Label name) const;
    QPushButton& colour(Colour button) const;

    QListWidget* list_ = nullptr;
    grid::DataGrid* preview_ = nullptr;
    QLabel* note_ = nullptr;
    QGroupBox* frame1_ = nullptr;      // the theme's colours
    QGroupBox* frame2_ = nullptr;      // the header font
    QGroupBox* frame3_ = nullptr;      // the themes
    QGroupBox* frame5_ = nullptr;      // the grid font
    QPushButton* command1_ = nullptr;  // &Reset Default
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    std::array<QPushButton*, static_cast<size_t>(Colour::Count)> colours_{};
    // What each button shows.
    std::array<int32_t, static_cast<size_t>(Colour::Count)> colourValues_{};
    std::array<QLabel*, static_cast<size_t>(Label::Count)> labels_{};
    int16_t headerFontSize_ = 8;
    int16_t gridFontSize_ = 8;
    bool adding_ = false;
    bool editing_ = false;
    QString appliedTheme_;

protected:
    // Opened by name (not from a watch) it still shows the themes, the first one selected.
    void Load() override;
};
