#pragma once

#include <cstddef>
#include <vector>

namespace quarzo {

// Raises this process's soft limit on open files to its hard limit; returns the soft limit now
// in force. Every client connection is a file, so the distribution's default of 1024 would cap
// the server at about a thousand clients.
std::size_t raiseFileLimit();

// This process's soft limit on open files now.
std::size_t fileLimit();

// How many client connections fit in the file limit, beside the files the server keeps for
// itself: the database connections of `threads` workers, logs, the listening socket.
std::size_t connectionsTheFileLimitAllows(int threads);

// Files held back for the server's own needs (a database's journal, a log, a resolver's socket,
// the runtime) so that client connections never take the last of them: released when accepting
// runs out of files, taken again before accepting resumes. Without it a server out of files
// for its clients is out of files for everything else too. One thread uses it at a time.
class FileReserve {
  public:
    // Takes `count` files at once, or none when not that many are free (see held()).
    explicit FileReserve(std::size_t count);
    ~FileReserve();
    FileReserve(const FileReserve&) = delete;
    FileReserve& operator=(const FileReserve&) = delete;

    // Gives every file held back to the process.
    void release();
    // Takes all the files again when `spare` more are free besides, so that the next files
    // opened still leave some; false, holding none, otherwise.
    bool take(std::size_t spare = 0);
    bool held() const { return !_files.empty(); }

  private:
    std::size_t _count;
    std::vector<int> _files;
};

}  // namespace quarzo
