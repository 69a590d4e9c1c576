#pragma once
// A grid whose first columns follow the width ratio in whole twips carries this property (an
// int, how many columns): scaling its window (ScaleFormToScreen) scales those columns so, and no
// other column of it.

namespace forms {

inline constexpr const char* kTwipColumnsProperty = "pelkTwipColumns";

}  // namespace forms
