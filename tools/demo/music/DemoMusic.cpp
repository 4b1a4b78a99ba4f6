// Placeholder until the module writer lands.
#include "tools/demo/DemoAssets.h"

namespace zp::demo {

TuneInfo DemoTunes() { return {"Villanás", "Ködös hajnal", "Zene: Kalmár Zsolt/Zephyr"}; }

void WriteDemoMusic(const std::filesystem::path&) {}

}  // namespace zp::demo
