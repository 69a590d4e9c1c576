#pragma once
// Controls with the forms toolkit's event rules: a combo box whose Click runs, nested, when the
// program chooses an entry (and never when it fills or clears the list), a check box whose
// Value set by code raises Click, control arrays by index, a timer whose interval 0 stops it and
// the line drawn between two points of its container.

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

#include "core/vb/VbError.h"

namespace forms {

// The property a control keeps its free-form tag in, as the toolkit's Tag.
inline constexpr char kTagProperty[] = "Tag";

class VbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VbComboBox(QWidget* parent = nullptr);

    // A drop-down list (not editable) or a combo whose text may hold anything (editable).
    void setDropDownList(bool list) { setEditable(!list); }
    bool isDropDownList() const { return !isEditable(); }

    // Filling and clearing run no handler; the selection stays as the toolkit keeps it.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

    int ListIndex() const { return currentIndex(); }
    // Selects the entry and runs Click at once, every time.
    void setListIndex(int index);
    QString Text() const { return currentText(); }
    // A drop-down list selects the entry equal without case (Click runs); no such entry is
    // error 383. An editable combo takes any text.
    void setText(const QString& text);
    // Whether setText takes the text without error 383.
    bool TakesText(const QString& text) const;

    // Click: the user's choice, or a choice by code.
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }

private:
    void runClick();

    std::function<void()> click_;
    bool inClick_ = false;
};

// Keeps the combo at least as wide as the widest of the texts needs in its font, with its frame
// and arrow, also after its font changes with the screen: a list filled after the window shows
// never widens a box laid out while it was empty.
void KeepWideEnoughFor(QComboBox& combo, QStringList texts);

class VbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit VbCheckBox(QWidget* parent = nullptr);
    explicit VbCheckBox(const QString& caption, QWidget* parent = nullptr);

    // 0 unchecked, 1 checked, 2 greyed.
    int Value() const;
    // A change by code raises Click, as a click does.
    void setValue(int value);
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }

private:
    std::function<void()> click_;
};

// Members of a control array, by the Index the form gives them (from 0 or from 1).
template <typename Control>
class ControlArray {
public:
    ControlArray(QWidget* parent, QString name) : parent_(parent), name_(std::move(name)) {}

    // A member created at design time.
    void Adopt(int index, Control* control) {
        control->setObjectName(name_);
        control->setProperty("Index", index);
        items_[index] = control;
    }
    // Loads a new member, hidden, as the toolkit does.
    Control& Load(int index) {
        if (Exists(index)) {
            err::Raise(360, QStringLiteral("Object already loaded"));
        }
        auto* control = new Control(parent_);
        control->hide();
        Adopt(index, control);
        return *control;
    }
    void Unload(int index) {
        const auto it = items_.find(index);
        if (it == items_.end() || !it->second) {
            err::Raise(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        }
        delete it->second.data();
        items_.erase(it);
    }
    bool Exists(int index) const {
        const auto it = items_.find(index);
        return it != items_.end() && it->second;
    }
    Control& operator()(int index) const {
        const auto it = items_.find(index);
        if (it == items_.end() || !it->second) {
            err::Raise(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        }
        return *it->second;
    }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

private:
    QWidget* parent_;
    QString name_;
    std::map<int, QPointer<Control>> items_;
};

// The toolkit's timer: Interval in milliseconds, Enabled; interval 0 never fires. Fires on the
// GUI thread, also inside modal loops.
class VbTimer : public QObject {
    Q_OBJECT
public:
    explicit VbTimer(QObject* parent = nullptr);
    void setInterval(int ms);
    int Interval() const { return interval_; }
    void setEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void onTimer(std::function<void()> handler) { handler_ = std::move(handler); }

private:
    void update();

    QTimer timer_;
    std::function<void()> handler_;
    int interval_ = 0;
    bool enabled_ = false;
};

// The toolkit's line: a segment from (X1, Y1) to (X2, Y2) in twips of its container, drawn one
// pixel wide in BorderColor. It takes no input and has no font. The end points keep their
// fractions; only the drawing rounds them to pixels.
class VbLine : public QWidget {
    Q_OBJECT
public:
    explicit VbLine(QWidget* parent = nullptr);

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double twips);
    void setY1(double twips);
    void setX2(double twips);
    void setY2(double twips);
    void setLine(double x1, double y1, double x2, double y2);
    QColor BorderColor() const { return colour_; }
    void setBorderColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    double x1_ = 0;
    double y1_ = 0;
    double x2_ = 0;
    double y2_ = 0;
    QColor colour_ = Qt::black;
};

}  // namespace forms
