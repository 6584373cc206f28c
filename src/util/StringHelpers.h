#pragma once

#include <QString>
#include <QStringList>

namespace tarnlight {

// Splits text at each delimiter into pieces, whose size the caller sets beforehand. count is the
// number of pieces filled.
void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count);

} // namespace tarnlight
