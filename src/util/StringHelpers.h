// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarnlight {

// Cuts text at each delimiter into pieces, whose size the caller sets beforehand; count is the
// number of pieces filled. Each remainder after a delimiter loses its leading and trailing blanks
// before it is cut again (so after a blank delimiter a run of blanks acts as one), the final
// remainder is the last piece, and what does not fit is dropped. Empty text changes nothing.
void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count);

// The cut of SplitString, one piece at a time, as views into the text: a caller that needs only
// the first pieces cuts no further.
class TextCutter {
public:
    TextCutter(QStringView text, QStringView delimiter) : m_text(text), m_delimiter(delimiter), m_end(text.size()) {}

    // Whether a piece is left; an empty text has none.
    bool hasNext() const { return m_start >= 0 && !m_text.isEmpty(); }
    QStringView next();

private:
    QStringView m_text;
    QStringView m_delimiter;
    qsizetype m_start = 0; // the remainder is m_text[m_start, m_end); -1 once the last piece is cut
    qsizetype m_end;
};

// The position of the first occurrence of what in text at or after from, -1 when none.
qsizetype FindText(QStringView text, QStringView what, qsizetype from = 0);

// The text with every carriage return and line feed turned into a blank, so that a value from
// outside never splits a line of a list, a log or a settings file; the length stays, and with it
// the columns.
QString OneLine(const QString& text);

} // namespace tarnlight
