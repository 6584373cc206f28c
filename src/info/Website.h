// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Collection.h"

#include <QString>
#include <memory>

namespace tarnlight {

// One page of the Information tab's list.
struct Website {
    QString Title;
    QString URL;
};

using WebsitePtr = std::shared_ptr<Website>;
// The listed pages, keyed by title.
using WebsiteCollection = Collection<WebsitePtr>;

} // namespace tarnlight
