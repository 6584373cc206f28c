// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/SpotListLinks.h"

#include "util/MonitorView.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarnlight {

namespace {
// The token as it replaces the placeholder of a URL template. In the path of the URL a summit
// reference keeps its "/" between segments encoded one by one ("G/LD-001" names two levels of
// the summit's page); in a query, or where a segment would be "." or "..", which a browser takes
// as a step up, the whole token is encoded.
QString EncodedForTemplate(const QString& token, const QString& url) {
    const qsizetype placeholder = url.indexOf(QStringLiteral("ZZZZ"));
    const qsizetype pathEnd = url.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    const QStringList segments = token.split(u'/');
    const bool inPath = placeholder >= 0 && (pathEnd < 0 || placeholder < pathEnd);
    if (!inPath || segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral("..")))
        return URLEncode(token);
    QStringList encoded;
    for (const QString& segment : segments)
        encoded.append(URLEncode(segment));
    return encoded.join(u'/');
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

bool endsToken(QChar c) {
    return c == u' ' || isLineBreak(c);
}
} // namespace

QString SpotListToken(const QString& word, int start, const QString& text) {
    const QString selected = word.trimmed();
    if (selected.isEmpty() || start <= 0 || start > text.size())
        return selected;
    // Back from the character before the selection to the blank in front of the token. The line
    // break before a line's first token ends the walk too: beyond it lies the previous line.
    qsizetype from = start - 1;
    while (from >= 0 && !endsToken(text.at(from)))
        --from;
    if (from < 0)
        return selected;
    qsizetype to = from + 1;
    while (to < text.size() && !endsToken(text.at(to)))
        ++to;
    return text.mid(from + 1, to - from - 1).trimmed();
}

bool IsSummitReference(const QString& token) {
    const qsizetype length = token.size();
    return length >= 8 && length <= 10 && token.at(length - 4) == u'-';
}

QString SpotListTokenURL(const QString& token, const QString& urlSummitPage, const QString& urlCallsignLookup) {
    const bool summit = IsSummitReference(token);
    const QString page = summit ? token : GetBaseCallsign(token);
    if (page.isEmpty())
        return QString();
    QString url = summit ? urlSummitPage : urlCallsignLookup;
    return url.replace(QStringLiteral("ZZZZ"), EncodedForTemplate(page, url));
}

void OpenSpotListLink(const QString& urlSummitPage, const QString& urlCallsignLookup, MonitorView& view) {
    const MonitorView::TextSelection selection = view.SpotListSelection();
    const QString url = SpotListTokenURL(SpotListToken(selection.selected, selection.start, selection.text),
                                         urlSummitPage, urlCallsignLookup);
    if (!url.isEmpty())
        view.OpenInViewer(url);
}

} // namespace tarnlight
