// Plays every file of a directory through a fuzz target, for builds without libFuzzer.
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
  LLVMFuzzerInitialize(&argc, &argv);
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::vector<uint8_t> input(entry.file_size());
    std::ifstream(entry.path(), std::ios::binary).read(reinterpret_cast<char*>(input.data()), std::ssize(input));
    std::fprintf(stderr, "%s\n", entry.path().c_str());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++played;
  }
  return played > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
