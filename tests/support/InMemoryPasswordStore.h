// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/PasswordStore.h"

#include <QHash>

namespace tarnlight::test {

// A secret store held in memory. Set available to false to act as a desktop without one.
class InMemoryPasswordStore : public PasswordStore {
public:
    Result Read(const QString& key, QString& secret) override {
        ++calls;
        if (!available)
            return Result::Unavailable;
        if (!secrets.contains(key))
            return Result::NotFound;
        secret = secrets.value(key);
        return Result::Ok;
    }
    Result Write(const QString& key, const QString& secret) override {
        ++calls;
        if (!available)
            return Result::Unavailable;
        if (secret.isEmpty())
            secrets.remove(key);
        else
            secrets.insert(key, secret);
        return Result::Ok;
    }

    bool available = true;
    QHash<QString, QString> secrets;
    int calls = 0;
};

} // namespace tarnlight::test
