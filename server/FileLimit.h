#pragma once

#include <cstddef>

namespace quarzo {

// Raises this process's soft limit on open files to its hard limit; returns the soft limit now
// in force. Every client connection is a file, so the distribution's default of 1024 would cap
// the server at about a thousand clients.
std::size_t raiseFileLimit();

// How many client connections fit in the file limit, beside the files the server keeps for
// itself: the database connections of `threads` workers, logs, the listening socket.
std::size_t connectionsTheFileLimitAllows(int threads);

}  // namespace quarzo
