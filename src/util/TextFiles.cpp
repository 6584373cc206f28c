// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TextFiles.h"

#include "util/PathHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnlight {

// Turns file bytes into text and lines, and writes files so that a failure leaves the old content.
// Replacing goes through a temporary file that commit() puts in place; appending writes to the
// file itself and cuts it back on failure. Both write with WriteAll and report through Fail, whose
// false the caller returns directly. AppendLinesToExistingFile only works out the line ends, then
// leaves the write to AppendToFile.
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
        // CR LF is one break: "a\r\n\r\nb" gives "a", "" and "b".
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
    // Checked after reading as well as opening, since readAll has no failure result of its own;
    // text may then hold only part of the file.
    if (file.error() == QFileDevice::NoError)
        return true;
    errorText = file.errorString();
    return false;
}

namespace {

bool Fail(QString* failureReason, const QString& reason) {
    if (failureReason)
        *failureReason = reason;
    return false;
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const QString SymbolicLinkReason = QStringLiteral("the path is a symbolic link");

// Writes all the bytes to the descriptor; the error number of the write that failed, else 0.
int WriteAll(int descriptor, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        // Interrupted before any byte was written, so the same piece is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no errno; it is reported as a full disk, as trying again
        // could loop forever.
        if (count <= 0)
            return count < 0 ? errno : ENOSPC;
        written += count;
    }
    return 0;
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* failureReason) {
    if (path.isEmpty())
        return Fail(failureReason, QStringLiteral("no file name"));
    if (QFileInfo(path).isSymLink())
        return Fail(failureReason, SymbolicLinkReason);
    if (IsReadOnlyFile(path))
        return Fail(failureReason, QStringLiteral("the file is read-only"));
    // Unbuffered, and written straight to the temporary file, so that each write reports its own
    // failure: a buffered one that failed on a full disk would still let commit() put an empty
    // file in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(failureReason, file.errorString());
    if (const int error = WriteAll(file.handle(), bytes); error != 0) {
        // After cancelWriting, commit() drops the temporary file and leaves the old one in place.
        file.cancelWriting();
        file.commit();
        return Fail(failureReason, SystemReason(error));
    }
    return file.commit() || Fail(failureReason, file.errorString());
}

bool WriteTextFileAtomically(const QString& path, const QString& text, QString* failureReason) {
    return WriteFileAtomically(path, text.toUtf8(), failureReason);
}

bool AppendToFile(const QString& path, const QByteArray& bytes, QString* failureReason) {
    if (path.isEmpty())
        return Fail(failureReason, QStringLiteral("no file name"));
    if (IsReadOnlyFile(path))
        return Fail(failureReason, QStringLiteral("the file is read-only"));
    // O_NOFOLLOW refuses a link in the same step as the opening, so none can slip in between a
    // check and the open; it shows as ELOOP.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return Fail(failureReason, errno == ELOOP ? SymbolicLinkReason : SystemReason(errno));
    struct stat before {};
    // The size before the write is the point to cut back to. If fstat fails, before stays zeroed
    // and is no regular file, so the file is not cut to length 0.
    int error = ::fstat(descriptor, &before) == 0 ? WriteAll(descriptor, bytes) : errno;
    // With 100 bytes before and 30 of 50 written, the file goes from 130 back to 100. Pipes and
    // devices cannot be cut.
    if (error != 0 && S_ISREG(before.st_mode)) {
        // Whatever part of the bytes got in is taken out again.
        while (::ftruncate(descriptor, before.st_size) < 0 && errno == EINTR) {
        }
    }
    // An earlier error is kept, as it names the real cause.
    if (::close(descriptor) < 0 && error == 0 && errno != EINTR)
        error = errno;
    return error == 0 || Fail(failureReason, SystemReason(error));
}

bool AppendLinesToExistingFile(const QString& path, const QStringList& lines, QString* failureReason) {
    // Nothing to write gives false with failureReason untouched.
    if (lines.isEmpty())
        return false;
    if (!FileExists(path))
        return Fail(failureReason, QStringLiteral("the file does not exist"));
    if (QFileInfo(path).isSymLink())
        return Fail(failureReason, SymbolicLinkReason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(failureReason, file.errorString());
    QByteArray lineEnd = "\n";
    QByteArray text;
    const qint64 size = file.size();
    if (size > 0) {
        // The last two bytes are enough to tell the line end; a file of one byte is read from its
        // start.
        file.seek(std::max<qint64>(size - 2, 0));
        const QByteArray tail = file.read(2);
        // CR LF is tested first, as it also ends in LF. A file holding "a" gets "\n" ahead of the
        // new lines: adding "b" gives "a\nb\n".
        if (tail.endsWith("\r\n"))
            lineEnd = "\r\n";
        else if (!tail.endsWith('\n') && !tail.endsWith('\r'))
            text = lineEnd;
    }
    file.close();
    // All lines go in one append, so a failed write takes back all of them.
    for (const QString& line : lines)
        text += line.toUtf8() + lineEnd;
    return AppendToFile(path, text, failureReason);
}

} // namespace tarnlight
