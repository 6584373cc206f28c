// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHttpServer.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarnlight::test {

// The answer pages of the Spotlite form, as a test server gives them back.
namespace spotlite {

inline const QByteArray Path = "/Spotlite/postSpot";

// A value of a posted form, decoded; empty when the field is absent.
inline QString FormValue(const QByteArray& body, const QByteArray& field) {
    for (const QByteArray& pair : body.split('&'))
        if (pair.startsWith(field + '='))
            return QUrl::fromPercentEncoding(pair.mid(field.size() + 1));
    return QString();
}

// The page of an accepted spot: it repeats the station, frequency, mode and comment as posted.
inline TestHttpServer::Answer Accepted(const TestHttpServer::Request& request) {
    QString page = QStringLiteral("<html><body><h1>Spot posted</h1><p>");
    for (const QByteArray field : {"actCallsign", "assoc", "summit", "freq", "mode", "comments"})
        page += FormValue(request.body, field) + QStringLiteral("<br>");
    return TestHttpServer::Answer::page((page + QStringLiteral("</p></body></html>")).toUtf8());
}

// A page that says the spot was refused, for the reason given.
inline TestHttpServer::Answer Failed(const QByteArray& reason) {
    return TestHttpServer::Answer::page("<html><body><p>Your submission failed: " + reason + "</p></body></html>");
}

inline const QByteArray BadPassword = "the password you gave was incorrect";
inline const QByteArray BadAssociation = "the association you gave was not valid";
inline const QByteArray BadFrequency = "the frequency you gave is not valid";

} // namespace spotlite

} // namespace tarnlight::test
