#pragma once
// The index chart: an exchange and an index, Go asks IndexBoard for the index and opens the web
// server's chart page of it; each "UIIDXGRPH" reads the new values of the index's chart file into
// the chart and keeps the four value labels current. Close and Escape hide it and leave the index
// asked; closing the window ends the request.

#include <QString>

#include <string>

#include "core/forms/VbForm.h"
#include "market/ChartPanel.h"
#include "widgets/ChartFile.h"

class QLabel;
class QPushButton;

namespace forms {
class VbComboBox;
}
namespace widgets {
class BrowserView;
class ChartPane;
}  // namespace widgets

class frmGraph : public forms::VbForm {
    Q_OBJECT
public:
    frmGraph();

    Q_INVOKABLE void cmdGo_Click();
    // A "UIIDXGRPH" with the previous close in index points.
    void ChartIt(double previousClose);
    void cmdCancel_Click();
    void reset();
    // The chart file of the index shown, mapped into the statistics folder; empty when none.
    QString IndexFileName() const;

    forms::VbComboBox& cmbExch() const { return *cmbExch_; }
    forms::VbComboBox& cmbIndex() const { return *cmbIndex_; }
    widgets::ChartPane& pane() const { return *pane_; }
    widgets::BrowserView& browser() const { return *browser_; }
    market::chartpanel::ValueStrip& strip() const { return *strip_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void lddata(const QString& file);
    QString IdleCaption() const;

    forms::VbComboBox* cmbExch_;
    forms::VbComboBox* cmbIndex_;
    QPushButton* cmdGo_;
    QPushButton* cmdCancel_;
    QLabel* label3_;
    QLabel* lblWSIndex_;
    market::chartpanel::ValueStrip* strip_;
    widgets::BrowserView* browser_;
    widgets::ChartPane* pane_;
    widgets::chart::Reader reader_{widgets::chart::Layout::Index};
    double referenceLine_ = 0;
    std::u16string indexId_;
    std::u16string graphEnd_ = u"Index Graph End";
};
