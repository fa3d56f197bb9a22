#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "HttpMessage.h"

namespace quarzo {

// Serves one folder (the browser build) as static files under a path ("/play"): the content
// type by name, the folder's precompressed "name.gz" when the client takes gzip, an ETag for
// revalidation (Cache-Control: no-cache, so a new build is picked up at the next load). A path
// is served only when it resolves, symbolic links followed, to a regular file inside the folder.
class WebFiles {
  public:
    // Throws std::runtime_error when `folder` is not a readable directory.
    WebFiles(const std::filesystem::path& folder, std::string mountPath = "/play");

    // The reply to a request under the mount path; nothing for any other path.
    std::optional<HttpResponse> answer(const HttpRequest& request) const;

    // The file a request path names inside the folder, or nothing when it names none (outside
    // the folder, a hidden name, not a regular file). For tests.
    std::optional<std::filesystem::path> resolve(const std::string& relativePath) const;

  private:
    std::filesystem::path _root;  // canonical
    std::string _mount;
};

}  // namespace quarzo
