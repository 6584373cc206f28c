// SPDX-License-Identifier: GPL-3.0-or-later
// Keyed operations of Collection at 1,000, 10,000 and 100,000 items: adding at either end,
// finding every key, and removing every key oldest first or newest first (the duplicate-window
// purge and the spot list trim remove from the two ends). Each figure is also given per item.
#include "util/Collection.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

// Keys as the spot lists hold them, in mixed case so that every look-up folds.
QStringList makeKeys(int count) {
    QStringList keys;
    keys.reserve(count);
    for (int n = 0; n < count; ++n)
        keys.append(QStringLiteral("Spot%1-W6abc").arg(n));
    return keys;
}

TextCollection makeCollection(const QStringList& keys) {
    TextCollection collection;
    for (const QString& key : keys)
        collection.Add(key, key);
    return collection;
}

// A copy that shares nothing with the original, so that the first removal does not pay for the copy.
TextCollection detachedCopy(const TextCollection& original) {
    TextCollection copy = original;
    copy.Add(QString());
    copy.RemoveAt(copy.Count());
    return copy;
}

void perItem(benchmark::State& state, qint64 items) {
    state.counters["per item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CollectionAddAtEnd(benchmark::State& state) {
    const QStringList keys = makeKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TextCollection collection;
        for (const QString& key : keys)
            collection.Add(key, key);
        benchmark::DoNotOptimize(collection.Count());
    }
    perItem(state, state.range(0));
}

void BM_CollectionAddAtFront(benchmark::State& state) {
    const QStringList keys = makeKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TextCollection collection;
        for (const QString& key : keys)
            collection.AddBefore(1, key, key);
        benchmark::DoNotOptimize(collection.Count());
    }
    perItem(state, state.range(0));
}

void BM_CollectionFindEveryKey(benchmark::State& state) {
    const QStringList keys = makeKeys(static_cast<int>(state.range(0)));
    const TextCollection collection = makeCollection(keys);
    QStringList upper;
    for (const QString& key : keys)
        upper.append(key.toUpper());
    for (auto _ : state) {
        int found = 0;
        for (const QString& key : upper)
            found += collection.PositionOf(key) > 0;
        benchmark::DoNotOptimize(found);
    }
    perItem(state, state.range(0));
}

void removeEveryKey(benchmark::State& state, bool newestFirst) {
    QStringList keys = makeKeys(static_cast<int>(state.range(0)));
    const TextCollection full = makeCollection(keys);
    if (newestFirst)
        std::reverse(keys.begin(), keys.end());
    for (auto _ : state) {
        state.PauseTiming();
        TextCollection collection = detachedCopy(full);
        state.ResumeTiming();
        for (const QString& key : keys)
            RemoveFromCollection(key, collection);
        benchmark::DoNotOptimize(collection.Count());
    }
    perItem(state, state.range(0));
}

void BM_CollectionRemoveOldestFirst(benchmark::State& state) {
    removeEveryKey(state, false);
}

void BM_CollectionRemoveNewestFirst(benchmark::State& state) {
    removeEveryKey(state, true);
}

// Every other key, from the front to the back: removals in the middle of the list.
void BM_CollectionRemoveEveryOther(benchmark::State& state) {
    const QStringList keys = makeKeys(static_cast<int>(state.range(0)));
    const TextCollection full = makeCollection(keys);
    for (auto _ : state) {
        state.PauseTiming();
        TextCollection collection = detachedCopy(full);
        state.ResumeTiming();
        for (int n = 0; n < keys.size(); n += 2)
            RemoveFromCollection(keys.at(n), collection);
        benchmark::DoNotOptimize(collection.Count());
    }
    perItem(state, state.range(0) / 2);
}

#define COLLECTION_SIZES RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CollectionAddAtEnd)->COLLECTION_SIZES;
BENCHMARK(BM_CollectionAddAtFront)->COLLECTION_SIZES;
BENCHMARK(BM_CollectionFindEveryKey)->COLLECTION_SIZES;
BENCHMARK(BM_CollectionRemoveOldestFirst)->COLLECTION_SIZES;
BENCHMARK(BM_CollectionRemoveNewestFirst)->COLLECTION_SIZES;
BENCHMARK(BM_CollectionRemoveEveryOther)->COLLECTION_SIZES;

} // namespace

BENCHMARK_MAIN();
