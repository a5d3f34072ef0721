#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "KIV_cpu.h"

namespace {

constinit std::atomic<int> cpu_count = 0;
constinit std::atomic<int> system_mebibytes = 0;

}  // namespace

int KIV_GetCPUCount() {
  if (cpu_count == 0) cpu_count = static_cast<int>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L));
  return cpu_count;
}

int KIV_GetSystemRAM() {
  if (system_mebibytes == 0) {
    system_mebibytes = static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / (1 << 20));
  }
  return system_mebibytes;
}

int KIV_GetCPUCacheLineSize() { return 128; }

// Every build answers as the devices do. Routines that round differently are chosen by these answers, and a result must
// not depend on the machine that computed it.
KIV_Bool KIV_HasNEON() { return true; }
KIV_Bool KIV_HasARMSIMD() { return true; }
KIV_Bool KIV_HasRDTSC() { return false; }
KIV_Bool KIV_HasAltiVec() { return false; }
KIV_Bool KIV_HasMMX() { return false; }
KIV_Bool KIV_Has3DNow() { return false; }
KIV_Bool KIV_HasSSE() { return false; }
KIV_Bool KIV_HasSSE2() { return false; }
KIV_Bool KIV_HasSSE3() { return false; }
KIV_Bool KIV_HasSSE41() { return false; }
KIV_Bool KIV_HasSSE42() { return false; }
KIV_Bool KIV_HasAVX() { return false; }
KIV_Bool KIV_HasAVX2() { return false; }
KIV_Bool KIV_HasAVX512F() { return false; }
KIV_Bool KIV_HasLSX() { return false; }
KIV_Bool KIV_HasLASX() { return false; }
