#pragma once
// The print preview of a grid, shown as a child window of the main window. Every open preview
// is registered: the program closes them all at log-off and at a workspace switch, and the
// window search for "*PrintPreviewFrame" finds them by class name.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/forms/WindowIdentity.h"
#include "widgets/print/GridReport.h"

class QKeyEvent;
class QPrinter;
class QPrintPreviewWidget;

namespace grid {
class DataGrid;
}

namespace print {

class PrintPreviewFrame : public QWidget {
    Q_OBJECT
public:
    using Render = std::function<void(QPrinter&)>;

    PrintPreviewFrame(const grid::DataGrid& grid, QWidget* parent = nullptr);
    // A preview of any drawing: render is called for every repaint and for the print.
    PrintPreviewFrame(Render render, const QString& title, QWidget* parent = nullptr);
    ~PrintPreviewFrame() override;

    int32_t hWnd() const { return identity_->id(); }
    QPrintPreviewWidget* preview() const { return preview_; }
    QPrinter* printer() const { return printer_.get(); }
    // The window to close or move: the MDI sub-window, else the frame.
    QWidget* container();

protected:
    // Escape closes a preview shown as a window of its own (over a dialog) and nothing else.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void print();

    Render render_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_;
    std::unique_ptr<forms::WindowIdentity> identity_;
};

// Opens the grid's preview inside the main window's MDI area (without a minimise box), or as
// a window of its own when the program has no MDI area.
PrintPreviewFrame* OpenGridPrintPreview(const grid::DataGrid& grid);
PrintPreviewFrame* OpenPrintPreview(PrintPreviewFrame::Render render, const QString& title);
// The open previews, oldest first.
std::vector<PrintPreviewFrame*> OpenPreviews();
// Closes and destroys every open preview.
void CloseAllPreviews();

}  // namespace print
