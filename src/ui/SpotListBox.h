#pragma once

#include <QString>
#include <QStringView>

class QPlainTextEdit;

namespace tarnlight {

// How one text becomes the next: the characters from removeFrom to the end of the shown text go,
// then `inserted` goes in at insertAt. Positions count characters of the shown text.
struct TextChange {
    qsizetype removeFrom = 0;
    qsizetype insertAt = 0;
    QStringView inserted;
};

// The change from one spot list text to the next that keeps the most of it, as a pass changes
// the list: the lines both begin with stay, new lines go in after them, and of the old lines
// after those, as many as the next text still ends with stay while the rest at the end go.
// Any other difference replaces everything after the common beginning.
TextChange FindTextChange(QStringView shown, QStringView next);

// The read-only spot list box. Each text is shown by editing only what changed, so a pass that
// adds a few spots to a long list lays out and draws only their lines; double-click selection
// and copying work as in any text box. The box keeps no undo history.
class SpotListBox {
public:
    explicit SpotListBox(QPlainTextEdit& box);

    // Lines may end in CR LF or LF.
    void Show(const QString& text);

private:
    QPlainTextEdit& m_box;
    QString m_shown;
};

} // namespace tarnlight
