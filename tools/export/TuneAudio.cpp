#include "tools/export/TuneAudio.h"

#include <opusenc.h>

#include <algorithm>
#include <memory>

#include "machine/FileBesideName.h"
#include "machine/FrontPanel.h"
#include "machine/Machine.h"
#include "machine/OpenmptPlayer.h"

namespace zp::exporter {
namespace {

// Collects the player's output up to the machine's present time, as a sound
// device would take it frame by frame.
class Recorder final : public machine::Front {
 public:
  explicit Recorder(std::vector<int16_t>& out) : out_(out) {}
  void OnFrame(machine::FrontPanel& machine) override { CatchUp(machine); }
  void CatchUp(machine::FrontPanel& machine) {
    const uint64_t due = machine.NowNs() * machine::kAudioRate / 1'000'000'000ull;
    const std::size_t have = out_.size() / 2;
    if (due <= have) return;
    out_.resize(2 * due);
    machine.RenderAudio(out_.data() + 2 * have, static_cast<std::size_t>(due - have));
  }

 private:
  std::vector<int16_t>& out_;
};

// The display frames of the reader's 640x480 mode, whose retraces pace the fade.
constexpr uint16_t kVesaSetMode = 0x4F02;
constexpr uint16_t kVesa640x480 = 0x101;
// A loop longer than this is cut there (a module that never ends).
constexpr double kLongestLoopSeconds = 20 * 60;

struct CommentsDeleter {
  void operator()(OggOpusComments* c) const { ope_comments_destroy(c); }
};
struct EncoderDeleter {
  void operator()(OggOpusEnc* e) const { ope_encoder_destroy(e); }
};

// The Ogg stream's serial number from what the stream holds (FNV-1a over the
// samples, little-endian, and the tags), where the encoder would pick a
// random one: the same tune gives the same file on every run.
int32_t StreamSerial(const std::vector<int16_t>& stereo, const std::string& title,
                     const std::string& artist) {
  uint32_t hash = 2166136261u;
  const auto add = [&hash](uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  for (const int16_t sample : stereo) {
    const auto bits = static_cast<uint16_t>(sample);
    add(static_cast<uint8_t>(bits & 0xFF));
    add(static_cast<uint8_t>(bits >> 8));
  }
  for (const std::string* tag : {&title, &artist}) {
    for (const char c : *tag) add(static_cast<uint8_t>(c));
    add(0);
  }
  return static_cast<int32_t>(hash);
}

}  // namespace

std::vector<int16_t> RenderTune(std::span<const uint8_t> module) {
  const double loop = std::min(machine::ModuleLoopSeconds(module), kLongestLoopSeconds);
  if (loop <= 0) return {};
  std::vector<uint8_t> block(module.begin(), module.end());
  std::vector<int16_t> out;
  machine::MachineConfig config;
  config.echoStdout = false;
  machine::Machine machine(config);
  machine::FrontPanel panel(machine);
  panel.SetPlayer(machine::MakeOpenmptPlayer(true));
  machine.BiosSetMode(kVesaSetMode, kVesa640x480);
  Recorder recorder(out);
  panel.SetFront(&recorder);
  machine::ModulePlayer& player = machine.Player();
  player.PlayerInit();
  recorder.CatchUp(panel);
  const uint64_t start = panel.NowNs();
  player.PlayerStart(block);
  const auto end = start + static_cast<uint64_t>(loop * 1e9);
  while (panel.NowNs() < end) machine.AdvanceToNextFrame();
  player.PlayerFadeOut(machine, block);
  recorder.CatchUp(panel);
  player.PlayerStop();
  panel.SetFront(nullptr);
  // From the start of the tune on.
  const std::size_t first =
      2 * static_cast<std::size_t>(start * machine::kAudioRate / 1'000'000'000ull);
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(first, out.size())));
  return out;
}

bool WriteOpus(const std::vector<int16_t>& stereo, const std::string& title,
               const std::string& artist, const std::filesystem::path& path, std::string& error) {
  std::unique_ptr<OggOpusComments, CommentsDeleter> comments(ope_comments_create());
  if (!comments) {
    error = "the Opus encoder cannot start";
    return false;
  }
  if (!title.empty()) ope_comments_add(comments.get(), "TITLE", title.c_str());
  if (!artist.empty()) ope_comments_add(comments.get(), "ARTIST", artist.c_str());
  // Written beside its name and put in place only when the encoder is done.
  machine::FileBesideName file;
  if (!file.Create(path)) {
    error = "cannot be written (only a regular file or a new name)";
    return false;
  }
  OpusEncCallbacks callbacks{[](void* user, const unsigned char* bytes, opus_int32 length) {
                               const auto put = static_cast<machine::FileBesideName*>(user)->Write(
                                   bytes, static_cast<std::size_t>(length));
                               return put && *put == static_cast<std::size_t>(length) ? 0 : 1;
                             },
                             [](void*) { return 0; }};
  int result = OPE_OK;
  std::unique_ptr<OggOpusEnc, EncoderDeleter> encoder(ope_encoder_create_callbacks(
      &callbacks, &file, comments.get(), machine::kAudioRate, 2, 0, &result));
  if (!encoder || result != OPE_OK) {
    error = std::string("cannot be written: ") + ope_strerror(result);
    return false;
  }
  ope_encoder_ctl(encoder.get(), OPE_SET_SERIALNO(StreamSerial(stereo, title, artist)));
  ope_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(96000));
  ope_encoder_ctl(encoder.get(), OPUS_SET_COMPLEXITY(5));
  result = ope_encoder_write(encoder.get(), stereo.data(), static_cast<int>(stereo.size() / 2));
  if (result == OPE_OK) result = ope_encoder_drain(encoder.get());
  if (result != OPE_OK) {
    error = std::string("the Opus encoder failed: ") + ope_strerror(result);
    return false;
  }
  encoder.reset();
  if (!file.Commit()) {
    error = "cannot be written";
    return false;
  }
  return true;
}

}  // namespace zp::exporter
