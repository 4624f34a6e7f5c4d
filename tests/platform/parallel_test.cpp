/*
 * Tests runInPieces, which splits count items into pieces of pieceSize and hands each piece to the
 * work callback, asking an injected starter for threads. The fake starter here refuses the threads
 * marked false and records which pieces ran on the calling thread.
 */
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace tavil::platform;

namespace {

// Every item is worked on exactly once, in the same pieces, whichever
// thread starts fail; the pieces no thread took are done on the calling
// thread.
TEST(RunInPieces, DoesEveryPieceOnceWhateverThreadsFailToStart)
{
    const struct {
        const char* name;
        size_t count, pieces;
        std::vector<bool> starts; // per thread asked for; missing: starts
    } cases[] = {
        {"all start", 1000, 4, {}},
        {"none starts", 1000, 4, {false, false, false}},
        {"the second fails", 1000, 4, {true, false, true}},
        {"uneven last piece", 10, 3, {false, true}},
        {"one piece asks for no thread", 7, 1, {}},
        {"more pieces than items", 2, 8, {false}},
        {"nothing to do", 0, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // done is written without the lock because each index lies in exactly one piece; pieces
        // and onCaller are shared, so they change only under the lock.
        std::vector<int> done(c.count, 0);
        std::vector<std::pair<size_t, size_t>> pieces;
        std::vector<size_t> onCaller;
        std::mutex lock;
        const std::thread::id caller = std::this_thread::get_id();
        size_t asked = 0;
        runInPieces(
            c.count, c.pieces,
            [&](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i)
                    ++done[i];
                const std::lock_guard<std::mutex> hold(lock);
                pieces.emplace_back(from, to);
                if (std::this_thread::get_id() == caller)
                    onCaller.push_back(from);
            },
            [&](std::thread* thread, std::function<void()> body) {
                // Returning EAGAIN without touching *thread is how a failed start is faked. asked
                // counts every request, and requests past the end of starts count as started.
                const size_t n = asked++;
                if (n < c.starts.size() && !c.starts[n])
                    return EAGAIN;
                *thread = std::thread(std::move(body));
                return 0;
            });
        EXPECT_EQ(done, std::vector<int>(c.count, 1));
        const size_t size = pieceSize(c.count, c.pieces);
        // Each piece must start on a multiple of the piece size and end one size later or at
        // count, so only the last piece can be short.
        for (const auto& [from, to] : pieces) {
            EXPECT_EQ(from % size, 0u);
            EXPECT_EQ(to, std::min(from + size, c.count));
        }
        // The caller runs one piece itself plus one for each refused thread; if three starts are
        // refused the caller runs four pieces, and with no items nothing runs at all.
        size_t failed = 0;
        for (size_t n = 0; n < asked && n < c.starts.size(); ++n)
            failed += c.starts[n] ? 0 : 1;
        EXPECT_EQ(onCaller.size(), c.count == 0 ? 0 : 1 + failed);
    }
}

TEST(RunInPieces, RealThreadStartReportsSuccess)
{
    std::thread thread;
    bool ran = false;
    // startThread is the real starter and returns 0 on success; the join comes before the check so
    // that the write to ran is complete when it is read.
    ASSERT_EQ(startThread(&thread, [&ran] { ran = true; }), 0);
    thread.join();
    EXPECT_TRUE(ran);
}

} // namespace
