// The reader's own screens for the HTML edition: the program runs on the
// headless machine, opens every contents page and every article and takes
// a shot of each page, exactly as it draws them.
#pragma once

#include <array>
#include <filesystem>
#include <ostream>

#include "archive/Tables.h"
#include "tools/zpissue/WorkPool.h"

namespace zp::exporter {

// Pages to shoot: for each contents entry the number of reader pages of its
// article, 0 for an entry that is not an exported article.
using ArticlePages = std::array<unsigned, kContentsEntries>;

// Shot names inside the output folder.
std::string ContentsShotName(unsigned page);                 // "contents/1.png"
std::string ArticleShotName(unsigned entry, unsigned page);  // "articles/007-1.png"

// Runs the reader of `exe` (its tables `tables`) in a scratch folder inside
// `outDir` with no sound and VESA, several runs at once on `pool`, and
// writes contents/P.png for the eight contents pages and articles/NNN-P.png
// for the pages in `pages`. False after a line on `err` when the program
// ends or stalls before the last shot, or a shot cannot be written.
bool ShootPages(const std::filesystem::path& exe, const IssueTables& tables,
                const ArticlePages& pages, const std::filesystem::path& outDir,
                issue::WorkPool& pool, std::ostream& err);

}  // namespace zp::exporter
