/*
 * Refits the column widths of a grid after one of them changes, and formats digit strings as
 * times. The installers hook a fit into the grid's column-fit handler; at each call the handler
 * wraps the grid in a short-lived adapter and passes it to the fitting code, which works in twips.
 * The statement fit compares the grid with a caller-owned vector of recorded widths to find the
 * changed column, shares the difference among the columns to its right, and updates the vector for
 * the next call.
 */
#include "widgets/mHandlers.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "core/forms/Geometry.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "widgets/grid/FlexGrid.h"

namespace mHandlers {
namespace {

constexpr int kMinimumWidth = 300;
constexpr int kKeptWidth = 200;

// Runs one step of the fit; a refused width or a value beyond 16 bits either skips the step or,
// once the fit has begun to hand out widths, ends the fit.
class Steps {
public:
    bool run(const auto& step) {
        try {
            step();
            return true;
        } catch (const err::VbError&) {
            return !endOnFailure;
        }
    }
    bool endOnFailure = false;
};

// CInt raises on a width above 32767 instead of wrapping, so a failed store leaves the old
// recorded entry in place.
int16_t Store(int reported) {
    return vb::CInt(static_cast<double>(reported));
}

// Phase 3: the last column fills the target, then gives back the scroll-bar allowance.
void FillAndTrim(FitGrid& grid, const FitRules& rules, Steps& steps) {
    const int cols = grid.Cols();
    if (cols <= 0) {
        return;
    }
    const int last = cols - 1;
    const int target = rules.fixedTarget > 0 ? rules.fixedTarget : grid.Width();
    int total = 0;
    for (int k = 0; k < cols; ++k) {
        total += grid.ColWidth(k);
    }
    // Only a shortfall is corrected. With a total of 2800, a target of 3000 and a last column of
    // 900, that column becomes 1100, then 750 if ScrollBars is 2.
    if (total < target &&
        !steps.run([&] { grid.setColWidth(last, grid.ColWidth(last) + target - total); })) {
        return;
    }
    if (!rules.scrollBarTrim) {
        return;
    }
    const int bars = grid.ScrollBars();
    const int trim = bars == 0 ? 100 : bars == 2 ? 350 : 0;
    if (trim > 0) {
        steps.run([&] { grid.setColWidth(last, grid.ColWidth(last) - trim); });
    }
}

class FlexFit final : public FitGrid {
public:
    explicit FlexFit(grid::FlexGrid& grid) : grid_(grid) {}
    int Cols() const override { return grid_.Cols(); }
    int ColWidth(int col) const override { return grid_.ColWidth(col); }
    void setColWidth(int col, int twips) override {
        // Raising here lets Steps handle a negative width as a refusal: trimming 350 from a last
        // column of 300 leaves it at 300.
        if (twips < 0) {
            err::Raise(err::kInvalidCall);
        }
        grid_.setColWidth(col, twips);
    }
    int Width() const override { return static_cast<int>(forms::Twips::fromPx(grid_.width())); }
    int ScrollBars() const override { return grid_.ScrollBars(); }

private:
    grid::FlexGrid& grid_;
};

}  // namespace

// Needs an entry in recorded for every grid column, because the later loops index it up to Cols()
// - 1.
void FitStatementColumns(FitGrid& grid, std::vector<int16_t>& recorded, const FitRules& rules) {
    const int cols = std::min<int>(grid.Cols(), static_cast<int>(recorded.size()));
    int c = 0;
    while (c < cols && grid.ColWidth(c) == recorded[static_cast<size_t>(c)]) {
        ++c;
    }
    if (c == cols) {
        return;
    }
    const auto at = [&](int k) -> int16_t& { return recorded[static_cast<size_t>(k)]; };
    Steps steps;

    // Phase 1.
    if (grid.ColWidth(c) < kMinimumWidth) {
        grid.setColWidth(c, kMinimumWidth);
    } else if (grid.ColWidth(c) > at(c)) {
        int right = 0;
        for (int k = c + 1; k < grid.Cols(); ++k) {
            right += grid.ColWidth(k);
        }
        // The columns to the right already fill the grid by themselves, so nothing is shared out.
        if (right >= grid.Width()) {
            grid.setColWidth(c, kMinimumWidth);
            steps.endOnFailure = true;
            FillAndTrim(grid, rules, steps);
            return;
        }
    }

    // Phase 2.
    const int w = grid.ColWidth(c);
    const int n = grid.Cols() - c - 1;
    // Both sum and widening need the old recorded width, so they are taken before at(c) is
    // overwritten.
    const double sum = std::accumulate(recorded.begin() + c, recorded.end(), 0.0);
    const bool widening = w >= at(c);
    double share = 0;
    if (!steps.run([&] { at(c) = Store(w); })) {
        return;
    }
    steps.run([&] { share = n > 0 ? (sum - w) / n : sum - w; });
    if (widening) {
        // Recorded 1000, 1000, 1000 with the first widened to 2600 gives a share of 200. Then d is
        // 100, the first column drops to 2400 and the others get 300, which keeps the sum at 3000.
        if (share < kMinimumWidth) {
            int16_t d = 0;
            if (!steps.run([&] { d = vb::CInt(kMinimumWidth - share); })) {
                return;
            }
            steps.endOnFailure = true;
            if (!steps.run([&] {
                    grid.setColWidth(c, std::abs(w - n * d));
                    at(c) = Store(grid.ColWidth(c));
                })) {
                return;
            }
            share = kMinimumWidth;
        }
        for (int k = c + 1; k < grid.Cols(); ++k) {
            if (grid.ColWidth(k) == kKeptWidth) {
                continue;
            }
            steps.endOnFailure = true;
            if (!steps.run([&] {
                    grid.setColWidth(k, vb::CLng(share));
                    at(k) = Store(grid.ColWidth(k));
                })) {
                return;
            }
        }
    } else {
        // When narrowing, endOnFailure stays false, so a refused column is skipped and the rest
        // still get their share.
        for (int k = c + 1; k < grid.Cols(); ++k) {
            steps.run([&] {
                grid.setColWidth(k, vb::CLng(share));
                at(k) = Store(grid.ColWidth(k));
            });
        }
    }

    // Phase 3.
    FillAndTrim(grid, rules, steps);
}

int InstDetailsColumnWidth(int column) {
    constexpr int kDefaults[6] = {1250, 1050, 1050, 1050, 1050, 1090};
    return column >= 0 && column < 6 ? kDefaults[column] : kDefaults[5];
}

void FitInstDetailsColumns(FitGrid& grid) {
    bool squeezed = false;
    for (int k = 0; k < grid.Cols() && !squeezed; ++k) {
        squeezed = grid.ColWidth(k) < 250;
    }
    if (!squeezed) {
        return;
    }
    for (int k = 0; k < 6 && k < grid.Cols(); ++k) {
        if (grid.ColWidth(k) < 250) {
            grid.setColWidth(k, InstDetailsColumnWidth(k));
        }
    }
}

void InstallStatementFit(grid::FlexGrid& grid, std::vector<int16_t>& recorded, FitRules rules) {
    // The handler holds grid and recorded by reference, so both must outlive it; rules is copied.
    grid.setColumnFitHandler([&grid, &recorded, rules] {
        FlexFit fit(grid);
        FitStatementColumns(fit, recorded, rules);
    });
}

void InstallInstDetailsFit(grid::FlexGrid& grid) {
    grid.setColumnFitHandler([&grid] {
        FlexFit fit(grid);
        FitInstDetailsColumns(fit);
    });
}

QString FormatHHMMSS(QString text) {
    // 9 to 11 digits are first padded to 12 with zeros; then "HH:MM:SS" of the first six.
    const qsizetype size = text.size();
    if (size < 7) {
        return {};
    }
    // Eleven digits such as 93015123456 get one leading zero and give 09:30:15. Lengths 7, 8 and
    // 12 upwards use their first six characters unpadded.
    const qsizetype pad = size >= 9 && size <= 11 ? 12 - size : 0;
    const auto at = [&](qsizetype i) { return i < pad ? QChar(u'0') : text[i - pad]; };
    QString shown(8, Qt::Uninitialized);
    QChar* out = shown.data();
    for (qsizetype i = 0, o = 0; i < 6; ++i) {
        out[o++] = at(i);
        if (i == 1 || i == 3) {
            out[o++] = u':';
        }
    }
    return shown;
}

}  // namespace mHandlers
