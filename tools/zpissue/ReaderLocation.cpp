#include "tools/zpissue/ReaderLocation.h"

namespace zp::issue {

namespace fs = std::filesystem;

std::vector<fs::path> ReaderCandidates(const fs::path& self) {
  const fs::path own = self.parent_path();
  std::vector<fs::path> places = {own / "zp51-reader"};
#ifdef ZP51_INSTALLED_READER
  places.push_back((own / ZP51_INSTALLED_READER).lexically_normal());
#endif
  // Last: an installed zpissue keeps to its installed reader.
#ifdef ZP51_BUILD_TREE_READER
  places.emplace_back(ZP51_BUILD_TREE_READER);
#endif
  return places;
}

std::optional<fs::path> FindReader(const std::vector<fs::path>& places, std::string& error) {
  for (const fs::path& place : places) {
    std::error_code ec;
    if (fs::is_regular_file(place, ec)) return place;
  }
  error = "no reader to build with (looked for";
  for (std::size_t i = 0; i < places.size(); ++i) error += (i ? ", " : " ") + places[i].string();
  error += "); name one with --reader PATH";
  return std::nullopt;
}

}  // namespace zp::issue
