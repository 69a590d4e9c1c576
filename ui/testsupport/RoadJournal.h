#pragma once
// The journal lines of the running test that say a call reached nothing ("is not available"),
// as the road tests' journal watch has kept them so far (it fails the test with them at its end).

#include <QStringList>

namespace uitest {

QStringList LostCallsSoFar();

}  // namespace uitest
