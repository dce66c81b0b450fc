// pcl_pdf PCL PDF: draws a PCL file as PDF through the renderer, reading it
// in pieces of 64 KiB, as the printer sink hands bytes on.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paper_size.h"
#include "render/pcl_to_pdf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pcl_pdf PCL PDF\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!in || !out) {
    std::perror("pcl_pdf");
    return 1;
  }
  render::PclToPdf pdf(paper::FromSystem());
  pdf.StartDocument(
      [out](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
      },
      {.title = argv[1], .creator = "quirette " QUIRETTE_VERSION, .created = ""});
  std::vector<char> block(64 * 1024);
  while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0) {
    pdf.Feed(std::string_view(block.data(), size_t(in.gcount())));
  }
  bool ok = pdf.EndDocument();
  ok = std::fclose(out) == 0 && ok;
  for (const std::string& note : pdf.notes()) std::fprintf(stderr, "%s\n", note.c_str());
  std::printf("pages=%d\n", pdf.pages());
  if (!ok) std::fprintf(stderr, "pcl_pdf: %s\n", pdf.error().c_str());
  return ok ? 0 : 1;
}
