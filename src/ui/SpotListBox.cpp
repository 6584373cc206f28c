#include "ui/SpotListBox.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tarnlight {

namespace {

// At most this many places are checked in full for where the old lines continue; each check
// compares up to the whole rest of the text.
constexpr int MaxContinuationChecks = 8;

// The start of the line after the one at `from`, or the end of the text.
qsizetype NextLine(QStringView text, qsizetype from) {
    const qsizetype lineBreak = text.indexOf(u'\n', from);
    return lineBreak < 0 ? text.size() : lineBreak + 1;
}

// The box makes a line break of CR LF, LF and a lone CR alike; the shown text does the same, so
// that its positions stay those of the box.
QString BareLineFeeds(const QString& text) {
    if (!text.contains(u'\r'))
        return text;
    QString bare(text.size(), Qt::Uninitialized);
    QChar* out = bare.data();
    const QChar* end = text.constEnd();
    for (const QChar* in = text.constBegin(); in != end; ++in) {
        if (*in != u'\r')
            *out++ = *in;
        else if (in + 1 == end || in[1] != u'\n')
            *out++ = u'\n';
    }
    bare.truncate(out - bare.constData());
    return bare;
}

} // namespace

TextChange FindTextChange(QStringView shown, QStringView next) {
    qsizetype start = 0;
    while (start < shown.size()) {
        const qsizetype end = NextLine(shown, start);
        if (end > next.size() || shown.sliced(start, end - start) != next.sliced(start, end - start))
            break;
        start = end;
    }
    const QStringView rest = shown.sliced(start);
    const QStringView fresh = next.sliced(start);
    // Where in the fresh lines the old ones continue: by default nowhere, and all of them go.
    qsizetype inserted = fresh.size();
    const qsizetype firstLine = NextLine(rest, 0);
    int checks = 0;
    for (qsizetype at = 0; !rest.isEmpty() && at < fresh.size() && checks < MaxContinuationChecks;
         at = NextLine(fresh, at)) {
        const qsizetype kept = fresh.size() - at;
        const qsizetype compared = std::min(firstLine, kept);
        if (kept > rest.size() || fresh.sliced(at, compared) != rest.first(compared))
            continue;
        ++checks;
        if (fresh.sliced(at) == rest.first(kept)) {
            inserted = at;
            break;
        }
    }
    return TextChange{start + fresh.size() - inserted, start, next.sliced(start, inserted)};
}

SpotListBox::SpotListBox(QPlainTextEdit& box) : m_box(box) {
    // Edits would otherwise pile up in the undo history for as long as the window runs.
    m_box.document()->setUndoRedoEnabled(false);
    m_shown = m_box.toPlainText();
}

void SpotListBox::Show(const QString& text) {
    // Should the box have been written by other means, what it holds is read back first.
    if (m_box.document()->characterCount() != m_shown.size() + 1)
        m_shown = m_box.toPlainText();
    QString next = BareLineFeeds(text);
    const TextChange change = FindTextChange(m_shown, next);
    QTextCursor cursor(m_box.document());
    cursor.beginEditBlock();
    if (change.removeFrom < m_shown.size()) {
        cursor.setPosition(static_cast<int>(change.removeFrom));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (!change.inserted.isEmpty()) {
        cursor.setPosition(static_cast<int>(change.insertAt));
        cursor.insertText(change.inserted.toString());
    }
    cursor.endEditBlock();
    m_shown = std::move(next);
}

} // namespace tarnlight
