/*
 * Serialises a Module into the bytes of an S3M file. The blocks follow one another: header,
 * orders, pointer tables, panning, sample headers, patterns and sample data. Pointers count
 * 16-byte paragraphs, so each block they refer to starts on such a boundary. The tables and sample
 * headers are reserved as zeros and filled in once the position of their target is known, so
 * blocks must be appended in this order.
 */
#include "tools/demo/music/S3mWriter.h"

#include <algorithm>
#include <stdexcept>

#include "machine/LittleEndian.h"

namespace zp::demo::music {

namespace {

// The low 16 bits of v.
void Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  machine::WriteLe16(out, at, static_cast<uint16_t>(v));
}

void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  machine::WriteLe32(out, at, v);
}

// Writes into bytes that must already exist and are zero; stopping one short of the field keeps a
// terminating zero.
void PutText(std::vector<uint8_t>& out, std::size_t at, const std::string& text,
             std::size_t field) {
  for (std::size_t i = 0; i + 1 < field && i < text.size(); ++i)
    out[at + i] = static_cast<uint8_t>(text[i]);
}

void AlignTo16(std::vector<uint8_t>& out) { out.resize((out.size() + 15) / 16 * 16, 0); }

// Exact only for an aligned offset, as the remainder is dropped: 0x1230 gives 0x123.
uint32_t Paragraph(std::size_t offset) { return static_cast<uint32_t>(offset / 16); }

// The first two bytes are held for the packed length, which counts them too and is filled in last.
// A cell on channel 3 with a note and a volume packs as 0x63, note, instrument, volume.
std::vector<uint8_t> PackPattern(const Pattern& pattern, int channels) {
  std::vector<uint8_t> out(2, 0);
  for (const auto& row : pattern.rows) {
    for (int ch = 0; ch < channels; ++ch) {
      const Cell& c = row[static_cast<std::size_t>(ch)];
      uint8_t what = static_cast<uint8_t>(ch);
      // Note and instrument share one flag, so either one alone writes both bytes.
      if (c.note != kNoNote || c.instrument != 0) what |= 0x20;
      if (c.volume != kNoVolume) what |= 0x40;
      if (c.command != 0) what |= 0x80;
      // Empty cells are left out; on channel 0 such a byte would be 0, which ends the row.
      if ((what & 0xE0) == 0) continue;
      out.push_back(what);
      if (what & 0x20) {
        out.push_back(c.note);
        out.push_back(c.instrument);
      }
      if (what & 0x40) out.push_back(std::min<uint8_t>(c.volume, 64));
      if (what & 0x80) {
        out.push_back(c.command);
        out.push_back(c.info);
      }
    }
    out.push_back(0);
  }
  Put16(out, 0, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace

std::vector<uint8_t> WriteS3m(const Module& module) {
  // The channel number indexes the pattern rows and the pan table below, so it is checked before
  // anything is built.
  if (module.channels < 1 || module.channels > kMaxChannels)
    throw std::invalid_argument("channel count");
  std::vector<uint8_t> orders = module.orders;
  // 255 ends the song, and a second one evens the count: four orders become six. The header stores
  // this padded count.
  orders.push_back(255);
  if (orders.size() % 2 != 0) orders.push_back(255);
  const std::size_t insNum = module.samples.size();
  const std::size_t patNum = module.patterns.size();

  std::vector<uint8_t> out(0x60, 0);
  PutText(out, 0, module.title, 28);
  out[0x1C] = 0x1A;
  out[0x1D] = 16;  // module type
  Put16(out, 0x20, static_cast<uint32_t>(orders.size()));
  Put16(out, 0x22, static_cast<uint32_t>(insNum));
  Put16(out, 0x24, static_cast<uint32_t>(patNum));
  Put16(out, 0x26, 0);       // flags
  Put16(out, 0x28, 0x1320);  // created with tracker version 3.20
  Put16(out, 0x2A, 2);       // unsigned samples
  out[0x2C] = 'S';
  out[0x2D] = 'C';
  out[0x2E] = 'R';
  out[0x2F] = 'M';
  out[0x30] = module.globalVolume;
  out[0x31] = module.initialSpeed;
  out[0x32] = module.initialTempo;
  out[0x33] = static_cast<uint8_t>(0x80 | (module.masterVolume & 0x7F));  // stereo
  out[0x34] = 0;    // no click removal channels
  out[0x35] = 252;  // a default panning table follows
  // Channels alternate left (0-7) and right (8-15) mixing slots.
  for (int ch = 0; ch < 32; ++ch) {
    uint8_t setting = 255;
    // Channels 0, 1, 2, 3 get slots 0, 8, 1, 9; 255 marks a channel as unused.
    if (ch < module.channels) setting = static_cast<uint8_t>((ch % 2 == 0) ? ch / 2 : 8 + ch / 2);
    out[0x40 + static_cast<std::size_t>(ch)] = setting;
  }
  out.insert(out.end(), orders.begin(), orders.end());
  // Kept as an offset because the vector may move its storage as it grows.
  const std::size_t insPointers = out.size();
  out.resize(out.size() + 2 * insNum, 0);
  const std::size_t patPointers = out.size();
  out.resize(out.size() + 2 * patNum, 0);
  for (int ch = 0; ch < 32; ++ch) {
    out.push_back(
        ch < module.channels
            ? static_cast<uint8_t>(0x20 | (module.pan[static_cast<std::size_t>(ch)] & 0x0F))
            : 0);
  }
  AlignTo16(out);

  // Each header is 0x50 bytes, five whole paragraphs, so the next one stays aligned without
  // padding.
  std::vector<std::size_t> headerAt(insNum);
  for (std::size_t i = 0; i < insNum; ++i) {
    headerAt[i] = out.size();
    Put16(out, insPointers + 2 * i, Paragraph(out.size()));
    out.resize(out.size() + 0x50, 0);
  }
  for (std::size_t p = 0; p < patNum; ++p) {
    AlignTo16(out);
    Put16(out, patPointers + 2 * p, Paragraph(out.size()));
    const std::vector<uint8_t> packed = PackPattern(module.patterns[p], module.channels);
    out.insert(out.end(), packed.begin(), packed.end());
  }
  for (std::size_t i = 0; i < insNum; ++i) {
    const Sample& s = module.samples[i];
    AlignTo16(out);
    const uint32_t seg = Paragraph(out.size());
    const std::size_t h = headerAt[i];
    out[h] = 1;  // digital sample
    // Eight characters plus the extension make 12, which fits the 13-byte field with its zero.
    PutText(out, h + 1, s.name.substr(0, 8) + ".SMP", 13);
    // The paragraph number has 24 bits, high byte first and then the low word: data at 0x123450 is
    // paragraph 0x12345, stored as 0x01 and 0x2345.
    out[h + 0x0D] = static_cast<uint8_t>(seg >> 16);
    Put16(out, h + 0x0E, seg & 0xFFFF);
    Put32(out, h + 0x10, static_cast<uint32_t>(s.data.size()));
    // An empty loop, or one running past the data, is dropped and the sample plays once.
    const bool loop = s.loopEnd > s.loopStart && s.loopEnd <= s.data.size();
    Put32(out, h + 0x14, loop ? s.loopStart : 0);
    Put32(out, h + 0x18, loop ? s.loopEnd : 0);
    out[h + 0x1C] = std::min<uint8_t>(s.volume, 64);
    out[h + 0x1E] = 0;  // not packed
    out[h + 0x1F] = loop ? 1 : 0;
    Put32(out, h + 0x20, s.c2spd);
    PutText(out, h + 0x30, s.name, 28);
    out[h + 0x4C] = 'S';
    out[h + 0x4D] = 'C';
    out[h + 0x4E] = 'R';
    out[h + 0x4F] = 'S';
    // Shifts signed samples to the unsigned form declared in the header: -128 becomes 0, 0 becomes
    // 128 and 127 becomes 255.
    for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(static_cast<int>(v) + 128));
  }
  return out;
}

}  // namespace zp::demo::music
