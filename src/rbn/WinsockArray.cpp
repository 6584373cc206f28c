// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/WinsockArray.h"

#include <QSignalBlocker>
#include <QTcpSocket>

namespace tarnlight {

// Runs numbered TCP sockets behind one object and passes their Qt signals on as events tagged with
// the instance's index. Load creates an instance and wires it, Connect and SendData drive its
// socket, and DataArrival tells the owner that GetData has bytes to fetch. Two flags beside the
// socket, peerClosed and failed, remember how a connection ended, since the socket itself just
// falls back to unconnected. State looks at these flags before the socket's own state, and reset
// clears them.
struct WinsockArray::Instance {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    bool peerClosed = false;
    bool failed = false;

    // Drops the connection and the received text without raising events.
    void reset() {
        // abort() emits disconnected on the spot when a connection is open; unblocked, that would
        // raise Closed for a close the owner asked for.
        const QSignalBlocker quiet(socket.get());
        socket->abort();
        peerClosed = false;
        failed = false;
    }
};

WinsockArray::WinsockArray(QObject* parent) : QObject(parent) {
    Load(0);
}

WinsockArray::~WinsockArray() {
    // m_instances is destroyed after this body, and an open socket emits disconnected as it goes;
    // the handler would then emit from an object being torn down.
    for (auto& [index, instance] : m_instances)
        instance->socket->disconnect(this);
}

bool WinsockArray::Load(int index) {
    if (m_instances.count(index))
        return false;
    auto instance = std::make_unique<Instance>();
    instance->socket->setReadBufferSize(ReceiveBufferBytes);
    // The handlers keep a reference to the Instance. It stays valid through the move into the map,
    // because the pointer moves and the heap object does not.
    wire(index, *instance);
    m_instances.emplace(index, std::move(instance));
    return true;
}

void WinsockArray::Unload(int index) {
    auto it = m_instances.find(index);
    if (index == 0 || it == m_instances.end())
        return;
    // The socket may be inside one of its own signals: it goes once control is back in the
    // event loop, and raises nothing meanwhile.
    QTcpSocket* socket = it->second->socket.release();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    // The disconnect above has to come first: the handlers refer to the Instance freed here.
    m_instances.erase(it);
}

bool WinsockArray::IsLoaded(int index) const {
    return find(index) != nullptr;
}

WinsockArray::Instance* WinsockArray::find(int index) const {
    const auto it = m_instances.find(index);
    return it == m_instances.end() ? nullptr : it->second.get();
}

void WinsockArray::wire(int index, Instance& instance) {
    QTcpSocket* socket = instance.socket.get();
    connect(socket, &QTcpSocket::connected, this, [this, index] { emit Connected(index); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, index, &instance](QAbstractSocket::SocketError error) {
        // The peer closing the connection is no failure: it is reported as a close below.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            instance.peerClosed = true;
            return;
        }
        // Set before the event, so that a handler asking for State already gets 9, and so that a
        // disconnected signal following the error raises no Closed as well.
        instance.failed = true;
        emit ErrorOccurred(index, static_cast<int>(error), instance.socket->errorString(),
                           QStringLiteral("WinsockArray"));
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, index, &instance] {
        if (instance.failed)
            return;
        instance.peerClosed = true;
        emit Closed(index);
    });
    connect(socket, &QTcpSocket::readyRead, this,
            [this, index, socket] { emit DataArrival(index, socket->bytesAvailable()); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, index, socket](qint64 bytes) {
        // Taken before the emit, because a SendProgress handler that writes more text would change
        // the count that decides on SendComplete.
        const qint64 remaining = socket->bytesToWrite();
        emit SendProgress(index, bytes, remaining);
        if (remaining == 0)
            emit SendComplete(index);
    });
}

int WinsockArray::State(int index) const {
    const Instance* instance = find(index);
    if (!instance)
        return sckClosed;
    if (instance->failed)
        return sckError;
    if (instance->peerClosed)
        return sckClosing;
    switch (instance->socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return sckClosed;
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        return sckConnected;
    case QAbstractSocket::BoundState:
        return sckOpen;
    case QAbstractSocket::ListeningState:
        return sckListening;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    }
    return sckClosed;
}

void WinsockArray::Connect(int index, const QString& host, int port) {
    Instance* instance = find(index);
    if (!instance)
        return;
    // connectToHost needs an unconnected socket, and flags left from the last connection would
    // make State answer 8 or 9 during the new one.
    instance->reset();
    instance->socket->connectToHost(host, static_cast<quint16>(port));
}

void WinsockArray::Close(int index) {
    if (Instance* instance = find(index))
        instance->reset();
}

qint64 WinsockArray::BytesReceived(int index) const {
    const Instance* instance = find(index);
    return instance ? instance->socket->bytesAvailable() : 0;
}

QByteArray WinsockArray::GetData(int index) {
    Instance* instance = find(index);
    return instance ? instance->socket->readAll() : QByteArray();
}

void WinsockArray::SendData(int index, const QString& text) {
    if (Instance* instance = find(index))
        instance->socket->write(text.toLatin1());
}

} // namespace tarnlight
