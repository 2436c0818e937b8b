#pragma once
// Helpers shared by the scheme editor's pages and its showing and storing of a scheme.
#include <QString>

namespace schemeedit_detail {
QString Num(double v);
} // namespace schemeedit_detail
