// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>

class QTcpSocket;

namespace tarnlight {

// The RBN connection's TCP clients: instances under growing indexes, only one of which is in use
// at a time. Instance 0 exists from the start and is never discarded. Each instance reports one
// of the numeric states below, which the event log prints; a connection that the peer closed
// stays in state 8 until it is closed or its instance is replaced, and one that failed stays in
// state 9 until it is closed. Every event carries the index of the instance that raised it.
class WinsockArray : public QObject {
    Q_OBJECT

public:
    enum State {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    // Received text waits in an instance until it is taken; beyond this many bytes the instance
    // stops reading and the peer has to wait, so a flood never grows the memory without end.
    static constexpr qint64 ReceiveBufferBytes = 8 * 1024 * 1024;

    explicit WinsockArray(QObject* parent = nullptr);
    ~WinsockArray() override;

    // Creates the instance at an index; false when it exists already.
    bool Load(int index);
    // Discards the instance at an index, without events; instance 0 stays.
    void Unload(int index);
    bool IsLoaded(int index) const;
    int Count() const { return static_cast<int>(m_instances.size()); }

    // The instance's numeric state; 0 for an index without an instance.
    int State(int index) const;
    // Starts connecting without waiting; whatever the instance was doing before is dropped.
    void Connect(int index, const QString& host, int port);
    // Closes the instance without events; it reports 0 afterwards.
    void Close(int index);
    // The number of received bytes waiting to be taken.
    qint64 BytesReceived(int index) const;
    // Takes all waiting bytes.
    QByteArray GetData(int index);
    // Sends text, one byte per character.
    void SendData(int index, const QString& text);

signals:
    void Connected(int index);
    // The peer closed the connection.
    void Closed(int index);
    void ErrorOccurred(int index, int number, const QString& description, const QString& source);
    void DataArrival(int index, qint64 bytesTotal);
    void SendProgress(int index, qint64 bytesSent, qint64 bytesRemaining);
    void SendComplete(int index);

private:
    struct Instance;
    Instance* find(int index) const;
    void wire(int index, Instance& instance);

    std::map<int, std::unique_ptr<Instance>> m_instances;
};

} // namespace tarnlight
