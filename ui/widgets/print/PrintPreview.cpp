#include "widgets/print/PrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "widgets/grid/DataGrid.h"

namespace print {
namespace {

// GUI thread only.
std::vector<PrintPreviewFrame*>& Previews() {
    static std::vector<PrintPreviewFrame*> previews;
    return previews;
}

}  // namespace

PrintPreviewFrame::PrintPreviewFrame(const grid::DataGrid& grid, QWidget* parent)
    : PrintPreviewFrame([report = std::make_shared<GridReport>(grid)](
                            QPrinter& printer) { report->render(printer); },
                        QStringLiteral("Print Preview"), parent) {}

PrintPreviewFrame::PrintPreviewFrame(Render render, const QString& title, QWidget* parent)
    : QWidget(parent),
      render_(std::move(render)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      preview_(nullptr) {
    setObjectName(QStringLiteral("PrintPreviewFrame"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { render_(*printer); });

    auto* tools = new QToolBar(this);
    tools->addAction(QStringLiteral("&Print"), this, [this] { print(); });
    tools->addAction(QStringLiteral("Zoom &In"), preview_, [this] { preview_->zoomIn(); });
    tools->addAction(QStringLiteral("Zoom &Out"), preview_, [this] { preview_->zoomOut(); });
    tools->addAction(QStringLiteral("&Close"), this, [this] { container()->close(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(preview_, 1);
    resize(640, 720);

    identity_ = std::make_unique<forms::WindowIdentity>(this, windowTitle(),
                                                        QStringLiteral("PrintPreviewFrame"));
    Previews().push_back(this);
}

PrintPreviewFrame::~PrintPreviewFrame() {
    auto& previews = Previews();
    previews.erase(std::remove(previews.begin(), previews.end(), this), previews.end());
}

QWidget* PrintPreviewFrame::container() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

void PrintPreviewFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrintPreviewFrame::print() {
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const auto file = prompt::Prompt().saveFile(
            {QStringLiteral("Print to PDF"), QStringLiteral("PDF Files(*.pdf)|*.pdf"), {}, {}});
        if (!file) {
            return;
        }
        printer_->setOutputFileName(*file);
        preview_->print();
        return;
    }
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted) {
        preview_->print();
    }
}

namespace {

// A preview closed while maximised is first restored: the area would otherwise maximise the
// window it activates next (the message window, over the whole workspace).
class RestoreOnClose : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->isMaximized()) {
                sub->showNormal();
            }
        }
        return false;
    }
};

PrintPreviewFrame* Open(PrintPreviewFrame* frame) {
    // Opened from a modal dialog (the order history's Print), the preview is a window of the
    // dialog's own, over it and with the keyboard: in the workspace it would lie under the
    // dialog, which holds every click until it closes.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        frame->setParent(modal, Qt::Dialog);
        frame->setWindowModality(Qt::WindowModal);
        // Whole inside the workspace's room where it fits there, with a frame as deep as the
        // dialog's; never taller than the screen below the workspace's top, so that it leaves
        // the menus and bars above in sight (the page scrolls in it).
        const QRect desk = modal->screen() != nullptr ? modal->screen()->availableGeometry()
                                                      : QRect(QPoint(0, 0), frame->size());
        QRect below = desk;
        if (const QMdiArea* area = forms::FormRegistry::MdiArea(); area && area->isVisible()) {
            const QPoint top =
                area->viewport()->mapToGlobal(forms::FormRegistry::WorkspaceRoom().topLeft());
            below.setTop(std::clamp(top.y(), desk.top(), desk.bottom()));
        }
        // The dialog may not be framed yet on a busy desktop: its frame is then guessed.
        const QMargins frameOf = forms::FrameGuess(*modal);
        const QSize border(frameOf.left() + frameOf.right(), frameOf.top() + frameOf.bottom());
        const QSize size = frame->size().boundedTo(below.size() - border);
        frame->resize(size);
        frame->move(forms::DialogPlace(size + border, modal->frameGeometry(), modal->screen()));
        // Closed, it gives the keyboard back to the dialog, as a window manager would.
        QObject::connect(frame, &QObject::destroyed, modal, [modal] {
            if (modal->isVisible()) {
                modal->activateWindow();
            }
        });
        frame->show();
        frame->raise();
        frame->activateWindow();
        return frame;
    }
    if (QMdiArea* area = forms::FormRegistry::MdiArea()) {
        // Closed, it gives the workspace window it was opened from the keyboard back, not the
        // window the area would activate next.
        const QPointer<QMdiSubWindow> opener = area->activeSubWindow();
        QObject::connect(frame, &QObject::destroyed, area, [area, opener] {
            if (opener && opener->isVisible()) {
                area->setActiveSubWindow(opener);
            }
        });
        QMdiSubWindow* sub = area->addSubWindow(
            frame, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(QStringLiteral("PrintPreviewFrame_frame"));
        // At the workspace's top left and as large as the page wants, not where the area
        // finds room for the frame's least size.
        const QSize room = area->viewport()->size();
        const QSize wanted = frame->size() + (sub->size() - sub->contentsRect().size());
        sub->setGeometry(0, 0, std::min(wanted.width(), room.width()),
                         std::min(wanted.height(), room.height()));
        sub->installEventFilter(new RestoreOnClose(sub));
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        frame->show();
    }
    return frame;
}

}  // namespace

PrintPreviewFrame* OpenGridPrintPreview(const grid::DataGrid& grid) {
    return Open(new PrintPreviewFrame(grid));
}

PrintPreviewFrame* OpenPrintPreview(PrintPreviewFrame::Render render, const QString& title) {
    return Open(new PrintPreviewFrame(std::move(render), title));
}

std::vector<PrintPreviewFrame*> OpenPreviews() {
    return Previews();
}

void CloseAllPreviews() {
    const std::vector<PrintPreviewFrame*> previews = Previews();
    for (PrintPreviewFrame* frame : previews) {
        delete frame->container();
    }
}

}  // namespace print
