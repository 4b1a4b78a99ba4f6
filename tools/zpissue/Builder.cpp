/*
 * Builds an issue from its source folder: the files it names are checked, converted to the
 * reader's formats, compressed into one archive and described by a set of tables. The background
 * comes first because it fixes the master palette that inline pictures are mapped to. Streams are
 * queued under a number while callbacks wait for their offsets; LayOutStreams then compresses the
 * queue and runs the callbacks, so everything must be queued before it. Refusals go to a shared
 * Diagnostics and the build carries on with blanks. Writing is a separate step that patches the
 * tables into a copy of the reader program and appends the archive.
 */
#include "tools/zpissue/Builder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "base/FileNames.h"
#include "front/start/IssueImageFile.h"
#include "implode/Encoder.h"
#include "machine/Machine.h"
#include "machine/OpenmptPlayer.h"
#include "tools/zpissue/ArticleText.h"
#include "tools/zpissue/Diagnostics.h"
#include "tools/zpissue/Images.h"
#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/IssueSource.h"
#include "tools/zpissue/Numbers.h"
#include "tools/zpissue/Readability.h"
#include "tools/zpissue/SourceFile.h"
#include "tools/zpissue/WholeFile.h"
#include "tools/zpissue/WorkPool.h"
#include "ui/ScreenLayout.h"

namespace zp::issue {
namespace {

namespace fs = std::filesystem;

// Where the reader draws the picture of a code: the line's length as it
// counts it takes the CR in.
std::size_t PictureX(const PictureCode& code) { return InlinePictureX(code.lineBytes + 1); }
std::size_t PictureY(const PictureCode& code) {
  return InlinePictureY(PageLineRow(code.lineIndex));
}
// The largest dictionary the implode format allows; streams are coded with it whatever their size.
constexpr unsigned kDictionary = 4096;

// The largest module the reader can load: its machine hands out this much
// conventional memory, and the module's block takes one paragraph more than
// the file.
SourceLimit ModuleLimit() {
  // The inverse of "file / 16 + 1 paragraphs must fit". With a limit of 10 paragraphs this gives 9
  // * 16 + 15 = 159 bytes: 159 / 16 + 1 = 10 still fits, while 160 bytes would need 11. The limit
  // is widened before the multiplication so the product is computed as a size_t.
  return {(std::size_t{machine::MachineConfig{}.dosParagraphLimit} - 1) * 16 + 15,
          "the most the reader's memory holds for a module"};
}

// 15x11 stand-in for an inline picture slot that the text never names.
std::vector<uint8_t> PlaceholderCel(const Palette& master) {
  constexpr int w = 15, h = 11;
  std::vector<uint8_t> pixels(w * h, 0x18);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) pixels[y * w + x] = 0x47;
  return EncodeCel(w, h, pixels, master);
}

// Holds the state of a single build. Build() moves the result out at its end, so an instance is
// good for one call.
class Builder {
 public:
  // The source list is read here, outside any Try, so an exception from reading it leaves the
  // constructor instead of being recorded as one refused step.
  Builder(const fs::path& dir, Diagnostics& diagnostics, const BuildSettings& settings)
      : diagnostics_(diagnostics),
        settings_(settings),
        source_(ReadIssueSource(dir, diagnostics)) {}

  BuiltIssue Build() {
    std::vector<uint8_t> background;
    // Runs before any entry, since inline pictures are mapped to masterPalette and placeholders
    // are encoded with it. The palette is set before CheckContrasts, which measures against it.
    const bool backgroundRead = Step(source_.background, [&](const SourceRef& ref) {
      background = Background(ref);
      out_.tables.masterPalette =
          BuildMasterPalette(std::span(background).subspan(kIffColourMapAt, 768));
      // The pixels are the last 640 * 480 = 307,200 bytes of the image, one byte each.
      CheckContrasts(ref, std::span(background).subspan(kIffSize - 640 * 480));
    });
    // Without a usable background the entries still need a palette to be encoded and checked
    // against, so one is built from a colour map of zeros. That lets one run report faults in
    // later files too.
    if (!backgroundRead) out_.tables.masterPalette = BuildMasterPalette(std::vector<uint8_t>(768));
    // A buffer whose step fails stays empty but is still queued below, so the numbering and order
    // of the streams do not depend on which files were refused.
    std::vector<uint8_t> start1, start2, module1, module2;
    Step(source_.start1, [&](const SourceRef& ref) { start1 = FullPicture(ref, false); });
    Step(source_.start2, [&](const SourceRef& ref) { start2 = FullPicture(ref, false); });
    Step(source_.module1, [&](const SourceRef& ref) { module1 = Module(ref); });
    Step(source_.module2, [&](const SourceRef& ref) { module2 = Module(ref); });

    for (std::size_t i = 0; i < source_.entries.size(); ++i) {
      // StoreEntry does its refusable work before it queues anything, so a refused entry leaves no
      // stream behind. It may already have set title and kind, hence the whole record is blanked
      // at layout and given the offset of whichever stream is queued next.
      if (!diagnostics_.Try([&] { StoreEntry(source_.entries[i], i); })) {
        Place(Here(), [this, i](uint32_t offset, uint32_t) {
          out_.tables.contents[i] = ContentsEntry{};
          out_.tables.contents[i].offset = offset;
        });
      }
    }
    // Nothing is queued in this loop, so these records share one offset: that of the second start
    // picture, the next stream stored.
    for (std::size_t i = kContentsEntries; i < kContentsRecords; ++i) {
      out_.tables.contents[i].title.fill(i + 1 == kContentsRecords ? 0x1A : ' ');
      Place(Here(),
            [this, i](uint32_t offset, uint32_t) { out_.tables.contents[i].offset = offset; });
    }
    // The callbacks below keep this reference into out_. That holds because LayOutStreams runs
    // them before out_ is moved away at the end.
    ArchiveOffsets& o = out_.tables.offsets;
    Place(Store(std::move(start2), implode::LiteralMode::Binary),
          [&o](uint32_t at, uint32_t) { o.startPicture2 = at; });
    Place(Store(std::move(module1), implode::LiteralMode::Binary),
          [&o](uint32_t at, uint32_t) { o.musicModule1 = at; });
    Place(Store(std::move(module2), implode::LiteralMode::Binary),
          [&o](uint32_t at, uint32_t) { o.musicModule2 = at; });
    Place(Store(std::move(start1), implode::LiteralMode::Binary),
          [&o](uint32_t at, uint32_t) { o.startPicture1 = at; });
    // Here() is now one past the last stream, so this receives the end of the streams, which is
    // where the uncompressed background is appended.
    Place(Here(), [&o](uint32_t at, uint32_t) { o.backgroundPicture = at; });
    // Must come after the last Place and before the background is inserted, because offsets are
    // taken from the archive's size as the streams are added.
    LayOutStreams();
    out_.archive.insert(out_.archive.end(), background.begin(), background.end());
    // Counted back from the end of the finished program file, where WriteBuiltIssue puts the
    // archive: an archive of 1,000,000 bytes gives -1,000,000. It has to be taken after the
    // background is in, and the size must fit a signed 32-bit value.
    o.archiveStartFromEnd = -static_cast<int32_t>(out_.archive.size());
    out_.tables.tune1Title = source_.tune1Title;
    out_.tables.tune2Title = source_.tune2Title;
    out_.tables.composerCredit = source_.composerCredit;
    // out_ is a member, so without the explicit move the whole archive would be copied.
    return std::move(out_);
  }

 private:
  // One step on a file the source names; a refusal is recorded and the build
  // goes on. A setting that is missing (already reported) has no step.
  template <class Work>
  bool Step(const SourceRef& ref, Work&& work) {
    // A missing setting and a refused file both give false, so the palette fallback in Build
    // covers both.
    if (ref.path.empty()) return false;
    return diagnostics_.Try([&] { work(ref); });
  }

  // Blames the line of the issue list that names the file, not a place inside the file. Callers
  // rely on it not returning: the code after a call assumes the check passed.
  [[noreturn]] static void Fail(const SourceRef& ref, const std::string& message) {
    throw IssueError(kIssueListName, ref.line, ref.path + ": " + message);
  }

  std::vector<uint8_t> Read(const SourceRef& ref, SourceLimit limit) {
    std::vector<uint8_t> bytes;
    if (const std::string error = ReadSourceFile(source_.dir, ref.path, limit, bytes);
        !error.empty())
      Fail(ref, error);
    return bytes;
  }

  // The result holds a value whenever this returns, since Fail throws otherwise; callers
  // dereference it without a test.
  static std::optional<PngImage> DecodePng(const SourceRef& ref, std::span<const uint8_t> bytes) {
    std::string error;
    auto png = ReadPng(bytes, error);
    if (!png) Fail(ref, error);
    return png;
  }

  // The archive is a row of compressed streams, coded once all of them are
  // known (on several threads) and then laid out in the order they were
  // stored. Until then a place in the archive is the number of the stream
  // that starts there, and what needs its offset and length waits in
  // placements_.
  struct Pending {
    std::vector<uint8_t> item;
    // Articles are coded with Ascii literals, everything else as Binary.
    implode::LiteralMode mode;
  };
  using Placement = std::function<void(uint32_t offset, uint32_t length)>;

  // Where the next stream will start.
  std::size_t Here() const { return pending_.size(); }

  // Queues one stream; returns its number.
  std::size_t Store(std::vector<uint8_t> item, implode::LiteralMode mode) {
    pending_.push_back(Pending{std::move(item), mode});
    return pending_.size() - 1;
  }

  // `place` gets the offset of stream `stream` and its length (0 for the
  // end of the streams).
  void Place(std::size_t stream, Placement place) {
    // `stream` may be a number not queued yet, as long as it is at most the final count of streams
    // when layout runs. Callbacks run late, so they must capture indices by value rather than
    // references to locals or to elements of a vector that still grows.
    placements_.emplace_back(stream, std::move(place));
  }

  // Codes every queued stream, the largest first, and appends them in order.
  void LayOutStreams() {
    std::vector<std::vector<uint8_t>> streams(pending_.size());
    // Starting with the largest item keeps a long job from being left to run alone at the end.
    // This sets only the order of work: items of 10, 500 and 40 bytes are started as 1, 2, 0 but
    // still laid out as 0, 1, 2.
    std::vector<std::size_t> largestFirst(pending_.size());
    std::iota(largestFirst.begin(), largestFirst.end(), std::size_t{0});
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [this](std::size_t a, std::size_t b) {
                       return pending_[a].item.size() > pending_[b].item.size();
                     });
    // Each task touches just its own slot in streams and pending_, and neither vector is resized
    // meanwhile, so no lock is needed. A jobs setting of 0 means the machine's own number.
    RunTasks(
        pending_.size(), settings_.jobs == 0 ? MachineJobs() : settings_.jobs,
        [&](std::size_t i) {
          streams[i] =
              implode::Implode(pending_[i].item, pending_[i].mode, kDictionary, settings_.level);
          // Gives the uncompressed bytes back as soon as they are coded, so that input and output
          // are not both held for the whole run.
          pending_[i].item = {};
        },
        largestFirst);
    std::vector<uint32_t> offsets;
    for (const std::vector<uint8_t>& stream : streams) {
      offsets.push_back(static_cast<uint32_t>(out_.archive.size()));
      out_.archive.insert(out_.archive.end(), stream.begin(), stream.end());
    }
    // One offset more than there are streams, for placements made at Here() with nothing queued
    // after them. Streams of 100, 40 and 7 bytes in an empty archive give 0, 100, 140 and 147; a
    // placement on number 3 gets offset 147 and length 0.
    offsets.push_back(static_cast<uint32_t>(out_.archive.size()));
    for (const auto& [stream, place] : placements_)
      place(offsets[stream],
            stream < streams.size() ? static_cast<uint32_t>(streams[stream].size()) : 0);
    pending_.clear();
    placements_.clear();
  }

  // Fills in what is known now and leaves offset and length to a placement. Files are read,
  // converted and checked before the first Store of an entry; Build depends on that when an entry
  // is refused.
  void StoreEntry(const SourceEntry& e, std::size_t index) {
    ContentsEntry& entry = out_.tables.contents[index];
    entry.title = e.title;
    entry.kind = e.kind;
    const auto placeEntry = [this, index](uint32_t offset, uint32_t length) {
      out_.tables.contents[index].offset = offset;
      out_.tables.contents[index].storedLength = length;
    };
    switch (e.type) {
      case EntryType::Article: {
        ArticleText text = Article(e);
        std::vector<std::vector<uint8_t>> pictures;
        // Has to precede the Store below, which moves text.bytes away: the check for covered text
        // still reads the article.
        if (e.hasPictures) pictures = InlinePictures(e, text);
        Place(Store(std::move(text.bytes), implode::LiteralMode::Ascii), placeEntry);
        if (e.hasPictures) {
          // One-based number of the first of the article's two picture records, which lie next to
          // each other. With four records already present it is 5, meaning the records at indices
          // 4 and 5.
          entry.pictureRef = static_cast<uint16_t>(out_.tables.inlinePictures.size() + 1);
          for (auto& picture : pictures) {
            // The index is captured, not a reference, because later articles make inlinePictures
            // grow and may move its elements before the placement runs.
            const std::size_t r = out_.tables.inlinePictures.size();
            out_.tables.inlinePictures.emplace_back();
            Place(Store(std::move(picture), implode::LiteralMode::Binary),
                  [this, r](uint32_t offset, uint32_t length) {
                    out_.tables.inlinePictures[r].offset = offset;
                    out_.tables.inlinePictures[r].storedLength = length;
                  });
          }
        }
        break;
      }
      case EntryType::Picture:
        Place(Store(FullPicture(e.file, true), implode::LiteralMode::Binary), placeEntry);
        break;
      case EntryType::File:
        Place(Store(Read(e.file, kFileEntryLimit), implode::LiteralMode::Binary), placeEntry);
        break;
      case EntryType::Heading:
      case EntryType::OtherKind:
        // These kinds have no data of their own. They take the offset of the next stream queued,
        // or the end of the streams if none follows, and storedLength is left as it was.
        Place(Here(), [this, index](uint32_t offset, uint32_t) {
          out_.tables.contents[index].offset = offset;
        });
        break;
    }
  }

  ArticleText Article(const SourceEntry& e) {
    const std::vector<uint8_t> raw = Read(e.file, kTextLimit);
    ArticleText text = ConvertArticle(std::string(raw.begin(), raw.end()), e.file.path,
                                      ArticleLayout{e.hasPictures, e.paragraphs}, diagnostics_);
    const std::size_t limit = e.hasPictures ? kMaxIllustratedArticleBytes : kMaxArticleBytes;
    if (text.bytes.size() > limit) {
      std::size_t line = 0;
      while (line + 1 < text.lineEnds.size() && text.lineEnds[line] <= limit) ++line;
      throw IssueError(e.file.path, static_cast<int>(line + 1),
                       "the article grows past " + WithThousands(limit) + " bytes" +
                           (e.hasPictures ? " (the limit of an article with pictures)" : "") +
                           "; it is " + WithThousands(text.bytes.size()));
    }
    if (e.hasPictures && text.codes.empty())
      throw IssueError(
          kIssueListName, e.line,
          e.file.path + ": an article with pictures names none of them ([[A]] or [[B]])");
    return text;
  }

  // Returns exactly two cels, A then B, whatever the entry supplies, because pictureRef marks only
  // the first of the pair.
  std::vector<std::vector<uint8_t>> InlinePictures(const SourceEntry& e, const ArticleText& text) {
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < 2; ++k) {
      const char letter = static_cast<char>('A' + k);
      const auto named = std::find_if(text.codes.begin(), text.codes.end(),
                                      [&](const PictureCode& c) { return c.letter == k; });
      // An empty slot is accepted as long as the text does not name it. The placeholder keeps the
      // other picture in its proper position.
      if (!e.pictures[k]) {
        if (named != text.codes.end())
          throw IssueError(e.file.path, named->line,
                           std::string("picture ") + letter + " is named here but its slot is '-'");
        pictures.push_back(PlaceholderCel(out_.tables.masterPalette));
        continue;
      }
      pictures.push_back(InlinePicture(*e.pictures[k]));
      const auto [w, h] = CelSize(pictures.back());
      // The same picture may be named several times, and every place it is drawn is checked. One
      // that ends exactly at the screen's edge passes.
      for (const PictureCode& code : text.codes) {
        if (code.letter != k) continue;
        const std::size_t x = PictureX(code);
        const std::size_t y = PictureY(code);
        if (x + w > kScreenWidth || y + h > kScreenHeight)
          throw IssueError(e.file.path, code.line,
                           std::string("picture ") + letter + " (" + std::to_string(w) + "x" +
                               std::to_string(h) + ") drawn at x " + std::to_string(x) + ", y " +
                               std::to_string(y) + " reaches past the screen's edge");
        WarnOfCoveredText(e.file.path, text, code, letter, w, h);
      }
    }
    return pictures;
  }

  // The lines below a picture's own on its page whose characters it covers.
  void WarnOfCoveredText(const std::string& file, const ArticleText& text, const PictureCode& code,
                         char letter, int w, int h) {
    const std::size_t x = PictureX(code);
    const std::size_t row = code.lineIndex % kPageLines;
    const std::size_t y = PictureY(code);
    // Subtracting one makes the last column that of the last pixel. If cells were 8 wide, x 20 and
    // width 15 would end at pixel 34, so columns 2 to 4; without it a picture ending on a cell
    // border would claim one column too many.
    const std::size_t firstColumn = x / kCellWidth, lastColumn = (x + w - 1) / kCellWidth;
    // Counts the rows touched below the picture's own. If cells were 16 high, a picture starting 4
    // pixels into its row and 30 high would give (4 + 29) / 16 = 2.
    const std::size_t rowsReached = (y % kCellHeight + h - 1) / kCellHeight;
    std::vector<int> covered;
    // Stops at the foot of the page, since the lines after that are shown on another one.
    for (std::size_t below = 1; below <= rowsReached && row + below < kPageLines; ++below) {
      const std::size_t index = code.lineIndex + below;
      for (const std::size_t column : InkColumns(text, index))
        if (column >= firstColumn && column <= lastColumn) {
          // Several lines of the laid-out article can come from one source line; comparing with
          // the last number recorded lists it once.
          if (covered.empty() || covered.back() != text.sourceLines[index])
            covered.push_back(text.sourceLines[index]);
          // One covered character is enough to report the line.
          break;
        }
    }
    if (covered.empty()) return;
    const std::string lines = covered.size() == 1 ? "line " + std::to_string(covered.front())
                                                  : "lines " + std::to_string(covered.front()) +
                                                        " to " + std::to_string(covered.back());
    diagnostics_.Warn(
        file, code.line,
        std::string("picture ") + letter + " (" + std::to_string(w) + "x" + std::to_string(h) +
            ", columns " + std::to_string(firstColumn) + "-" + std::to_string(lastColumn) +
            " of rows " + std::to_string(kFirstTextRow + row) + "-" +
            std::to_string(kFirstTextRow + row + rowsReached) + ") covers the text of " + lines +
            ": set that text beside the picture or leave those lines blank");
  }

  // Returns a cel ready to store. A PNG is mapped to the master palette and encoded; a file that
  // is already a CEL is kept byte for byte once CheckCel accepts it. A poor colour match gives a
  // warning, not a refusal.
  std::vector<uint8_t> InlinePicture(const SourceRef& ref) {
    std::vector<uint8_t> cel = Read(ref, kPictureLimit);
    if (IsPngFile(cel)) {
      const auto png = DecodePng(ref, cel);
      // Just a first bound; whether the picture fits where the text puts it is checked in
      // InlinePictures.
      if (png->width > 640 || png->height > 480) Fail(ref, "larger than the screen");
      const Palette& master = out_.tables.masterPalette;
      const std::vector<uint8_t> indices = MapToPalette(png->rgb, master);
      WarnOfColourError(ref, WorstColourError(master, indices, png->width, png->rgb));
      cel = EncodeCel(png->width, png->height, indices, master);
    } else if (const std::string error = CheckCel(cel); !error.empty()) {
      Fail(ref, error);
    } else {
      // The reader shows a CEL with its own palette, not the CEL's.
      const std::span<const uint8_t> own = std::span(cel).subspan(32, 768);
      // A palette of zeros says nothing about the colours intended, so there is nothing to
      // compare.
      if (std::any_of(own.begin(), own.end(), [](uint8_t v) { return v != 0; })) {
        const std::span<const uint8_t> pixels = std::span(cel).subspan(kCelHeaderSize);
        std::vector<Rgb> wanted(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
          for (int ch = 0; ch < 3; ++ch) {
            // Widens 6 bits to 8 by repeating the top two bits at the bottom, so the full range is
            // reached: 63 becomes 252 + 3 = 255, 32 becomes 128 + 2 = 130, and 0 stays 0.
            const uint8_t v = own[3 * pixels[i] + ch] & 0x3F;
            wanted[i][ch] = static_cast<uint8_t>((v << 2) | (v >> 4));
          }
        WarnOfColourError(
            ref, WorstColourError(out_.tables.masterPalette, pixels, CelSize(cel).first, wanted));
      }
    }
    if (cel.size() > kMaxInlinePictureBytes)
      Fail(ref, "an inline picture of " + WithThousands(cel.size()) + " bytes; at most " +
                    WithThousands(kMaxInlinePictureBytes) + " fit the reader's picture area");
    return cel;
  }

  void WarnOfColourError(const SourceRef& ref, const ColourError& error) {
    // An error exactly at the threshold passes without a warning.
    if (error.worst <= kColourErrorWarning) return;
    char text[200];
    // 441 is the distance between black and white in 8-bit RGB, the square root of 3 * 255 * 255,
    // and so the largest error possible.
    std::snprintf(text, sizeof text,
                  ": the reader's palette shows this picture's colours poorly: worst error %.0f "
                  "(of 441; warned above %.0f) at x %d, y %d, #%06X shown as #%06X",
                  error.worst, kColourErrorWarning, error.x, error.y, error.wanted, error.shown);
    diagnostics_.Warn(kIssueListName, ref.line, ref.path + text);
  }

  // The reader's own colours against the background where it draws them.
  void CheckContrasts(const SourceRef& ref, std::span<const uint8_t> pixels) {
    bool hinted = false;
    for (const ContrastFinding& f : MeasureContrasts(out_.tables.masterPalette, pixels)) {
      // Text and shapes have different warning thresholds, while the bound for refusal is common
      // to both.
      const double low = f.text ? kLowTextContrast : kLowShapeContrast;
      if (f.contrast >= low) continue;
      char figures[160];
      std::snprintf(figures, sizeof figures,
                    "contrast %.1f:1%s (refused below %.1f:1, warned below %.1f:1)", f.contrast,
                    f.area10 ? " on its worst tenth" : "", kUnreadableContrast, low);
      char slot[8];
      std::snprintf(slot, sizeof slot, "0x%02X", f.slot);
      std::string message = ref.path + ": slot " + slot + " (" + f.use + ") is " +
                            (f.contrast < kUnreadableContrast ? "unreadable" : "hard to read") +
                            " on " + f.area + ": " + figures;
      // Only a PNG background can lower this count. With a palette of 200 entries the colour map
      // stays zero from slot 200 on, which may be why the contrast is poor.
      if (backgroundColours_ < 256)
        message += "; the background's palette has " + std::to_string(backgroundColours_) +
                   " colours, slots from there on are black";
      // The advice is the same for each finding, so it goes into the first message alone.
      if (!hinted)
        message +=
            " (zpissue background IN.png OUT.png makes any picture a background with "
            "readable colours)";
      hinted = true;
      // Handed to diagnostics_ instead of thrown here, so the loop can go on to the remaining
      // findings.
      if (f.contrast < kUnreadableContrast)
        diagnostics_.Error(IssueError(kIssueListName, ref.line, message));
      else
        diagnostics_.Warn(kIssueListName, ref.line, message);
    }
  }

  // Returns PCX bytes from either kind of source: a PNG is converted, anything else must pass
  // CheckPcx and is kept unchanged. allowSmall admits 320x200 as well, which Build permits for
  // picture entries but not for the start pictures.
  std::vector<uint8_t> FullPicture(const SourceRef& ref, bool allowSmall) {
    std::vector<uint8_t> bytes = Read(ref, kPictureLimit);
    if (IsPngFile(bytes)) {
      const auto png = DecodePng(ref, bytes);
      const bool large = png->width == 640 && png->height == 480;
      const bool small = png->width == 320 && png->height == 200;
      if (!large && !(small && allowSmall))
        Fail(ref, "is " + std::to_string(png->width) + "x" + std::to_string(png->height) +
                      (allowSmall ? ", not 640x480 or 320x200" : ", not 640x480"));
      IndexedImage image;
      // A PNG with a palette keeps its own indices and colours exactly; colours are reduced only
      // when there is no usable palette.
      if (png->indexed && png->palette.size() <= 256) {
        image.width = png->width;
        image.height = png->height;
        image.pixels = png->indices;
        for (std::size_t i = 0; i < png->palette.size(); ++i)
          std::copy(png->palette[i].begin(), png->palette[i].end(), image.palette.begin() + 3 * i);
      } else {
        image = ReduceColours(png->width, png->height, png->rgb);
      }
      return EncodePcx(image);
    }
    if (const std::string error = CheckPcx(bytes, allowSmall); !error.empty()) Fail(ref, error);
    return bytes;
  }

  // Both paths must yield the same fixed IFF layout, because Build cuts the colour map and the
  // pixels out of the result at constant offsets.
  std::vector<uint8_t> Background(const SourceRef& ref) {
    std::vector<uint8_t> bytes = Read(ref, kPictureLimit);
    if (IsPngFile(bytes)) {
      const auto png = DecodePng(ref, bytes);
      if (png->width != 640 || png->height != 480)
        Fail(ref, "is " + std::to_string(png->width) + "x" + std::to_string(png->height) +
                      ", not 640x480");
      // Colours are not reduced here as they are for other pictures: the palette positions matter,
      // since the reader draws with fixed slots of this same palette.
      if (!png->indexed)
        Fail(ref,
             "a background PNG must have a palette: its indices are the reader's colours "
             "(zpissue background IN.png OUT.png makes one of any picture)");
      // Starts as zeros, so slots beyond a short palette are black; entries past 256 are ignored.
      std::vector<uint8_t> colourMap(768, 0);
      for (std::size_t i = 0; i < png->palette.size() && i < 256; ++i)
        std::copy(png->palette[i].begin(), png->palette[i].end(), colourMap.begin() + 3 * i);
      // Read by CheckContrasts, which Build calls right after this returns.
      backgroundColours_ = png->palette.size();
      return EncodeIff(png->indices, colourMap);
    }
    if (const std::string error = CheckIff(bytes); !error.empty()) Fail(ref, error);
    return bytes;
  }

  std::vector<uint8_t> Module(const SourceRef& ref) {
    std::vector<uint8_t> bytes = Read(ref, ModuleLimit());
    if (bytes.empty()) Fail(ref, "an empty music module");
    // The trial load serves only as a test; the module is stored as it was read.
    if (!machine::OpenmptCanLoad(bytes))
      Fail(ref, "not a music module the reader's player can load (an S3M module is wanted)");
    return bytes;
  }

  // Not owned: it must outlive the builder.
  Diagnostics& diagnostics_;
  BuildSettings settings_;
  IssueSource source_;
  BuiltIssue out_;
  std::vector<Pending> pending_;
  // Pairs of stream number and callback, run in the order they were added once the offsets are
  // known.
  std::vector<std::pair<std::size_t, Placement>> placements_;
  std::size_t backgroundColours_ = 256;  // entries of the background's colour map
};

}  // namespace

// A result comes back even when steps were refused, with blank entries or empty streams in their
// place. The caller has to consult `diagnostics` before treating it as complete.
BuiltIssue BuildIssue(const fs::path& sourceDir, Diagnostics& diagnostics,
                      const BuildSettings& settings) {
  return Builder(sourceDir, diagnostics, settings).Build();
}

BuiltIssue BuildIssue(const fs::path& sourceDir) {
  // This object ends with the call, so a caller who wants to look at the diagnostics afterwards
  // needs the overload above.
  Diagnostics firstError(true);
  return BuildIssue(sourceDir, firstError);
}

void WriteBuiltIssue(const BuiltIssue& issue, const fs::path& readerPath, const fs::path& outDir) {
  std::vector<uint8_t> image;
  // Checked before anything is read or written, as the program file written below would otherwise
  // overwrite the reader it is made from.
  if (SameFile(readerPath, outDir / kProgramFileName))
    throw std::runtime_error(readerPath.string() + ": the reader would be replaced by the issue");
  if (!ReadWholeFile(readerPath, image, front::kReaderProgramLimit))
    throw std::runtime_error(readerPath.string() + ": the reader cannot be read");
  // Done while the image holds just the reader, before the archive's bytes are added to it.
  if (!PatchTablesInImage(image, issue.tables))
    throw std::runtime_error(readerPath.string() + ": no table block (not the reader executable?)");
  // The archive must be the last thing in the file, because archiveStartFromEnd is measured from
  // the end.
  image.insert(image.end(), issue.archive.begin(), issue.archive.end());
  fs::create_directories(outDir);
  // Each file takes its name only when whole, so a failed build leaves an
  // earlier issue in `outDir` as it was.
  const auto write = [](const fs::path& path, std::span<const uint8_t> bytes, bool executable) {
    if (!ReplaceWholeFile(path, bytes, executable))
      throw std::runtime_error(path.string() +
                               ": cannot be written (a full disk, or not a plain file)");
  };
  write(outDir / kProgramFileName, image, true);
  // The tables patched into the program are also written as a file of their own.
  write(outDir / kTablesFileName, SerializeTables(issue.tables), false);
}

}  // namespace zp::issue
