// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gateway/SpotSubmitter.h"
#include "gateway/TransferControl.h"

#include <QObject>
#include <QString>

namespace tarnlight {

struct HiddenSettings;

// The state of the one Spotlite post at a time. It is reset when a post starts and keeps the last
// outcome until the next one; an answer that comes after the wait gave up still lands here.
struct SpotliteTransferState {
    bool prvTransferInProgress = false;
    qint16 prvTransferLastState = 0;
    QString prvTransferRequestData; // the form body as sent
    qint32 prvTransferResponseCode = 0;
    QString prvTransferResponseInfo;
    QString prvTransferResponseText;
    // -1 answer complete, -1000 transfer failed, -400 the answer could not be read, -200 timed out.
    qint32 prvTransferStatus = 0;
    qint32 prvTransferErrorNumber = 0;
    QString prvTransferErrorText;
};

// Posts spots through the Spotlite web form, the form a person fills in by hand, and reads the
// answer page for the outcome. The form address and the wait limit are read from the hidden
// settings at each post.
class SpotliteSubmitter : public QObject, public SpotSubmitter {
    Q_OBJECT

public:
    explicit SpotliteSubmitter(const HiddenSettings& settings, QObject* parent = nullptr);

    // A post never starts while another is under way (from inside that one's wait): it is refused
    // as timed out, and nothing is logged.
    int SendSpotToSotawatch(const QString& sotawatchCallsign, const QString& sotawatchPassword, const SpotPtr& objSpot,
                            QString& errString) override;
    bool TransferInProgress() const override { return m_transfer.prvTransferInProgress; }
    QString DescribeStatus(int status) const override;

    const SpotliteTransferState& transfer() const { return m_transfer; }

    // The transfer's state event: 12 the answer is complete, 11 the request failed.
    void ctlInternet_StateChanged(int state);

private:
    int post(const QString& sotawatchCallsign, const QString& sotawatchPassword, Spot& spot, QString& errString,
             QString& outcome);

    const HiddenSettings& m_settings;
    TransferControl m_ctlInternet;
    SpotliteTransferState m_transfer;
};

} // namespace tarnlight
