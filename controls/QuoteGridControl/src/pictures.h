#pragma once
// The pictures the cell painter draws: the sort arrows of the header, the trend arrows and the
// star ratings of rating columns. Drawn once per process.

#include <QImage>

#include <array>

namespace qgrid {

struct Pictures {
    QImage SortUpArrow;        // 8 x 7, grey triangle up
    QImage SortDownArrow;      // 8 x 7, grey triangle down
    QImage TrendUpArrow;       // 24 x 20, green arrow up
    QImage TrendDownArrow;     // 24 x 20, red arrow down
    QImage TrendEqualPicture;  // 24 x 20, white
    // n half stars out of five yellow stars on black; 84 x 15 (7 and 9: 81 x 15).
    std::array<QImage, 11> RatingPictures;

    // What the painter copies of them: the top-left 25 x 20 pixels of a trend picture, 80 x 20
    // of a rating and 8 x 10 of a sort arrow.
    QImage TrendUpSource;
    QImage TrendDownSource;
    QImage TrendEqualSource;
    std::array<QImage, 11> RatingSources;
    QImage SortUpSource;
    QImage SortDownSource;

    static const Pictures& Get();
};

// The top-left width x height pixels of a picture; what lies beyond it is transparent.
QImage PictureArea(const QImage& picture, int width, int height);

}  // namespace qgrid
