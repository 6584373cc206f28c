// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarnlight;

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reasons a writer told, gathered from its worker thread.
class Told {
public:
    FileWriter::Teller teller(const QString& label) {
        return [this, label](const QString& reason) {
            const std::lock_guard lock(m_mutex);
            m_lines.append(label + u':' + reason);
        };
    }
    QStringList lines() const {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// A named pipe at a path: an append to it waits until someone opens it for reading, as a write to
// a disk that has stopped answering waits. Opened for reading at the latest when this goes.
class StalledFile {
public:
    explicit StalledFile(const QString& path) : m_path(path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }
    ~StalledFile() {
        Release();
        ::close(m_reader);
    }
    // Lets the waiting append through.
    void Release() {
        if (m_reader < 0)
            m_reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
    }
    // What the append wrote, once it is done.
    QByteArray ReadAll() {
        QByteArray bytes;
        char buffer[256];
        for (ssize_t count; (count = ::read(m_reader, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, count);
        return bytes;
    }

private:
    QString m_path;
    int m_reader = -1;
};

} // namespace

class TestFileWriter : public QObject {
    Q_OBJECT

private slots:
    // Two threads ask appends to two files and replacements between: each file gets every line,
    // each thread's lines in the order it asked them, and a replacement wipes what came before it.
    void jobs_landInTheOrderAsked() {
        const QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.txt"));
        const QString second = dir.filePath(QStringLiteral("second.txt"));
        Told told;
        {
            FileWriter writer;
            const auto ask = [&](char caller) {
                for (int n = 0; n < 500; ++n) {
                    const QByteArray line = caller + QByteArray::number(n) + '\n';
                    writer.Append(n % 2 ? first : second, line, told.teller(QStringLiteral("append")));
                }
            };
            std::thread a(ask, 'a');
            std::thread b(ask, 'b');
            a.join();
            b.join();
            writer.Replace(first, "whole\n", told.teller(QStringLiteral("replace")));
            writer.Append(first, "after\n", told.teller(QStringLiteral("append")));
            QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));
            QCOMPARE(Read(first), QByteArray("whole\nafter\n"));
            writer.Replace(first, QByteArray(), told.teller(QStringLiteral("replace")));
        }
        // The writer's end carried out the last job.
        QCOMPARE(Read(first), QByteArray());
        QVERIFY(told.lines().isEmpty());

        const QList<QByteArray> lines = Read(second).split('\n');
        for (const char caller : {'a', 'b'}) {
            QList<int> numbers;
            for (const QByteArray& line : lines)
                if (line.startsWith(caller))
                    numbers.append(line.mid(1).toInt());
            QList<int> expected;
            for (int n = 0; n < 500; n += 2)
                expected.append(n);
            QCOMPARE(numbers, expected);
        }
    }

    // An append that fails is told once while its failures last, and again once it failed anew
    // after working; a failed replacement is told each time. Other files' jobs land meanwhile.
    void failures_areToldOncePerRunOfAppendsAndLaterJobsLand() {
        const QTemporaryDir dir;
        const QString failing = dir.filePath(QStringLiteral("failing.txt"));
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        Told told;
        FileWriter writer;
        QVERIFY(QDir().mkpath(failing)); // a folder where the file should be
        writer.Append(failing, "1", told.teller(QStringLiteral("first run")));
        writer.Append(other, "a", told.teller(QStringLiteral("other")));
        writer.Append(failing, "2", told.teller(QStringLiteral("first run, again")));
        writer.Replace(failing, "3", told.teller(QStringLiteral("replace")));
        writer.Replace(failing, "4", told.teller(QStringLiteral("replace again")));
        QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));
        QVERIFY(QDir().rmdir(failing));
        writer.Append(failing, "5", told.teller(QStringLiteral("works")));
        writer.Append(other, "b", told.teller(QStringLiteral("other")));
        QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));
        QVERIFY(QFile::remove(failing));
        QVERIFY(QDir().mkpath(failing));
        writer.Append(failing, "6", told.teller(QStringLiteral("second run")));
        QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));

        QStringList labels;
        for (const QString& line : told.lines())
            labels.append(line.section(u':', 0, 0));
        QCOMPARE(labels, (QStringList{"first run", "replace", "replace again", "second run"}));
        QVERIFY(!told.lines().first().section(u':', 1).isEmpty());
        QCOMPARE(Read(other), QByteArray("ab"));
    }

    // While the disk does not take the first job, a full queue holds the asker until there is room
    // again, and then every line lands.
    void fullQueue_makesTheAskerWaitAndDropsNothing() {
        const QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        Told told;
        FileWriter writer(100);
        StalledFile stalled(dir.filePath(QStringLiteral("stalled")));
        writer.Append(dir.filePath(QStringLiteral("stalled")), "held", told.teller(QStringLiteral("stalled")));
        writer.Append(log, QByteArray(60, 'x'), told.teller(QStringLiteral("log")));
        QCOMPARE(writer.PendingBytes(), 64);
        std::thread asker([&] { writer.Append(log, QByteArray(60, 'y'), told.teller(QStringLiteral("log"))); });
        auto joinAsker = qScopeGuard([&] {
            stalled.Release();
            asker.join();
        });
        QTRY_COMPARE(writer.WaitingAskers(), 1);
        QCOMPARE(writer.PendingBytes(), 64);
        // A reader of a file with no job left waits for nothing; a reader of one held back does.
        QVERIFY(writer.WaitUntilWritten(dir.filePath(QStringLiteral("other.txt")), std::chrono::milliseconds(0)));
        QVERIFY(!writer.WaitUntilWritten(log, std::chrono::milliseconds(0)));
        QVERIFY(!writer.WaitUntilWritten(std::chrono::milliseconds(0)));

        stalled.Release();
        QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));
        asker.join();
        joinAsker.dismiss();
        QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));
        QCOMPARE(stalled.ReadAll(), QByteArray("held"));
        QCOMPARE(Read(log), QByteArray(60, 'x') + QByteArray(60, 'y'));
        QCOMPARE(writer.PendingBytes(), 0);
        QVERIFY(told.lines().isEmpty());
    }

    // A job larger than the whole queue goes in alone instead of waiting for ever.
    void jobLargerThanTheCap_isWrittenWhole() {
        const QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        FileWriter writer(10);
        writer.Append(log, QByteArray(1000, 'z'), {});
        writer.Append(log, QByteArray(1000, 'w'), {});
        QVERIFY(writer.WaitUntilWritten(std::chrono::seconds(30)));
        QCOMPARE(Read(log), QByteArray(1000, 'z') + QByteArray(1000, 'w'));
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "TestFileWriter.moc"
