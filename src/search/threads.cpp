#include "search/threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "board/score.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Nodes between a helper's looks at the stop flag (and the publishing of its node count): a
// stopped helper ends within a fraction of a millisecond.
constexpr int HelperPollInterval = 1000;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

struct Helper {
    int Index = 0;  // 1 .. Threads - 1
    std::thread Thread;
    std::atomic<std::uint64_t> Nodes{0};  // the helper's node count, published at its polls
    SearchCounters Counters{};            // its statistics, written before it reports done
};

// The pool. Everything but the atomics is guarded by `lock`.
struct HelperPool {
    std::mutex lock;
    std::condition_variable wake;  // a new search, or the end
    std::condition_variable done;  // a helper finished its search
    std::uint64_t generation = 0;  // counts the searches started
    int running = 0;               // helpers still searching the current search
    bool quit = false;
    bool active = false;  // the main thread started a search and has not stopped it (main only)
    std::atomic<bool> stop{false};
    PositionCopy root{};  // written by the main thread before it starts a search
    std::vector<std::unique_ptr<Helper>> helpers;

    ~HelperPool() { End(); }

    void End() {
        stop = true;
        {
            std::lock_guard<std::mutex> guard(lock);
            quit = true;
        }
        wake.notify_all();
        for (auto& h : helpers)
            if (h->Thread.joinable()) h->Thread.join();
        helpers.clear();
        quit = false;
        active = false;
    }
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

thread_local Helper* currentHelper = nullptr;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Made at the first threaded search, so it ends (and joins its threads) before the tables that
// were made at start-up are freed.
HelperPool& Pool() {
    static HelperPool pool;
    return pool;
}

PollVerdict HelperPoll() {
    currentHelper->Nodes.store(Stats.Nodes, std::memory_order_relaxed);
    if (Pool().stop.load(std::memory_order_relaxed)) return PollVerdict{AbortMoveNow, true};
    return PollVerdict{AbortNone, false};
}

// One helper's search of the root the main thread handed over: iterative deepening over the
// root moves with a full window, the best move of each iteration first in the next and its
// variation the ordering hint of the next, as in the main thread's iterations.
void SearchAsHelper(Helper& helper, const PositionCopy& root) {
    ResetSearchState();
    LoadPosition(root);
    // The counters of the last search went to the main thread.
    Stats = SearchCounters{};
    FullGenerations = TacticalGenerations = 0;
    PawnHashHits = PawnHashStores = 0;
    SearchPoll = HelperPoll;
    ShortenPollInterval(HelperPollInterval);
    const int first = ListStart[0], count = ListStart[1] - first;
    PrincipalVariation[0][0].From = 0;
    for (int depth = 1 + helper.Index % 2; depth < MaxPly; ++depth) {
        // The ordering hint of every ply: the move of the helper's own last variation there.
        bool ended = false;
        for (int ply = 0; ply < PlySlots; ++ply) {
            const Move& m = PrincipalVariation[0][std::min(ply, PvRowLength - 1)];
            ended = ended || ply >= PvRowLength - 1 || m.From == 0;
            PvMove[ply] = ended ? MovePair{0, 0} : MovePair{m.From, m.To};
        }
        IterationDepth = depth;
        ExtensionLimit = depth + MaxExtensions;
        RootAlpha = -MateScore;
        RootBeta = MateScore;
        int alpha = -MateScore, best = 0;
        for (int i = 0; i < count; ++i) {
            PrincipalVariation[1][0].From = 0;
            MakeMove(first + i);
            // The first move with the full window, the others with a null window first.
            int score = -Search(i == 0 ? -MateScore : -alpha - 1, -alpha, depth - 1, true);
            if (i > 0 && score > alpha && !AbortSearch)
                score = -Search(-MateScore, -alpha, depth - 1, true);
            TakeBack(first + i);
            if (AbortSearch) return;
            if (score > alpha) {
                alpha = score;
                best = i;
                UpdatePrincipalVariation(first + i);
            }
        }
        if (best > 0) MoveToFront(best);
    }
}

void RunHelper(Helper* helper) {
    currentHelper = helper;
    HelperPool& pool = Pool();
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(pool.lock);
            pool.wake.wait(guard, [&] { return pool.quit || pool.generation != seen; });
            if (pool.quit) return;
            seen = pool.generation;
        }
        SearchAsHelper(*helper, pool.root);
        helper->Counters = CurrentSearchCounters();
        helper->Nodes.store(Stats.Nodes, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> guard(pool.lock);
            --pool.running;
        }
        pool.done.notify_all();
    }
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void StartHelperSearch() {
    const int wanted = std::clamp(Threads, 1, MaxThreads) - 1;
    if (wanted == 0 && Pool().helpers.empty()) return;
    HelperPool& pool = Pool();
    if (static_cast<int>(pool.helpers.size()) != wanted) {
        pool.End();
        for (int i = 1; i <= wanted; ++i) {
            auto helper = std::make_unique<Helper>();
            helper->Index = i;
            pool.helpers.push_back(std::move(helper));
        }
        try {
            for (auto& h : pool.helpers) h->Thread = std::thread(RunHelper, h.get());
        } catch (const std::system_error& e) {
            // The system refused a thread: the search runs on one, and says so once.
            pool.End();
            const std::string text = "Error (cannot start " + std::to_string(wanted) +
                                     " search threads: " + e.what() + "): the search runs on one";
            GuiLine(UciMode.load() ? "info string " + text : text);
            Threads = 1;
            return;
        }
    }
    if (wanted == 0) return;
    SavePosition(pool.root);
    pool.stop = false;
    for (auto& h : pool.helpers) h->Nodes.store(0, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.running = wanted;
        ++pool.generation;
    }
    pool.active = true;
    pool.wake.notify_all();
}

void StopHelperSearch() {
    HelperPool& pool = Pool();
    if (!pool.active) return;
    pool.active = false;
    pool.stop = true;
    {
        std::unique_lock<std::mutex> guard(pool.lock);
        pool.done.wait(guard, [&] { return pool.running == 0; });
    }
    for (auto& h : pool.helpers) AddHelperCounters(h->Counters);
}

std::uint64_t SearchNodes() {
    std::uint64_t nodes = Stats.Nodes;
    HelperPool& pool = Pool();
    if (pool.active)
        for (auto& h : pool.helpers) nodes += h->Nodes.load(std::memory_order_relaxed);
    return nodes;
}
