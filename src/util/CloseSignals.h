#pragma once

#include <QObject>

namespace tarnlight {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop's thread, so that a stop
// request from outside closes the window the normal way (settings saved, RBN connection closed).
// The handlers are installed when the first instance is asked for.
class CloseSignals : public QObject {
    Q_OBJECT

public:
    static CloseSignals& instance();

signals:
    void closeRequested();

private:
    CloseSignals();
    void readSignal();
};

} // namespace tarnlight
