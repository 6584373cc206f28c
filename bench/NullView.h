// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/NullMonitorView.h"

#include <benchmark/benchmark.h>

namespace tarnlight {

// A view that shows nothing, though the spot list text it is given counts as used.
class NullView : public NullMonitorView {
public:
    void SetSpotListText(const QString& text) override { benchmark::DoNotOptimize(text.size()); }
};

} // namespace tarnlight
