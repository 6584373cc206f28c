#pragma once

#include <QString>
#include <QStringList>

namespace tarnlight {

// Cuts text at each delimiter into pieces, whose size the caller sets beforehand; count is the
// number of pieces filled. Each remainder after a delimiter loses its leading and trailing blanks
// before it is cut again (so after a blank delimiter a run of blanks acts as one), the final
// remainder is the last piece, and what does not fit is dropped. Empty text changes nothing.
void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count);
// The same cut as views into the text: fills at most capacity pieces and returns how many, 0 for
// an empty text.
int SplitStringViews(QStringView text, QStringView delimiter, QStringView* pieces, int capacity);

// The text with every carriage return and line feed turned into a blank, so that a value from
// outside never splits a line of a list, a log or a settings file; the length stays, and with it
// the columns.
QString OneLine(const QString& text);

} // namespace tarnlight
