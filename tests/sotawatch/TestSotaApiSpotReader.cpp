// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotaApiSpotReader.h"
#include "support/FixedClock.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {

// Runs SotaApiSpotReader against a local HTTP server and checks when it asks for the epoch and the
// list, what it takes from the answers and what it logs. Service bundles server, clock, folder and
// reader; the reader keeps its epoch and list from one read to the next, so most tests read once,
// advance the clock to the next due time, change the answers and read again. A new list is fetched
// only under a changed epoch, so a test has to change both to have the second one seen.
const QByteArray EpochPath = SotaApiSpotReader::EpochPath;
const QByteArray ListPath = SotaApiSpotReader::ListPath;
// The moment is 11:30 UTC. The clock of Service starts here, and SpotList counts its time stamps
// back from here unless told otherwise.
const QDateTime Noon(QDate(2026, 9, 12), QTime(11, 30), Qt::UTC);

QByteArray FixtureSpots() {
    return readDataFile(QStringLiteral("sotaapi/spots.json"));
}

Answer Json(const QByteArray& body) {
    return Answer::page(body, "application/json; charset=utf-8");
}

// A service on 127.0.0.1 with the fixture's spots, a reader pointed at it, and a clock at noon.
struct Service {
    // Members are built in this order and destroyed in reverse, so folder and clock are in place
    // before the reader is made and outlive it.
    TempAppFolder folder;
    // The clock takes local time, so the UTC moment is converted first. The spots' ages then come
    // out the same in any time zone.
    FixedClock clock{Noon.toLocalTime()};
    TestHttpServer server;
    SotaApiSpotReader reader;
    // The host is left empty because the server's address is known only once it is running; the
    // constructor fills it in.
    SotaApiAccess access{QString(), QStringLiteral("Tarnlight/2.03")};

    // The epoch answer ends with a line break, which the reader has to ignore. The host is the
    // server's address with an empty path, so the reader adds its own paths to it.
    Service() {
        server.setAnswer(EpochPath, Answer::page("3f2c9a71-5b0e-4d8a-9c41-7e6b2d18a0f5\n"));
        server.setAnswer(ListPath, Json(FixtureSpots()));
        access.host = server.url(QString());
    }

    // Leaves out keying by frequency, the age limit and the list of known activators, and drops
    // the newest ID and the error text. A test that needs one of these calls the reader itself.
    int read(SpotCollection& spots, const QString& sinceID = QString()) {
        QString latest;
        QString errString;
        return reader.GetSotawatchSpotsFromSotaApi(access, sinceID, false, 0, nullptr, latest, spots, errString);
    }
    int read() {
        SpotCollection spots;
        return read(spots);
    }
    // Counts from the start of the server, not from the last read, so the numbers in a test add up
    // over its steps.
    qsizetype asked(const QByteArray& path) const { return server.requestsFor(path).size(); }
    QStringList logLines() const {
        return QString::fromUtf8(folder.read(QStringLiteral("TarnlightEventLog.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// A list of count spots, ids from newest down, one minute apart back from the newest's time.
QByteArray SpotList(qint64 newest, int count, const QDateTime& newestTime = Noon) {
    QJsonArray list;
    // JSON numbers are doubles, hence the cast; ids of this size stay exact. SpotList(1000, 10)
    // gives the ids 1000 down to 991 with times from 11:30 back to 11:21, and everything else is
    // the same in each spot.
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", double(newest - i)},
                                {"timeStamp", newestTime.addSecs(-60 * i).toString(Qt::ISODate)},
                                {"activatorCallsign", "G4ABC/P"},
                                {"callsign", "G4ABC"},
                                {"frequency", 14.062},
                                {"mode", "CW"},
                                {"summitCode", "G/LD-001"}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace

// There is no init or cleanup here: each test makes its own Service on the stack, so kept lists,
// requests and log lines cannot pass from one test or data row to another.
class TestSotaApiSpotReader : public QObject {
    Q_OBJECT

private slots:
    // An answer with more spots than the list asks for keeps the newest asked for; one line says so.
    void overlongList_keepsTheSpotsAskedFor() {
        Service service;
        QByteArray list = "[";
        // Writes the ids 1000 down to 851, which is 150 spots. The replace fills in both places
        // marked %1, so the station carries the id and shows later which spots were kept.
        for (int id = 1000; id > 850; --id)
            list += (id < 1000 ? "," : "") +
                    QByteArray(R"({"id": %1, "timeStamp": "2026-09-12T11:20:00Z", "activatorCallsign": "G4A%1", )"
                               R"("callsign": "M0XYZ", "frequency": 14.062, "mode": "CW", "summitCode": "G/LD-001"})")
                        .replace("%1", QByteArray::number(id));
        service.server.setAnswer(ListPath, Json(list + "]"));
        SpotCollection spots;
        QCOMPARE(service.read(spots), -1);
        // The cast gives both sides the type int, which QCOMPARE requires.
        QCOMPARE(spots.Count(), int(SotaApiSpotReader::ListedSpots));
        // G4A1000 in first place shows that the surplus is cut from the old end of the list.
        QCOMPARE(spots.Item(1)->Station, QStringLiteral("G4A1000"));
        const QStringList lines = service.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(u"holds 150 items where 100 were asked for"), qPrintable(lines.first()));
    }

    void gate_listFetchedOnlyWhenTheEpochChanged() {
        Service service;
        SpotCollection spots;
        QCOMPARE(service.read(spots), -1);
        QCOMPARE(spots.Count(), 11);
        QCOMPARE(service.asked(EpochPath), 1);
        QCOMPARE(service.asked(ListPath), 1);

        // The same epoch, quoted this time: nothing changed, so no list is asked for.
        service.clock.advanceSeconds(60);
        // The first answer had a line break at its end and this one has quotes around it. Both
        // have to be reduced to the bare epoch before they are compared, or the list would be
        // fetched for nothing.
        service.server.setAnswer(EpochPath, Answer::page("\"3f2c9a71-5b0e-4d8a-9c41-7e6b2d18a0f5\""));
        // A read that fetches no list is a success all the same, because the kept list is up to
        // date.
        QCOMPARE(service.read(), -1);
        QCOMPARE(service.asked(EpochPath), 2);
        QCOMPARE(service.asked(ListPath), 1);

        service.clock.advanceSeconds(60);
        service.server.setAnswer(EpochPath, Answer::page("0b7c0000-0000-4000-8000-000000000001"));
        QCOMPARE(service.read(), -1);
        QCOMPARE(service.asked(ListPath), 2);
        QVERIFY(service.logLines().isEmpty());
    }

    // A setting of 0 means that the test leaves the default alone, which is 60 seconds. The pairs
    // sit on either side of each limit: 59 seconds is too early, 60 is due. Settings under 30
    // count as 30. After the clock is set back the epoch is asked at once, so that the reader does
    // not wait until the old time comes round again.
    void gate_epochAskedAtMostOncePerInterval_data() {
        QTest::addColumn<int>("intervalSetting");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<int>("epochQuestions");
        QTest::newRow("default, 59 s later") << 0 << 59 << 1;
        QTest::newRow("default, 60 s later") << 0 << 60 << 2;
        QTest::newRow("raised to 300, 299 s later") << 300 << 299 << 1;
        QTest::newRow("raised to 300, 300 s later") << 300 << 300 << 2;
        QTest::newRow("10 counts as 30, 29 s later") << 10 << 29 << 1;
        QTest::newRow("10 counts as 30, 30 s later") << 10 << 30 << 2;
        QTest::newRow("clock set back an hour") << 0 << -3600 << 2;
    }

    void gate_epochAskedAtMostOncePerInterval() {
        QFETCH(int, intervalSetting);
        QFETCH(int, secondsLater);
        Service service;
        if (intervalSetting > 0)
            service.access.epochIntervalSeconds = intervalSetting;
        // The second read comes at the same moment as the first and must be served without another
        // question.
        service.read();
        service.read();
        QCOMPARE(service.asked(EpochPath), 1);
        service.clock.advanceSeconds(secondsLater);
        service.read();
        QTEST(int(service.asked(EpochPath)), "epochQuestions");
    }

    void gate_keptListServesEveryCallBetweenQuestions() {
        Service service;
        SpotCollection first;
        service.read(first);
        // A reload (no since-ID) and a caller with a since-ID, both within the interval.
        SpotCollection again;
        QCOMPARE(service.read(again), -1);
        QCOMPARE(IDsOf(again), IDsOf(first));
        SpotCollection newer;
        // Ids are compared as numbers in text form: of the kept list, just 412367 is newer than
        // 412366. The kept list is whole, so each caller can get the part it asks for.
        QCOMPARE(service.read(newer, QStringLiteral("412366")), -1);
        QCOMPARE(IDsOf(newer), QStringList({"412367"}));
        // One request for the epoch and one for the list cover all three reads.
        QCOMPARE(service.server.requests().size(), 2);
    }

    void userAgent_namesTheProgramItsVersionAndTheCallsign() {
        // A callsign of blanks counts as none, so no empty brackets are added.
        QCOMPARE(SotaApiUserAgent(QString()), SotaApiUserAgent(QStringLiteral("  ")));
        const QString agent = SotaApiUserAgent(QStringLiteral(" G4ABC "));
        QVERIFY2(QRegularExpression(QStringLiteral("^Tarnlight/\\d+\\.\\d\\d \\(G4ABC\\)$")).match(agent).hasMatch(),
                 qPrintable(agent));
        QVERIFY(agent.startsWith(SotaApiUserAgent(QString()) + QStringLiteral(" (")));
        // Line breaks and blanks inside the callsign are dropped. The user agent is sent as an
        // HTTP header, and a line break in it would end that header and begin another.
        QCOMPARE(SotaApiUserAgent(QStringLiteral("G4ABC\r\nX-Evil: 1")),
                 SotaApiUserAgent(QStringLiteral("G4ABCX-Evil:1")));

        Service service;
        service.access.userAgent = agent;
        service.read();
        QCOMPARE(service.server.requests().size(), 2);
        // Both requests have to carry the agent, the one for the epoch as well as the one for the
        // list.
        for (const TestHttpServer::Request& request : service.server.requests())
            QCOMPARE(request.header("User-Agent"), agent.toUtf8());
    }

    // A new epoch brings the list again: an edited spot and a deleted one are logged once each and
    // handed out as changes, and no spot is read twice.
    void newEpoch_editsAndDeletionsAreSeen() {
        Service service;
        SpotCollection spots;
        service.read(spots);
        QJsonArray list = QJsonDocument::fromJson(FixtureSpots()).array();
        // Runs from the end because removeAt moves the later entries down; those still to be
        // visited keep their place. The id is read before the removal, so the second condition
        // cannot match the entry that moved into position i.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            QJsonObject spot = list.at(i).toObject();
            const qint64 id = qint64(spot.value(u"id").toDouble());
            if (id == 412365)
                list.removeAt(i);
            if (id == 412367) {
                spot.insert(u"frequency", 7.032);
                spot.insert(u"comments", "QSY 40m");
                list.replace(i, spot);
            }
        }
        service.server.setAnswer(EpochPath, Answer::page("9d41e7b0-2c6a-4f13-8b5e-0a7c3e91d264"));
        service.server.setAnswer(ListPath, Json(QJsonDocument(list).toJson()));
        service.clock.advanceSeconds(60);
        spots.Clear();
        // The since-ID is the id of the edited spot and the newest there is. Nothing may be read
        // as new: the edit reaches the caller through TakeSpotChanges and not as another spot.
        QCOMPARE(service.read(spots, QStringLiteral("412367")), -1);
        QVERIFY(spots.isEmpty());

        const SotaApiSpotChanges changes = service.reader.TakeSpotChanges();
        QCOMPARE(changes.edited.size(), 1);
        QCOMPARE(changes.edited.at(0).FrequencyString, QStringLiteral("7.032"));
        QCOMPARE(changes.edited.at(0).Comment, QStringLiteral("QSY 40m"));
        QCOMPARE(changes.deleted.size(), 1);
        QCOMPARE(changes.deleted.at(0).ID, QStringLiteral("412365"));
        const QStringList log = service.logLines();
        QCOMPARE(log.filter(QStringLiteral("GetSotawatchSpotsFromSotaApi - The spot 412367 of EA2/DL9QZK/P was "
                                           "edited on Sotawatch: 7.032 CW {QSY 40m}"))
                     .size(),
                 1);
        QCOMPARE(log.filter(QStringLiteral("GetSotawatchSpotsFromSotaApi - The spot 412365 of OK1ZZQ/P was deleted "
                                           "on Sotawatch."))
                     .size(),
                 1);
        // Taking the changes also empties them, so a change is handed out once.
        QVERIFY(service.reader.TakeSpotChanges().isEmpty());

        // The same list again under another epoch changes nothing more.
        service.server.setAnswer(EpochPath, Answer::page("0a7c3e91-2c6a-4f13-8b5e-9d41e7b0d264"));
        service.clock.advanceSeconds(60);
        service.read(spots, QStringLiteral("412367"));
        // The edited list has become the one to compare with. If the reader still compared with
        // the first list, the same edit and deletion would turn up again under each new epoch.
        QVERIFY(service.reader.TakeSpotChanges().isEmpty());
    }

    // When every spot of the newest hundred is new, more are asked for until the list reaches back
    // to the spots read before, holds all there are, passes the age limit or the largest count.
    void allNew_asksForMoreUpToTheLimits_data() {
        QTest::addColumn<qint64>("newest");
        QTest::addColumn<int>("answered"); // the most spots the service has
        QTest::addColumn<int>("minutesApart");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("logged");
        const QString p200 = SotaApiSpotReader::ListPathFor(200), p400 = SotaApiSpotReader::ListPathFor(400),
                      p800 = SotaApiSpotReader::ListPathFor(800);
        // The newest hundred are 1150 to 1051, all new, so 200 are asked for. Those go down to 951
        // and thus past 1000, the newest spot known; 1150 to 1001 are the 150 new ones.
        QTest::newRow("reaches back to the spots read")
            << qint64(1150) << 100000 << 1 << QStringList{p200} << 150 << false;
        // The request for 200 brings just 150 spots. An answer shorter than asked for means that
        // there are no more, so the reader stops although it never reached id 1000.
        QTest::newRow("holds all there are") << qint64(5000) << 150 << 1 << QStringList{p200} << 150 << false;
        QTest::newRow("largest count") << qint64(5000) << 100000 << 1 << QStringList{p200, p400, p800} << 800 << true;
        // Five minutes apart, the oldest of 200 spots is 995 minutes old and the reader goes on;
        // the oldest of 400 is 1995 minutes old and it stops. Reaching the age limit is no loss
        // worth a log line, unlike reaching the largest count.
        QTest::newRow("age limit") << qint64(5000) << 100000 << 5 << QStringList{p200, p400} << 400 << false;
    }
    void allNew_asksForMoreUpToTheLimits() {
        QFETCH(qint64, newest);
        QFETCH(int, answered);
        QFETCH(int, minutesApart);
        QFETCH(QStringList, asked);
        QFETCH(int, read);
        QFETCH(bool, logged);
        Service service;
        // The first read makes the ids 1000 to 991 known. They are what the later lists have to
        // reach back to.
        service.server.setAnswer(ListPath, Json(SpotList(1000, 10)));
        service.read();
        for (int count : {100, 200, 400, 800}) {
            // Prepares an answer for each size the reader may ask for. The service never gives
            // more than it has, so in the second row the requests for 200, 400 and 800 would all
            // bring 150 spots.
            QJsonArray spots = QJsonDocument::fromJson(SpotList(newest, std::min(count, answered))).array();
            for (qsizetype i = 0; i < spots.size(); ++i) {
                QJsonObject spot = spots.at(i).toObject();
                spot.insert(u"timeStamp", Noon.addSecs(-60 * minutesApart * i).toString(Qt::ISODate));
                spots.replace(i, spot);
            }
            service.server.setAnswer(SotaApiSpotReader::ListPathFor(count).toUtf8(),
                                     Json(QJsonDocument(spots).toJson(QJsonDocument::Compact)));
        }
        service.server.setAnswer(EpochPath, Answer::page("9d41e7b0-2c6a-4f13-8b5e-0a7c3e91d264"));
        service.clock.advanceSeconds(60);
        SpotCollection spots;
        service.read(spots, QStringLiteral("1000"));

        QStringList paths;
        // The epoch and the usual list are asked for in any case, so they are left out. What
        // remains are the larger lists, in the order they were asked for.
        for (const TestHttpServer::Request& request : service.server.requests())
            if (request.path != EpochPath && request.path != ListPath)
                paths.append(QString::fromLatin1(request.path));
        QCOMPARE(paths, asked);
        QCOMPARE(spots.Count(), read);
        QCOMPARE(service.logLines().filter(QStringLiteral("spots arrived since the last list")).size(), logged ? 1 : 0);
    }

    // A thousand spots in one answer (the hundred asked for are kept), then a list whose ids go
    // backwards (its newest spots gone): each spot is read once, the gone ones are deletions, and
    // nothing more is asked for.
    void idsGoingBackwards_readNothingTwice() {
        Service service;
        // The answer holds the ids 5000 to 4001, of which the first hundred, 5000 to 4901, are
        // kept.
        service.server.setAnswer(ListPath, Json(SpotList(5000, 1000)));
        SpotCollection spots;
        service.read(spots);
        QCOMPARE(spots.Count(), 100);

        // This list runs from 4990 to 4891. The ids 5000 to 4991 are missing from its top and
        // count as ten deletions; 4900 to 4891 are not in the kept list, but they are older than
        // the since-ID and so are not new.
        service.server.setAnswer(ListPath, Json(SpotList(4990, 100)));
        service.server.setAnswer(EpochPath, Answer::page("9d41e7b0-2c6a-4f13-8b5e-0a7c3e91d264"));
        service.clock.advanceSeconds(60);
        spots.Clear();
        service.read(spots, QStringLiteral("5000"));
        QVERIFY(spots.isEmpty());
        const SotaApiSpotChanges changes = service.reader.TakeSpotChanges();
        QCOMPARE(changes.deleted.size(), 10);
        QCOMPARE(changes.deleted.first().ID, QStringLiteral("5000"));
        // The spots found in both lists carry a time ten minutes later in the second one, because
        // SpotList starts each list at 11:30. A different time stamp alone is therefore no edit.
        QVERIFY(changes.edited.isEmpty());
        QCOMPARE(service.server.requests().size(), 4);
    }

    // The result tells the two kinds of failure apart: -100 when the request itself failed, by its
    // HTTP status or a broken connection, and 0 when an answer came in whole but cannot be used.
    void badAnswer_keepsTheListAndLogsOneLine_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");

        QTest::newRow("epoch: status 503")
            << EpochPath << Answer::withStatus(503, "Service Unavailable") << -100 << "HTTP status 503";
        QTest::newRow("epoch: 10,000 characters")
            << EpochPath << Answer::page(QByteArray(10000, 'a')) << 0 << "the answer (10000 characters) is no epoch";
        QTest::newRow("epoch: HTML page with status 200")
            << EpochPath << Answer::page("<html><body>Maintenance</body></html>") << 0
            << "the answer (37 characters) is no epoch";
        // The part that arrived looks like the start of an epoch. It must not be taken for a new
        // one.
        QTest::newRow("epoch: broken off")
            << EpochPath << Answer::closeMidBody("0b7c0000-0000-4000") << -100 << "Unable to open URL";
        QTest::newRow("list: status 500") << ListPath << Answer::withStatus(500, "[]") << -100 << "HTTP status 500";
        QTest::newRow("list: HTML page with status 200")
            << ListPath << Answer::page("<html><body>Oops</body></html>") << 0 << "is no JSON: ";
        QTest::newRow("list: an object") << ListPath << Json(R"({"id":1})") << 0 << "the answer is no JSON list";
        QTest::newRow("list: deeply nested arrays")
            << ListPath << Json(QByteArray(100000, '[') + QByteArray(100000, ']')) << 0 << "is no JSON: ";
        // Qt's JSON parser limits how deeply arrays may be nested. The 100,000 levels of the row
        // above are over that limit and fail as JSON; these 1000 are accepted, so the reader
        // itself has to notice that the list holds no objects.
        QTest::newRow("list: nested arrays the parser takes")
            << ListPath << Json(QByteArray(1000, '[') + QByteArray(1000, ']')) << 0 << "a JSON list without objects";
        QTest::newRow("list: no objects")
            << ListPath << Json(R"([1,"two",null,[3],true])") << 0 << "a JSON list without objects";
        QTest::newRow("list: 7 MB of broken JSON")
            << ListPath << Json("[" + QByteArray(7 * 1024 * 1024, ' ') + "{\"id\":1,") << 0 << "is no JSON: ";
    }

    void badAnswer_keepsTheListAndLogsOneLine() {
        QFETCH(QByteArray, path);
        QFETCH(Answer, answer);
        QFETCH(int, result);
        QFETCH(QString, reason);
        Service service;
        SpotCollection before;
        service.read(before);

        service.clock.advanceSeconds(60);
        // The order matters. The new epoch is set first so that the list is asked for at all; then
        // the row's bad answer replaces either this epoch or the list.
        service.server.setAnswer(EpochPath, Answer::page("0b7c0000-0000-4000-8000-000000000001"));
        service.server.setAnswer(path, answer);
        SpotCollection after;
        QCOMPARE(service.read(after), result);
        // The caller gets the full kept list along with the failure value, so the display need not
        // go empty while the service is down.
        QCOMPARE(IDsOf(after), IDsOf(before));
        const QStringList lines = service.logLines();
        QCOMPARE(lines.size(), 1);
        const QString url = service.server.url(QString::fromLatin1(path));
        QVERIFY2(lines.first().contains(QStringLiteral("GetSotawatchSpotsFromSotaApi - The request GET ") + url +
                                        QStringLiteral(" failed: ")),
                 qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));

        // No retry before the next due time, and the failure is reported until then.
        const qsizetype requests = service.server.requests().size();
        QCOMPARE(service.read(), result);
        QCOMPARE(service.server.requests().size(), requests);
        QCOMPARE(service.logLines().size(), 1);

        // The next attempt at the due time reads the new list once the service has mended.
        service.clock.advanceSeconds(60);
        // For the list rows the epoch is the same as at the failed attempt, yet the list is
        // fetched. A new epoch may thus count as seen only after its list has been read, or the
        // change would be missed for good.
        service.server.setAnswer(path, path == EpochPath ? Answer::page("0b7c0000-0000-4000-8000-000000000001")
                                                         : Json(R"([{"id":412400,"activatorCallsign":"G4ABC"}])"));
        SpotCollection mended;
        QCOMPARE(service.read(mended), -1);
        // In the epoch rows the list answer was never changed, so the fixture's 11 spots come; in
        // the list rows it is the single new spot.
        QCOMPARE(mended.Count(), path == EpochPath ? 11 : 1);
    }

    // An element becomes a spot only if its id is a JSON number, whole and above zero, and its
    // activatorCallsign is not blank. The spotter's callsign does not stand in for a missing
    // station. Other fields are less strict: a mode that is a number does not cost the last row
    // its one good spot.
    void badElements_neverInventASpot_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("spots");
        QTest::newRow("empty list") << QByteArray("[]") << 0;
        QTest::newRow("ids as text") << QByteArray(R"([{"id":"1"},{"id":"abc"}])") << 0;
        QTest::newRow("ids not whole or not positive") << QByteArray(R"([{"id":1.5},{"id":-4},{"id":0}])") << 0;
        QTest::newRow("no station") << QByteArray(R"([{"id":9},{"id":8,"activatorCallsign":" ","callsign":"G4ABC"}])")
                                    << 0;
        QTest::newRow("one good among junk")
            << QByteArray(R"([{"id":"1"},{"id":9,"mode":7,"activatorCallsign":"G4ABC"},[[]]])") << 1;
    }

    void badElements_neverInventASpot() {
        QFETCH(QByteArray, list);
        Service service;
        service.server.setAnswer(ListPath, Json(list));
        SpotCollection spots;
        // Unusable elements do not make the answer a failure, and neither does an empty list. That
        // differs from a list that has elements but no object among them, which
        // badAnswer_keepsTheListAndLogsOneLine expects to fail.
        QCOMPARE(service.read(spots), -1);
        QTEST(int(spots.Count()), "spots");
        QVERIFY(service.logLines().isEmpty());
    }

    void newActivators_appendedToTheActivatorsFileWhenItExists() {
        Service service;
        // The file is written beforehand so that the reader finds one to append to. Its one entry
        // is also in the collection of known activators passed below.
        service.folder.write(QStringLiteral("SOTAActivators.txt"), "M0QXA\r\n");
        TextCollection known;
        known.Add(QStringLiteral("M0QXA"), QStringLiteral("M0QXA"));
        QString latest;
        QString errString;
        SpotCollection spots;
        service.reader.GetSotawatchSpotsFromSotaApi(service.access, QStringLiteral("412363"), false, 0, &known, latest,
                                                    spots, errString);
        // The calls are added without country prefix and /P, so EA2/DL9QZK/P becomes DL9QZK. They
        // follow the list from new to old, one per line, and the entry that was there stays
        // untouched in front.
        QCOMPARE(service.folder.read(QStringLiteral("SOTAActivators.txt")),
                 QByteArray("M0QXA\r\nDL9QZK\r\nOK1ZZQ\r\n"));
        QCOMPARE(latest, "412367");
    }
};

// Runs the tests with a QCoreApplication, which gives the local server and the reader's requests
// the application object they need without a display.
QTEST_GUILESS_MAIN(TestSotaApiSpotReader)
#include "TestSotaApiSpotReader.moc"
