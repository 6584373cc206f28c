// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a download takes when the server sends an endless body (2 GB and more): the transfer
// ends at the download limit, so the peak stays near the limit whatever the server sends. The
// counters give the growth of the process's peak resident size and the bytes the server got out.
#include "util/InternetTransfer.h"
#include "util/TransferPolicy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace tarnlight;

namespace {

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Answers every request with headers and then the same block for as long as the client reads.
class EndlessServer {
public:
    EndlessServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
                const auto more = [this, socket] {
                    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * Block) {
                        socket->write(m_block);
                        m_sent += Block;
                    }
                };
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
                more();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed").arg(m_server.serverPort()); }
    qint64 sent() const { return m_sent; }

private:
    static constexpr qsizetype Block = 64 * 1024;
    QTcpServer m_server;
    QByteArray m_block{Block, 'x'};
    qint64 m_sent = 0;
};

void BM_OpenURL_EndlessBody(benchmark::State& state) {
    const QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    EndlessServer server;
    const double before = PeakResidentMB();
    for (auto _ : state) {
        InternetTransfer transfer;
        benchmark::DoNotOptimize(transfer.OpenURL(server.url()));
    }
    state.counters["peak growth MB"] = PeakResidentMB() - before;
    state.counters["limit MB"] = double(DownloadLimitBytes()) / (1024.0 * 1024.0);
    state.counters["sent per transfer MB"] = double(server.sent()) / double(state.iterations()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenURL_EndlessBody)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
