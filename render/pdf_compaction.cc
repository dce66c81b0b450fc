#include "render/pdf_compaction.h"

#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "render/pdf_text_filter.h"
#include "render/qpdf.h"

namespace render {
namespace {

bool Same(QPDFObjectHandle a, QPDFObjectHandle b) {
  if (a.isIndirect() || b.isIndirect()) return a.getObjGen() == b.getObjGen();
  return a.unparse() == b.unparse();
}

// Cairo gives each page a resource dictionary of its own, naming the same
// fonts by the same names: one for all of them says it once.
void ShareResources(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages) {
  std::map<std::string, std::map<std::string, QPDFObjectHandle>> merged;
  for (QPDFPageObjectHelper& page : pages) {
    QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
    if (!resources.isDictionary()) return;
    for (const std::string& kind : resources.getKeys()) {
      QPDFObjectHandle names = resources.getKey(kind);
      if (!names.isDictionary()) return;
      for (const std::string& name : names.getKeys()) {
        QPDFObjectHandle value = names.getKey(name);
        auto [known, added] = merged[kind].emplace(name, value);
        if (!added && !Same(known->second, value)) return;  // a name with two meanings
      }
    }
  }
  QPDFObjectHandle shared = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  for (const auto& [kind, names] : merged) {
    QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
    for (const auto& [name, value] : names) dictionary.replaceKey(name, value);
    shared.replaceKey(kind, dictionary);
  }
  for (QPDFPageObjectHelper& page : pages) page.getObjectHandle().replaceKey("/Resources", shared);
}

// The document rewritten into compact, or false when libqpdf could not.
bool Compact(const std::string& pdf, std::string* compact) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("the drawn PDF", pdf.data(), pdf.size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
    ShareResources(document, pages);
    for (QPDFPageObjectHelper& page : pages) {
      page.getObjectHandle().removeKey("/Group");
      page.addContentTokenFilter(std::make_shared<PdfTextFilter>());
    }
    Pl_String out("the compact PDF", nullptr, *compact);
    QPDFWriter writer(document);
    writer.setOutputPipeline(&out);
    writer.setObjectStreamMode(qpdf_o_generate);
    // The same drawing, the same file.
    writer.setDeterministicID(true);
    writer.write();
    return document.numWarnings() == 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool WriteCompactPdf(const std::string& pdf, const WriteBytes& write) {
  std::string compact;
  if (!Compact(pdf, &compact)) return write(pdf);
  return write(compact);
}

}  // namespace render
