/*
 * Cuts a job of count items into ranges of equal size and runs them on threads, falling back to
 * the calling thread for any piece whose thread can't start. piecesFor picks how many pieces,
 * pieceSize rounds the size up, and runInPieces starts the threads and waits for them.
 */
#include "platform/parallel.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace tavil::platform {

int startThread(std::thread* thread, std::function<void()> body)
{
    try {
        *thread = std::thread(std::move(body));
        return 0;
    } catch (const std::system_error& e) {
        // A zero code would read as success, so EAGAIN is returned instead.
        return e.code().value() != 0 ? e.code().value() : EAGAIN;
    }
}

size_t piecesFor(size_t count, size_t spreadFrom)
{
    if (count < spreadFrom)
        return 1;
    return std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
}

size_t pieceSize(size_t count, size_t pieces)
{
    // Example: 10 items in 4 pieces gives 3, so the pieces are [0,3), [3,6), [6,9) and [9,10);
    // zero pieces means one piece of all.
    return pieces == 0 ? count : (count + pieces - 1) / pieces;
}

void runInPieces(size_t count, size_t pieces, const std::function<void(size_t from, size_t to)>& work,
                 const ThreadStart& start)
{
    const size_t step = pieceSize(count, pieces);
    if (step == 0 || step >= count) {
        if (count > 0)
            work(0, count);
        return;
    }
    std::vector<std::thread> threads;
    std::vector<size_t> left; // the pieces no thread took
    for (size_t from = step; from < count; from += step) {
        const size_t to = std::min(from + step, count);
        std::thread thread;
        // work is captured by reference; every thread is joined before this function returns.
        if (start(&thread, [&work, from, to] { work(from, to); }) == 0)
            threads.push_back(std::move(thread));
        else
            left.push_back(from);
    }
    // The calling thread does the first piece while the others run, then the pieces no thread
    // took.
    work(0, step);
    for (const size_t from : left)
        work(from, std::min(from + step, count));
    for (std::thread& t : threads)
        t.join();
}

} // namespace tavil::platform
