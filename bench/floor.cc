// The floor a booklet job cannot beat: read the text three times (the scan
// and the two passes) byte by byte through a buffer, and write as many bytes
// as the job's output holds.
//
//   floor TEXT OUTPUT_BYTES OUTFILE
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: floor TEXT OUTPUT_BYTES OUTFILE\n");
    return 2;
  }
  long checksum = 0;
  std::vector<unsigned char> buffer(64 * 1024);
  for (int pass = 0; pass < 3; ++pass) {
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) return 1;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
      for (std::size_t i = 0; i < n; ++i) checksum += buffer[i];
    std::fclose(in);
  }
  long out_bytes = std::atol(argv[2]);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out) return 1;
  for (long left = out_bytes; left > 0;) {
    long n = left < static_cast<long>(buffer.size()) ? left : static_cast<long>(buffer.size());
    std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out);
    left -= n;
  }
  std::fclose(out);
  return checksum == -1 ? 1 : 0;
}
