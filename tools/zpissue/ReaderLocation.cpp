/*
 * Lists the places where a reader or browser page may lie, and picks the first that really holds
 * one. The candidate functions only build paths, in order of preference; the find functions test
 * them on disk and, when none fits, write a message listing every place tried.
 */
#include "tools/zpissue/ReaderLocation.h"

#include <string_view>

namespace zp::issue {

namespace fs = std::filesystem;

#ifndef ZP51_INSTALLED_READER
#define ZP51_INSTALLED_READER ""
#endif
#ifndef ZP51_INSTALLED_WEB_PAGE
#define ZP51_INSTALLED_WEB_PAGE ""
#endif

namespace {

// `name` beside zpissue, then `installed` (relative to zpissue's folder) when
// the build knows where it is installed.
std::vector<fs::path> BesideOrInstalled(const fs::path& self, const char* name,
                                        std::string_view installed) {
  const fs::path own = self.parent_path();
  std::vector<fs::path> places = {own / name};
  // The path is tidied as text, without touching the disk: "/opt/bin" with "../lib/x" becomes
  // "/opt/lib/x". An empty `installed` adds no second place.
  if (!installed.empty()) places.push_back((own / installed).lexically_normal());
  return places;
}

}  // namespace

std::vector<fs::path> ReaderCandidates(const fs::path& self) {
  return BesideOrInstalled(self, "zp51-reader", ZP51_INSTALLED_READER);
}

std::optional<fs::path> FindReader(const std::vector<fs::path>& places, std::string& error) {
  for (const fs::path& place : places) {
    std::error_code ec;
    // The overload with an error code does not throw, so a place that cannot be examined counts as
    // no match and the search moves on.
    if (fs::is_regular_file(place, ec)) return place;
  }
  error = "no reader to build with (looked for";
  for (std::size_t i = 0; i < places.size(); ++i) error += (i ? ", " : " ") + places[i].string();
  error += "); name one with --reader PATH";
  return std::nullopt;
}

std::vector<fs::path> WebPageCandidates(const fs::path& self) {
  return BesideOrInstalled(self, "web", ZP51_INSTALLED_WEB_PAGE);
}

bool IsWebPage(const fs::path& folder) {
  std::error_code ec;
  // Both files are required, so a folder with only the page or only the program is passed over.
  return fs::is_regular_file(folder / "index.html", ec) &&
         fs::is_regular_file(folder / "zp51.wasm", ec);
}

std::optional<fs::path> FindWebPage(const std::vector<fs::path>& places, std::string& error) {
  for (const fs::path& place : places) {
    if (IsWebPage(place)) return place;
  }
  // Set only on failure; a successful search leaves the caller's `error` as it was.
  error = "no browser edition installed (looked in";
  for (std::size_t i = 0; i < places.size(); ++i) error += (i ? ", " : " ") + places[i].string();
  error +=
      "): this zp51 was built without it (the build makes it when emscripten and the npm "
      "packages that scripts/install-deps.sh fetches are present); name a page with --page DIR";
  return std::nullopt;
}

}  // namespace zp::issue
