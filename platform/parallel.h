#pragma once

// Work shared out over threads where it is big enough, done whole on the
// calling thread where threads can't be had.

#include <cstddef>
#include <functional>
#include <thread>

namespace tavil::platform {

// Starts *thread running body: 0, or the errno value when the system can't
// start one (EAGAIN at the user's task limit or a container's pids limit).
using ThreadStart = std::function<int(std::thread* thread, std::function<void()> body)>;
int startThread(std::thread* thread, std::function<void()> body);

// How many pieces a job of count items is cut into: one below spreadFrom,
// else one per processor, eight at most.
size_t piecesFor(size_t count, size_t spreadFrom);

// The items of each piece but the last (which may hold fewer) when count
// items are cut into pieces.
size_t pieceSize(size_t count, size_t pieces);

// Calls work(from, to) for every piece of [0, count): the first piece on the
// calling thread, each other on a thread of its own. A piece whose thread
// can't start is done on the calling thread instead, so the work is always
// done whole, in the same pieces. Returns when every piece is done.
void runInPieces(size_t count, size_t pieces, const std::function<void(size_t from, size_t to)>& work,
                 const ThreadStart& start = startThread);

} // namespace tavil::platform
