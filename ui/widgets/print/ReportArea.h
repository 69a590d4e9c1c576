#pragma once
// One area of a printed grid report (the report title, the page header ...), as the windows'
// OnCreateReportArea handler fills it: texts placed in report units (the page is 765 units wide
// in portrait, 1000 otherwise), the page numbers, and the two settings the handlers set.

#include <QRectF>
#include <QString>

#include <vector>

namespace print {

enum AreaKind : int { kReportTitle = 0, kReportFooter = 1, kPageFooter = 2, kPageHeader = 3 };

class ReportArea {
public:
    ReportArea(int kind, bool portrait) : kind_(kind), portrait_(portrait) {}

    int kind() const { return kind_; }
    // 1 portrait, 2 landscape.
    int orientationCode() const { return portrait_ ? 1 : 2; }
    // The page width in report units.
    int pageWidth() const { return portrait_ ? 765 : 1000; }

    // The two area settings of the report (kept; they do not change the drawing here).
    void setFirstSetting(int value) { first_ = value; }
    void setSecondSetting(int value) { second_ = value; }
    int firstSetting() const { return first_; }
    int secondSetting() const { return second_; }

    // Texts stack: each goes below the one before, (x, y) being its offset from there.
    // alignment: 0 left, 1 centre, 2 right.
    void drawText(double x, double y, double width, double height, const QString& text,
                  int alignment);
    // Ends the title area (nothing more is drawn into it).
    void closeArea() { closed_ = true; }
    // "Page n of m" in the area, right-aligned (style 2; other styles give "Page n").
    void DrawPageNumbers(int style);

    struct Text {
        QRectF rect;  // report units
        QString text;
        int alignment = 0;
        bool pageNumbers = false;
        int style = 0;
    };
    const std::vector<Text>& texts() const { return texts_; }
    // The area's height in report units (its lowest text).
    double height() const;

private:
    int kind_;
    bool portrait_;
    int first_ = 0;
    int second_ = 0;
    bool closed_ = false;
    double next_ = 0;  // where the next text goes
    std::vector<Text> texts_;
};

}  // namespace print
