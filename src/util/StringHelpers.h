#pragma once

#include <QString>
#include <QStringList>

namespace tarnlight {

// Cuts text at each delimiter into pieces, whose size the caller sets beforehand; count is the
// number of pieces filled. Each remainder after a delimiter loses its leading and trailing blanks
// before it is cut again (so after a blank delimiter a run of blanks acts as one), the final
// remainder is the last piece, and what does not fit is dropped. Empty text changes nothing.
void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count);

} // namespace tarnlight
