/*
 * Holds the one shared, changeable table of query shapes, each a query name with two numbers.
 */
#include "AccountsFixture.h"

namespace accounts_test {

std::vector<Shape>& Shapes() {
    static std::vector<Shape> shapes = {
        {"CASHSTAMQ", 3, 24},  {"STKSMTRQ", 2, 16},   {"UICASHQRYQ", 1, 16}, {"UICASHTREQ", 2, 32},
        {"UIMRGTFRRQ", 2, 24}, {"STOCQRYUIQ", 1, 24}, {"UISTOCKTRQ", 3, 56}, {"PAYINOUTQ", 2, 16},
    };
    return shapes;
}

}  // namespace accounts_test
