#include "util/TextFiles.h"

#include "util/PathHelpers.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace tarnlight {

QString DecodeText(const QByteArray& bytes) {
    // Stateless: a character cut off at the end counts as invalid too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool ReadTextFile(const QString& path, QString& text, QString& errorText) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        text = DecodeText(file.readAll());
    if (file.error() == QFileDevice::NoError)
        return true;
    errorText = file.errorString();
    return false;
}

bool WriteTextFileAtomically(const QString& path, const QString& text) {
    if (path.isEmpty() || IsReadOnlyFile(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool AppendLinesToExistingFile(const QString& path, const QStringList& lines) {
    if (lines.isEmpty() || !FileExists(path) || IsReadOnlyFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray lineEnd = "\n";
    QByteArray text;
    const qint64 size = file.size();
    if (size > 0) {
        file.seek(std::max<qint64>(size - 2, 0));
        const QByteArray tail = file.read(2);
        if (tail.endsWith("\r\n"))
            lineEnd = "\r\n";
        else if (!tail.endsWith('\n') && !tail.endsWith('\r'))
            text = lineEnd;
    }
    for (const QString& line : lines)
        text += line.toUtf8() + lineEnd;
    file.seek(size);
    return file.write(text) == text.size() && file.flush();
}

} // namespace tarnlight
